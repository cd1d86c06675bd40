// The Select menu: its opening rule, the selection commands, the free transform of the selected
// pixels on the menu's side, and the way the selection is shown.
#include "app/main_form.h"
#include "commands/select_menu_commands.h"
#include "document/document_growth.h"
#include "document/layer_geometry_growth.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document_window/mdi_child.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_menus.h"
#include "platform/forms_panel.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// Message catalogue numbers. SelectItemClick puts the first on the transform item while no
// transform runs and the second while one does; ResolvePendingTransform asks the third.
constexpr uint8_t kMessageTransformCaption = 162;
constexpr uint8_t kMessageApplyCaption = 163;
constexpr uint8_t kMessageApplyQuestion = 164;

// The layer holds pixels: a raster layer with at least one tile of its own depth.
bool HasPixels(const CMangaLayer* layer) {
    if (!layer) return false;
    switch (layer->kind) {
        case CMangaLayer::kKind32: return layer->tiles32.HasTiles();
        case CMangaLayer::kKind8: return layer->tiles8.HasTiles();
        case CMangaLayer::kKind1: return layer->tiles1.HasTiles();
        // A vector layer, or a layer of any other kind, counts as having no pixels, which greys
        // the transform item and both convert items.
        default: return false;
    }
}

// The selection display after the ants or the colour item: one of the two bits flips, but the
// display never ends up showing nothing.
int32_t ToggleAnts(int32_t mode) { return mode == 1 ? 2 : mode == 2 ? 3 : 2; }
// Bit 1 stands for the ants and bit 2 for the colour, as SelectItemClick reads them for its check
// marks. The colour item turns mode 1 into 3 and mode 3 back into 1. In mode 2 the colour is all
// that is shown, so clearing it would leave 0; the result is 1 instead, and the ants take over.
int32_t ToggleColor(int32_t mode) { return mode == 1 ? 3 : 1; }

}  // namespace

void TMainForm::AttachSelectMenu() {
    // The handler pointer is captured by value because the closure outlives this call. No refusal
    // check is made here, unlike in AttachViewMenu, so a new handler that touches the document has
    // to ask IsCommandRefused itself.
    auto bind = [this](const char* name, void (TMainForm::*handler)(TObject*)) {
        Bind(name, [this, handler] { (this->*handler)(this); });
    };
    bind("SelectAllItem", &TMainForm::SelectAllItemClick);
    bind("SelectClearItem", &TMainForm::SelectClearItemClick);
    bind("SelectInverseItem", &TMainForm::SelectInverseItemClick);
    bind("SelectExtendItem", &TMainForm::SelectExtendItemClick);
    bind("SelectShrinkItem", &TMainForm::SelectShrinkItemClick);
    bind("SelectGaussItem", &TMainForm::SelectGaussItemClick);
    bind("SelectRectItem", &TMainForm::SelectRectItemClick);
    bind("SelectConvertItem", &TMainForm::SelectConvertItemClick);
    bind("SelectConvertAddItem", &TMainForm::SelectConvertAddItemClick);
    bind("SelectTransformItem", &TMainForm::SelectTransformItemClick);
    bind("SelectBorderItem", &TMainForm::SelectBorderItemClick);
    bind("SelectAntsItem", &TMainForm::SelectAntsItemClick);
    bind("SelectColorItem", &TMainForm::SelectColorItemClick);
    bind("SelectSettingItem", &TMainForm::SelectSettingItemClick);
}

// Works from the strictest state outwards: the items that need a document are greyed first, and
// each later step enables those whose condition holds. An early return therefore leaves the rest
// grey. The ants and colour marks come from the settings and are set even without a window.
void TMainForm::SelectItemClick(TObject*) {
    for (const char* name : {"SelectAllItem", "SelectClearItem", "SelectInverseItem", "SelectExtendItem",
                             "SelectShrinkItem", "SelectGaussItem", "SelectRectItem", "SelectConvertItem",
                             "SelectConvertAddItem", "SelectTransformItem", "SelectBorderItem"}) {
        Item(name)->SetEnabled(false);
    }
    const int32_t mode = system.selectDisplayMode;
    Item("SelectAntsItem")->SetChecked(mode == 1 || mode == 3);
    Item("SelectColorItem")->SetChecked(mode == 2 || mode == 3);
    TMenuItem* transform = Item("SelectTransformItem");
    // Put back at each opening, since an earlier one during a transform left the apply caption on
    // this item.
    transform->SetCaption(GetMessageText(kMessageTransformCaption));
    TMDIChild* child = GetActiveChild();
    // While a long operation runs, or in a document without layers, nothing here can act.
    if (!child || !child->document || !GetActiveLayer() || IsCommandRefused()) {
        DisableUnbuilt(Item("SelectItem"));
        return;
    }
    // During a transform the other document items stay grey, so the pixels already lifted must be
    // applied or dropped before another selection command can be picked here.
    if (IsTransforming()) {
        transform->SetCaption(GetMessageText(kMessageApplyCaption));
        transform->SetEnabled(true);
        DisableUnbuilt(Item("SelectItem"));
        return;
    }
    CMangaSelect* select = child->document->GetActiveSelect();
    // A selection object whose mask has no tiles counts as no selection.
    const bool s = select && select->mask.HasTiles();
    CMangaLayer* layer = GetActiveLayer();
    Item("SelectAllItem")->SetEnabled(true);
    for (const char* name :
         {"SelectClearItem", "SelectInverseItem", "SelectExtendItem", "SelectShrinkItem", "SelectGaussItem"}) {
        Item(name)->SetEnabled(s);
    }
    Item("SelectBorderItem")->SetEnabled(s && layer->kind != CMangaLayer::kKindVector);
    const bool pixels = HasPixels(layer);
    // A hidden layer can't be transformed, but it can still be converted to a selection, as the
    // next two items ask for pixels alone.
    transform->SetEnabled(pixels && layer->prop.visible);
    Item("SelectConvertItem")->SetEnabled(pixels);
    Item("SelectConvertAddItem")->SetEnabled(pixels);
    // The test of s comes first because select may be null. Shape kinds 1 and 3 keep the item grey
    // even when there is a selection.
    Item("SelectRectItem")->SetEnabled(s && select->shapeKind != 1 && select->shapeKind != 3);
    DisableUnbuilt(Item("SelectItem"));
}

// --- selection commands

void TMainForm::SelectAllItemClick(TObject*) {
    if (IsCommandRefused()) return;
    // The wait cursor spans the command, the refresh and the new layout. The value BeginWaitCursor
    // returned has to reach RestoreCursor, so an early return added in between would leave the
    // wait cursor standing.
    RunOnActive([this](TMDIChild& c) {
        const int32_t cursor = BeginWaitCursor();
        c.event.CmdSelectAll(&c);
        RefreshAfterCommand();
        c.FormResize(nullptr);
        RestoreCursor(cursor);
    });
}

void TMainForm::SelectClearItemClick(TObject*) {
    if (IsCommandRefused()) return;
    RunOnActive([this](TMDIChild& c) {
        const int32_t cursor = BeginWaitCursor();
        c.event.CmdSelectClear(&c);
        RefreshAfterCommand();
        c.FormResize(nullptr);
        RestoreCursor(cursor);
    });
}

void TMainForm::SelectInverseItemClick(TObject*) {
    if (IsCommandRefused()) return;
    RunOnActive([this](TMDIChild& c) {
        const int32_t cursor = BeginWaitCursor();
        c.event.CmdSelectInverse(&c);
        RefreshAfterCommand();
        c.FormResize(nullptr);
        RestoreCursor(cursor);
    });
}

void TMainForm::SelectExtendItemClick(TObject*) {
    // The refresh runs even when the command was refused.
    if (!IsCommandRefused()) CmdExtendSelection();
    RefreshAfterCommand();
}

void TMainForm::SelectShrinkItemClick(TObject*) {
    if (!IsCommandRefused()) CmdShrinkSelection();
    RefreshAfterCommand();
}

void TMainForm::SelectGaussItemClick(TObject*) {
    if (!IsCommandRefused()) CmdBlurSelection();
    RefreshAfterCommand();
}

void TMainForm::SelectRectItemClick(TObject*) {
    if (!IsCommandRefused()) CmdSelectionToRect();
    RefreshAfterCommand();
}

void TMainForm::SelectBorderItemClick(TObject*) {
    if (!IsCommandRefused()) CmdDrawSelectionBorder();
}

void TMainForm::SelectConvertItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || IsCommandRefused()) return;
    // A document without layers passes -1 rather than asking for an active index.
    const int32_t index = child->document->GetLayerCount() > 0 ? child->document->GetActiveLayerIndex() : -1;
    // The last argument is the sole difference from the convert-and-add item, which passes 1.
    CmdLayerToSelection(index, 0);
    RefreshAfterCommand();
}

void TMainForm::SelectConvertAddItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || IsCommandRefused()) return;
    const int32_t index = child->document->GetLayerCount() > 0 ? child->document->GetActiveLayerIndex() : -1;
    CmdLayerToSelection(index, 1);
    RefreshAfterCommand();
}

// --- free transform

void TMainForm::SelectTransformItemClick(TObject*) {
    // One item both starts and ends the transform. The refusal check comes first, so
    // IsCommandRefused has to stay false during a transform, or this item could no longer end it.
    if (!GetActiveChild() || IsCommandRefused()) return;
    if (IsTransforming()) ResolvePendingTransform();
    else BeginTransform();
    RefreshAfterCommand();
}

void TMainForm::BeginTransform() {
    TMDIChild* child = GetActiveChild();
    CMangaLayer* layer = GetActiveLayer();
    if (!child || !layer) return;
    // The lifted pixels are held twice until the transform ends: weighed first, and refused as a
    // whole rather than failing part-way through the lift.
    const NRECT lift = child->view.LiftBounds(true);
    // The lift bounds are in canvas coordinates; taking off the layer's offset gives the layer's
    // own. With lift.x 120 and ofsx 20 the course starts at 100. A refusal returns before the
    // view, the panel or the cursor has been touched.
    if (!AllowDocumentGrowth(*child->document, LiftCourse(*layer, lift.x - layer->prop.ofsx, lift.y - layer->prop.ofsy,
                                                          lift.width, lift.height)))
        return;
    const int32_t cursor = BeginWaitCursor();
    child->view.BeginFreeTransform();
    child->PanelTransform->SetVisible(true);
    // The filter choice is open to 32-bit and 8-bit layers; on a 1-bit layer the box is greyed.
    child->CheckBoxFilter->SetEnabled(layer->kind == CMangaLayer::kKind32 || layer->kind == CMangaLayer::kKind8);
    child->BitBtnOk->SetEnabled(false);
    child->FormResize(nullptr);
    RestoreCursor(cursor);
}

// Returns true when no transform is left pending, so that a caller may go on, and false when the
// user chose to stay in it.
bool TMainForm::ResolvePendingTransform() {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->view.transformActive) return true;
    // An unchanged preview leaves nothing to decide, so the transform ends without the question.
    if (!child->view.IsTransformPreviewChanged()) {
        child->EndTransform();
        return true;
    }
    const int answer = ShowMessageBox(this, GetMessageText(kMessageApplyQuestion), kMessageIconInformation,
                                      kMessageButtonsYesNoCancel);
    if (answer == kMessageAnswerYes) {
        child->ApplyTransform();
        return true;
    }
    if (answer == kMessageAnswerNo) {
        // Dropping the transform puts the lifted pixels back where they were.
        child->CancelTransform();
        return true;
    }
    // Cancel, or any answer other than yes and no, leaves the transform active with its preview as
    // it was.
    return false;
}

// --- how the selection is shown

void TMainForm::SelectAntsItemClick(TObject*) {
    // The display mode belongs to the shared settings, so it changes even when no document window
    // is open.
    system.selectDisplayMode = ToggleAnts(system.selectDisplayMode);
    RefreshAfterCommand();
}

void TMainForm::SelectColorItemClick(TObject*) {
    system.selectDisplayMode = ToggleColor(system.selectDisplayMode);
    RefreshAfterCommand();
}

void TMainForm::SelectSettingItemClick(TObject*) {
    CmdSelectionDisplaySettings();
    RefreshAfterCommand();
}

}  // namespace tavu
