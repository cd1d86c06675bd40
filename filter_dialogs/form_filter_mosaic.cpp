/*
 * Runs a mosaic filter from two size boxes, on the canvas preview and on the layer itself. Edits
 * go through SizeChanged, which tells the pacer and can copy one size to the other; a timer then
 * renders once the sizes have rested and differ from the last previewed pair. RunPreview and
 * RunApply both end in Run and differ in the grid they pass and in the preview's scaled cell
 * sizes.
 */
#include "filter_dialogs/form_filter_mosaic.h"

#include <algorithm>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filter_dialogs/form_filter_gauss.h"
#include "filters/mosaic.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_timer.h"
#include "platform/forms_up_down.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

TFormFilterMosaic* FormFilterMosaic = nullptr;

TFormFilterMosaic::TFormFilterMosaic()
    : TFilterDialog("TFormFilterMosaic", "Filter (Mosaic)", TFilterPreviewMode::Canvas) {
    FormFilterMosaic = this;
    SetClientSize(209, 183);
    // Builds one size row and hands the new controls back through the member pointers. The edit is
    // created before the up-down, which is tied to it by SetAssociate. The range starts at 2
    // because a one-pixel cell's mean is the pixel itself.
    const auto sizeRow = [this](int y, const char* label, const char* edit, const char* updown, const char* unit,
                                TLabel** l, TEdit** e, TUpDown** u, TLabel** n) {
        *l = new TLabel(this, label);
        (*l)->SetBounds(8, y + 4, 40, 13);
        *e = new TEdit(this, edit);
        (*e)->SetBounds(60, y, 50, 21);
        *u = new TUpDown(this, updown);
        (*u)->SetBounds(110, y, 16, 21);
        (*u)->SetMin(2);
        (*u)->SetMax(255);
        (*u)->SetAssociate(*e);
        (*u)->SetPosition(2);
        *n = new TLabel(this, unit);
        (*n)->SetBounds(132, y + 4, 40, 13);
    };
    sizeRow(8, "LabelWidth", "EditX", "UpDownX", "LabelUnitX", &LabelWidth, &EditX, &UpDownX, &LabelUnitX);
    sizeRow(36, "LabelHeight", "EditY", "UpDownY", "LabelUnitY", &LabelHeight, &EditY, &UpDownY, &LabelUnitY);
    CheckBoxSync = new TCheckBox(this, "CheckBoxSync");
    CheckBoxSync->SetBounds(8, 64, 190, 17);
    CheckBoxSync->SetChecked(true);
    LabelMask = new TLabel(this, "LabelMask");
    LabelMask->SetBounds(8, 92, 40, 13);
    ComboBoxType = new TComboBox(this, "ComboBoxType");
    ComboBoxType->SetBounds(60, 88, 140, 21);
    CheckBoxPreview = new TCheckBox(this, "CheckBoxPreview");
    CheckBoxPreview->SetBounds(8, 120, 120, 17);
    CheckBoxPreview->SetChecked(true);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(44, 150, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(126, 150, 75, 25);
    okButton = BitBtnOk;
    TimerUpdate = new TTimer(this, "TimerUpdate", 100);
    TimerUpdate->OnTimer = [this](TObject* s) { TimerUpdateTimer(s); };
    TimerUpdate->SetEnabled(true);
    ApplyFormTexts(this, kFormFilterMosaicTexts, kFormFilterMosaicTextCount);
    // The items come from the text table, so an index can be chosen once ApplyFormTexts has run; 1
    // is the standard mode.
    ComboBoxType->SetItemIndex(1);
    UpDownX->OnClick = [this](TObject*, TUDBtnType) { SizeChanged(true); };
    EditX->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { SizeChanged(true); };
    UpDownY->OnClick = [this](TObject*, TUDBtnType) { SizeChanged(false); };
    EditY->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { SizeChanged(false); };
    // The first preview records the sizes, so the timer does not render it once more.
    OnShow = [this](TObject*) {
        previewedX = UpDownX->Position();
        previewedY = UpDownY->Position();
        UpdatePreview();
    };
}

// The flag tells which size the user changed and so which one wins: with Sync checked, raising the
// width from 2 to 10 sets the height to 10. The pacer is told before the Sync test, since an
// unsynced change must delay the preview too.
void TFormFilterMosaic::SizeChanged(bool width) {
    pacer.Changed();
    if (!CheckBoxSync->Checked()) return;
    if (width) UpDownY->SetPosition(UpDownX->Position());
    else UpDownX->SetPosition(UpDownY->Position());
}

// The mask choice is offered just while the selection holds tiles. Disabling the box does not
// change its index here, and Run still passes that index to the kernel.
void TFormFilterMosaic::Prepare(TMDIChild* child) {
    CMangaSelect* select = child->document ? child->document->GetActiveSelect() : nullptr;
    const bool selected = select && select->mask.HasTiles();
    LabelMask->SetEnabled(selected);
    ComboBoxType->SetEnabled(selected);
}

void TFormFilterMosaic::TimerUpdateTimer(TObject*) {
    if (!CheckBoxPreview->Checked() || !Visible()) return;
    const int32_t x = UpDownX->Position(), y = UpDownY->Position();
    if (!pacer.Rested() || (x == previewedX && y == previewedY)) return;
    CWaitCursorScope wait;
    previewedX = x;
    previewedY = y;
    UpdatePreview();
}

void TFormFilterMosaic::PreviewArea(TMDIChild* child, TFilterTarget* target) { SelectionPreviewArea(child, target); }

// One grid is expected and the other null: grid8 is dereferenced unchecked whenever grid32 is
// null.
void TFormFilterMosaic::Run(const TFilterTarget& target, CImageTile32* grid32, CImageTile8* grid8, int32_t cw,
                            int32_t ch) {
    // The kernel takes every cell's mean before it writes: the grid is its own source.
    if (grid32) MosaicTiles32(target, *grid32, grid32, cw, ch, ComboBoxType->ItemIndex());
    else MosaicTiles8(target, *grid8, grid8, cw, ch, ComboBoxType->ItemIndex());
}

void TFormFilterMosaic::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) {
    // Sizes are chosen in layer pixels and shrink with the view: at a scale of 0.25 a size of 10
    // becomes 2, while a size of 2 truncates to 0 and is raised to 1, as a cell needs at least one
    // pixel.
    const int32_t cw = std::max(1, int32_t(UpDownX->Position() * scale));
    const int32_t ch = std::max(1, int32_t(UpDownY->Position() * scale));
    const bool colour = kind == CMangaLayer::kKind32;
    Run(target, colour ? &view.previewTiles32 : nullptr, colour ? nullptr : &view.previewTiles8, cw, ch);
}

void TFormFilterMosaic::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    const bool colour = layer.kind == CMangaLayer::kKind32;
    Run(target, colour ? &layer.tiles32 : nullptr, colour ? nullptr : &layer.tiles8, UpDownX->Position(),
        UpDownY->Position());
}

TLayerEffect TFormFilterMosaic::ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) {
    TLayerEffect effect = TFilterDialog::ApplyEffect(target, layer);
    // A cell's mean can colour pixels that were empty, so the effect covers the whole target rect.
    effect.filled = target.rect;
    effect.work = MosaicWorkBytes(target, FilterGridOfLayer(layer), UpDownX->Position(), UpDownY->Position(),
                                  ComboBoxType->ItemIndex());
    return effect;
}

// Ignores the sizes in the boxes, so the estimate does not depend on later changes to them; the
// mask mode is taken as it stands.
int64_t TFormFilterMosaic::PreviewWork(const TFilterTarget& target, const TFilterGrid& grid) {
    // Cells of one pixel hold the most.
    return MosaicWorkBytes(target, grid, 1, 1, ComboBoxType->ItemIndex());
}

}  // namespace tavu
