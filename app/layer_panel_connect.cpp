/*
 * Wires the layer and navigator windows to the main window in both directions. ConnectLayerPanels
 * fills the shared panel host with pointers and callbacks through which the panels reach the main
 * window, then hooks panel functions into the main window's close, tablet and watch work.
 * CreateLayerPanelForm makes the panel forms by class name and registers the navigator and layer
 * windows as tool windows.
 */
#include "app/layer_panel_connect.h"

#include "app/main_form.h"
#include "app/main_form_hooks.h"
#include "document/event_flags.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "panels/layers/form_custom_layer.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_halftone.h"
#include "panels/layers/form_layer_property.h"
#include "panels/layers/form_navi.h"
#include "panels/layers/layer_panel_host.h"
#include "panels/layers/layer_panels.h"
#include "panels/layers/object_panel.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_color.h"
#include "platform/app_application.h"
#include "platform/forms_timer.h"

namespace tavu {

using namespace platform;

// The callbacks keep the raw main pointer, so the main window must outlive every call made through
// them.
void ConnectLayerPanels(TMainForm* main) {
    TLayerPanelHost& host = LayerPanelHost();
    host.config = &main->config;
    host.system = &main->system;
    // Read once here, unlike config and system, which are handed over by address; main->paintState
    // must therefore be set before this call.
    host.paintState = main->paintState;
    host.activeChild = [main] { return main->GetActiveChild(); };
    host.readyChild = [main] { return main->GetReadyChild(); };
    host.applyEventFlags = [main](uint32_t flags) { main->ApplyEventFlags(flags); };
    host.forwardKeyDown = [main](uint16_t key) { main->ForwardKeyDown(key); };
    host.forwardKeyUp = [main](uint16_t key) { main->ForwardKeyUp(key); };
    // The global is tested at each call rather than now, so this may be connected before the
    // colour form exists.
    host.syncForeColor = [] {
        if (FormColor) FormColor->SyncWithForeColor();
    };
    host.resetViewOrientation = [main](int32_t code) { main->ResetViewOrientation(code); };
    host.clampBelowMenuBar = [main](int32_t y) { return main->ClampBelowMenuBar(y); };
    host.redrawBrushViews = [] {
        if (FormBrush) FormBrush->RedrawView();
        if (FormBrushControl) FormBrushControl->Redraw();
    };
    host.resolvePendingTransform = [main] { return main->ResolvePendingTransform(); };
    host.refreshObjects = [] { ApplyObjectPanelFlags(kEventObjectLayout); };
    host.naviHighQuality = [main] { return main->naviHighQuality; };
    // Presets count from 1: n = 1 reads layerNames[0] and n = 14 reads layerNames[13], while 0 or
    // 15 gives an empty name.
    host.layerNamePreset = [main](int32_t n) {
        return n >= 1 && n <= 14 ? main->layerNames[n - 1] : std::string();
    };
    DocumentWindowHost().redrawNavigator = [] { ApplyLayerPanelFlags(kEventNaviRedraw); };
    main->toolHooks.isLayerHighlighted = [] { return IsLayerHighlighted(); };
    main->toolHooks.drawNavigator = [] { ApplyLayerPanelFlags(kEventNaviRedraw); };

    AddCloseWork(main, [] { SaveLayerPanels(); });
    AddTabletTickWork(main, [] { TrackLayerPanelPointers(); });
    // The flag lives in the mutable closure and makes the first tick follow the active document
    // even when activeChanged is false. Following comes before LayerPanelsWatch on the same tick.
    AddWatchTickWork(main, [first = true](bool activeChanged) mutable {
        if (activeChanged || first) LayerPanelsFollowActiveDocument();
        first = false;
        LayerPanelsWatch();
    });
}

// True means the name was recognised; without a main window the form is still created, but not
// registered.
bool CreateLayerPanelForm(const std::string& name) {
    TApplication& app = Application();
    TMainForm* main = MainForm();
    if (name == "TFormNavi") {
        TFormNavi* navi = app.CreateForm<TFormNavi>();
        // The Window menu shows and hides it, the Tab key too, and reset positions places it.
        if (main) main->RegisterToolWindow(kToolNavi, navi, &navi->visibleFlag, [navi] { navi->ResetPosition(); });
    } else if (name == "TFormLayer") {
        TFormLayer* layer = app.CreateForm<TFormLayer>();
        if (main) main->RegisterToolWindow(kToolLayer, layer, &layer->visibleFlag, [layer] { layer->ResetPosition(); });
    }
    else if (name == "TFormLayerProperty") LayerPropertyForm();
    else if (name == "TFormLayerHalftone") LayerHalftoneForm();
    else if (name == "TFormLayerSelect") app.CreateForm<TFormLayerSelect>();
    else if (name == "TFormCustomLayer") CustomLayerForm();
    else return false;
    return true;
}

}  // namespace tavu
