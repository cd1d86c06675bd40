/*
 * Ties the object window to the main window through callbacks, so that neither side calls the
 * other directly. One function fills three host objects: the object panel's host reaches into the
 * main form, while the document windows' and object dialogs' hosts lead back to the object window.
 * It also adds work to the main form's close and timer ticks. The callbacks look up the active
 * page and the object window each time they run, and those that act on the object window do
 * nothing while it is null. The other function creates the forms by class name, one per call.
 */
#include "app/object_panel_connect.h"

#include "app/main_form.h"
#include "app/main_form_hooks.h"
#include "document/event_flags.h"
#include "document_objects/form_move.h"
#include "document_objects/form_object_add.h"
#include "document_objects/form_object_comic.h"
#include "document_objects/form_object_property.h"
#include "document_objects/form_zoom.h"
#include "document_objects/object_dialog_host.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "panels/layers/form_object.h"
#include "panels/layers/form_object_filler.h"
#include "panels/layers/layer_panels.h"
#include "panels/layers/object_panel.h"
#include "panels/layers/object_panel_host.h"
#include "panels/scene3d_editor/form_object3d.h"
#include "panels/scene3d_editor/form_object3d_property.h"
#include "platform/app_application.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"

namespace tavu {

using namespace platform;

// The callbacks keep the raw pointer, and the host holds addresses of main's own members, so main
// must outlive every use of the hosts. paintState and recentFonts are copied as they stand at this
// call: a later assignment to them in main does not reach the host.
void ConnectObjectPanel(TMainForm* main) {
    TObjectPanelHost& host = ObjectPanelHost();
    host.config = &main->config;
    host.paintState = main->paintState;
    host.system = &main->system;
    host.fonts = &main->fontList;
    host.recentFonts = main->recentFonts;
    host.activeChild = [main] { return main->GetActiveChild(); };
    // Builds a new list at each call, in the order of the MDI children, leaving out a child of any
    // other class.
    host.documentWindows = [main] {
        std::vector<TMDIChild*> list;
        for (int i = 0; i < main->MDIChildCount(); ++i)
            if (auto* child = dynamic_cast<TMDIChild*>(main->MDIChildren(i))) list.push_back(child);
        return list;
    };
    host.applyEventFlags = [main](uint32_t flags) { main->ApplyEventFlags(flags); };
    host.forwardKeyDown = [main](uint16_t key, TShiftState) { main->ForwardKeyDown(key); };
    host.forwardKeyUp = [main](uint16_t key, TShiftState) { main->ForwardKeyUp(key); };
    // With no page open this returns early and leaves handled as the caller set it.
    host.forwardWheel = [main](bool down, TShiftState shift, TPoint pos, bool& handled) {
        TMDIChild* child = main->GetActiveChild();
        if (!child) return;
        if (down) child->FormMouseWheelDown(child, shift, pos, handled);
        else child->FormMouseWheelUp(child, shift, pos, handled);
    };
    host.mainFrame = [main](int32_t& top, int32_t& height, int32_t& status) {
        top = main->Top();
        height = main->Height();
        status = main->StatusBar ? main->StatusBar->Height() : 0;
    };
    host.resolvePendingTransform = [main] { return main->ResolvePendingTransform(); };
    host.clampBelowMenuBar = [main](int32_t y) { return main->ClampBelowMenuBar(y); };
    // This callback and the next go straight to the layer panels with one fixed flag each, not
    // through the main form's ApplyEventFlags.
    host.redrawLayerList = [] { ApplyLayerPanelFlags(kEventLayerList); };
    host.resizeNavigator = [] { ApplyLayerPanelFlags(kEventNaviLayout); };
    host.objectWindow = []() -> TForm* { return FormObject; };
    // Answers -1 when the layer window does not exist or is hidden; a visible one at 900 gives
    // 900.
    host.layerWindowLeft = [] {
        TForm* layer = FindFormByClass("TFormLayer");
        return layer && layer->Visible() ? layer->Left() : -1;
    };

    DocumentWindowHost().addTextAt = [](int32_t x, int32_t y) {
        if (FormObject) FormObject->AddTextObject(x, y);
    };
    DocumentWindowHost().editObject = [](int32_t index) {
        if (FormObject) FormObject->EditProperties(index);
    };
    // A text object previewed from its dialog shows its new size and name in the object list.
    ObjectDialogHost().refreshObjectPanel = [] {
        // The resize handler is called by hand with the form as its own sender, so the refresh
        // needs no real change of size.
        if (FormObject) FormObject->FormResize(FormObject);
    };
    AddCloseWork(main, [] { SaveObjectPanel(); });
    AddTabletTickWork(main, [] { TrackObjectPanelPointer(); });
    AddWatchTickWork(main, [](bool activeChanged) {
        // Ticks on which the active page stayed the same cost nothing here.
        if (activeChanged) ApplyObjectPanelFlags(kEventObjectLayout);
    });
}

// Compares the name exactly and creates nothing when none matches, so a false answer leaves the
// caller free to try elsewhere.
bool CreateObjectPanelForm(const std::string& name) {
    TApplication& app = Application();
    if (name == "TFormObject") {
        // Without a main form the window is still created, only not registered. The registration
        // takes the address of the form's visibleFlag, so the form has to live as long as that
        // pointer is used.
        TFormObject* form = app.CreateForm<TFormObject>();
        // The Window menu shows and hides it, the Tab key too, and reset positions places it with
        // its fill window.
        if (TMainForm* main = MainForm())
            main->RegisterToolWindow(kToolObject, form, &form->visibleFlag, [] { ResetObjectPanelPosition(); });
    }
    else if (name == "TFormObjectProperty") app.CreateForm<TFormObjectProperty>();
    else if (name == "TFormMove") app.CreateForm<TFormMove>();
    else if (name == "TFormZoom") app.CreateForm<TFormZoom>();
    else if (name == "TFormObjectAdd") app.CreateForm<TFormObjectAdd>();
    else if (name == "TFormObjectAddPolygon") app.CreateForm<TFormObjectAddPolygon>();
    else if (name == "TFormObjectComic") app.CreateForm<TFormObjectComic>();
    else if (name == "TFormObjectFiller") app.CreateForm<TFormObjectFiller>();
    else if (name == "TFormFillerProperty") app.CreateForm<TFormFillerProperty>();
    else if (name == "TFormObject3D") app.CreateForm<TFormObject3D>();
    else if (name == "TFormObject3DProperty") app.CreateForm<TFormObject3DProperty>();
    else return false;
    return true;
}

}  // namespace tavu
