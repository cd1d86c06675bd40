// The layer window's menu items and buttons: each gathers what it acts on and runs one command.
#include "commands/layer_commands.h"
#include "commands/rotation_commands.h"
#include "commands/select_menu_commands.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "panels/layers/form_homo.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/layer_panel_host.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// Runs a command on the active document window's document and history.
template <class Run>
uint32_t OnActive(Run run) {
    // The window is looked up at the moment of the click, so a command cannot act on one that was
    // active earlier. Without a window or a document the result is 0, which the callers still pass
    // to Apply.
    TMDIChild* child = LayerHostActiveChild();
    return child && child->document ? run(*child) : 0;
}

// Dereferences the document without a test, so callers check it first, either through OnActive or
// with their own condition.
int32_t ActiveIndex(TMDIChild& c) { return c.document->GetActiveLayerIndex(); }

}  // namespace

// The menu items and the speed buttons call the same functions, so both ways of adding a layer
// behave alike.
void TFormLayer::LayerAdd1ItemClick(TObject*) { AddLayer1(); }
void TFormLayer::LayerAdd8ItemClick(TObject*) { AddLayer8(); }
void TFormLayer::LayerAdd32ItemClick(TObject*) { AddLayer32(); }
void TFormLayer::LayerAddVectorItemClick(TObject*) { AddVectorLayer(); }
void TFormLayer::SpeedButtonAdd1Click(TObject*) { AddLayer1(); }
void TFormLayer::SpeedButtonAdd8Click(TObject*) { AddLayer8(); }
void TFormLayer::SpeedButtonAdd32Click(TObject*) { AddLayer32(); }
void TFormLayer::SpeedButtonAddVectorClick(TObject*) { AddVectorLayer(); }
// The button asks before it deletes, the menu item does not.
void TFormLayer::SpeedButtonRemoveClick(TObject*) { DeleteActiveLayer(true); }
void TFormLayer::LayerDeleteItemClick(TObject*) { DeleteActiveLayer(false); }
void TFormLayer::ScrollBarYChange(TObject*) { DrawList(); }

void TFormLayer::LayerPropertyItemClick(TObject*) {
    if (TMDIChild* child = LayerHostActiveChild(); child && child->document) EditLayerProperties(ActiveIndex(*child));
}

// Copying changes the number of layers, so after Apply has taken the command's flags the whole
// stack display is refreshed, not just the controls.
void TFormLayer::LayerCopyItemClick(TObject*) {
    Apply(OnActive([](TMDIChild& c) { return CopyLayerCommand(c.document, &c.undo); }));
    RefreshAfterStackChange();
}

void TFormLayer::LayerRasterItemClick(TObject*) {
    Apply(OnActive([](TMDIChild& c) { return RasterizeLayerCommand(c.document, &c.undo); }));
    RefreshAfterStackChange();
}

// Clipping and masking change a property of one layer and leave the stack as it is, so
// UpdateControls is enough here.
void TFormLayer::LayerClippingItemClick(TObject*) {
    Apply(OnActive([](TMDIChild& c) { return ToggleClippingCommand(c.document, &c.undo, ActiveIndex(c)); }));
    UpdateControls();
}

void TFormLayer::LayerMaskItemClick(TObject*) {
    Apply(OnActive([](TMDIChild& c) { return ToggleMaskCommand(c.document, &c.undo, ActiveIndex(c), false); }));
    UpdateControls();
}

// Differs from the plain mask in the last argument alone: true asks for the inverse mask.
void TFormLayer::LayerMaskInverseItemClick(TObject*) {
    Apply(OnActive([](TMDIChild& c) { return ToggleMaskCommand(c.document, &c.undo, ActiveIndex(c), true); }));
    UpdateControls();
}

void TFormLayer::Convert1bppItemClick(TObject*) { ConvertTo1bpp(); }
void TFormLayer::Convert8bppItemClick(TObject*) { ConvertTo8bpp(); }
void TFormLayer::Convert32bppItemClick(TObject*) { ConvertTo32bpp(); }
void TFormLayer::ConvertHalftoneItemClick(TObject*) { FixHalftone(); }
// Convert takes the enum as a plain number because it also uses it as an index into its table of
// questions.
void TFormLayer::ConvertAlphaItemClick(TObject*) { Convert(int32_t(TLayerConversion::Opaque)); }
void TFormLayer::ConvertBrightItemClick(TObject*) { Convert(int32_t(TLayerConversion::Line)); }
void TFormLayer::EditCombineItemClick(TObject*) { CombineDown(); }
void TFormLayer::EditZoomItemClick(TObject*) { ResizeActiveLayer(); }

// The wait cursor lives inside the lambda, so it is gone again before Apply and the refresh run,
// and it does not appear when there is no document.
void TFormLayer::EditRotateMirrorItemClick(TObject*) {
    Apply(OnActive([](TMDIChild& c) {
        CWaitCursorScope wait;
        return c.event.CmdMirrorLayer(&c);
    }));
    RefreshAfterStackChange();
}

void TFormLayer::EditRotateUpsideItemClick(TObject*) {
    Apply(OnActive([](TMDIChild& c) {
        CWaitCursorScope wait;
        return c.event.CmdUpsideDownLayer(&c);
    }));
    RefreshAfterStackChange();
}

// The rotations, region and level commands run on the active document window themselves and refresh
// the canvas; the layer window follows.
void TFormLayer::EditRotateRightItemClick(TObject*) {
    // The argument selects the turn: 0 is right, 1 is left and 2 is 180 degrees.
    RotateActiveLayer(0);
    RefreshAfterStackChange();
}
void TFormLayer::EditRotateLeftItemClick(TObject*) {
    RotateActiveLayer(1);
    RefreshAfterStackChange();
}
void TFormLayer::EditRotate180ItemClick(TObject*) {
    RotateActiveLayer(2);
    RefreshAfterStackChange();
}
void TFormLayer::EditRotateRadItemClick(TObject*) {
    CmdRotateLayerByAngle();
    RefreshAfterStackChange();
}
void TFormLayer::EditExtendItemClick(TObject*) {
    CmdExtendLayerRegion();
    RefreshAfterStackChange();
}
void TFormLayer::EditShrinkItemClick(TObject*) {
    CmdShrinkLayerRegion();
    RefreshAfterStackChange();
}
// Does nothing while the dialog has not been created. The dialog starts from the current
// foreground colour; without a paint state it keeps the value it had.
void TFormLayer::EditHomogenItemClick(TObject*) {
    if (!FormHomo) return;
    if (CMangaControl* paint = LayerPanelHost().paintState) FormHomo->SetFromForeColor(paint->GetForeColor());
    if (FormHomo->ShowModal() != mrOk) return;
    // The value is narrowed to 8 bits, so 0 to 255 pass unchanged.
    CmdHomogenizeLayer(uint8_t(FormHomo->GetValue()));
    RefreshAfterStackChange();
}

void TFormLayer::EditFore2LayerItemClick(TObject*) {
    if (TMDIChild* child = LayerHostActiveChild(); child && child->document) ForeToLayer(ActiveIndex(*child));
}

void TFormLayer::EditLayer2ForeItemClick(TObject*) {
    if (TMDIChild* child = LayerHostActiveChild(); child && child->document) LayerToFore(ActiveIndex(*child));
}

// The popup acts on the layer that the list's hit test returns, which need not be the active one.
// The document is not tested here because ForeToLayer and LayerToFore check it themselves.
void TFormLayer::PopupFore2LayerClick(TObject*) {
    TMDIChild* child = LayerHostActiveChild();
    if (child && list) ForeToLayer(list->HitTest(&child->view));
}

void TFormLayer::PopupLayer2ForeClick(TObject*) {
    TMDIChild* child = LayerHostActiveChild();
    if (child && list) LayerToFore(list->HitTest(&child->view));
}

}  // namespace tavu
