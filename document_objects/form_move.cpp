/*
 * Builds the small dialog where a horizontal and a vertical distance are typed, and ties its
 * fields to one CUnitSizeEdit that keeps the distances in pixels. The horizontal distance goes
 * through that object's width half and the vertical one through its height half. A caller runs
 * Reset with the resolution before showing the dialog, and the key and unit handlers then pass the
 * same dpi on with each change.
 */
#include "document_objects/form_move.h"

#include "document_objects/place_row_texts.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "widgets/form_texts.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

TFormMove* FormMove = nullptr;

namespace {

// clang-format off
const TFormTextRow kFormMoveTexts[] = {
    {"", u8"移動量", nullptr},
};
// clang-format on

}  // namespace

TFormMove::TFormMove() : TForm("TFormMove", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(203, 110);
    const TUnitRowPlace row{12, 12, 32, 80, 118, 72};
    AddUnitRow(this, row, 10, "LabelX", &LabelX, "EditX", &EditX, "ComboBoxX", &ComboBoxX);
    AddUnitRow(this, row, 38, "LabelY", &LabelY, "EditY", &EditY, "ComboBoxY", &ComboBoxY);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 32, 74, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 115, 74, 75, 25);
    ApplyFormTexts(this, kFormMoveTexts, int(std::size(kFormMoveTexts)));
    ApplyFormTexts(this, kPlaceRowTexts, kPlaceRowTextCount);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    EditX->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditXKeyUp(s, k, sh); };
    EditY->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditYKeyUp(s, k, sh); };
    ComboBoxX->OnSelect = [this](TObject* s) { ComboBoxXSelect(s); };
    ComboBoxY->OnSelect = [this](TObject* s) { ComboBoxYSelect(s); };
    FormMove = this;
}

TFormMove::~TFormMove() {
    // Cleared only while it still points here, so destroying an older dialog leaves a newer one's
    // pointer alone.
    if (FormMove == this) FormMove = nullptr;
    DestroyComponents();
}

void TFormMove::FormCreate(TObject*) {
    size.Attach(EditX, ComboBoxX, EditY, ComboBoxY);
}

void TFormMove::Reset(int32_t resolution) {
    // Stays true until both units and both distances are back at their start, so code that reads
    // it can tell this preparation from the user's own input.
    initializing = true;
    dpi = resolution;
    // Reset may be called before OnCreate has run FormCreate; a null widthEdit shows that the
    // fields are not joined yet, and they must be before SetSize.
    if (!size.widthEdit) size.Attach(EditX, ComboBoxX, EditY, ComboBoxY);
    ComboBoxX->SetItemIndex(kUnitPixel);
    ComboBoxY->SetItemIndex(kUnitPixel);
    size.SetSize(kUnitPixel, kUnitPixel, 0, 0, dpi);
    initializing = false;
}

void TFormMove::FormActivate(TObject*) {
    EditX->SetFocus();
    EditX->SelectAll();
}

void TFormMove::EditXKeyUp(TObject*, uint16_t&, TShiftState) {
    size.OnWidthEdit(dpi);
}
void TFormMove::EditYKeyUp(TObject*, uint16_t&, TShiftState) {
    size.OnHeightEdit(dpi);
}
void TFormMove::ComboBoxXSelect(TObject*) {
    size.OnWidthUnitChange(dpi);
}
void TFormMove::ComboBoxYSelect(TObject*) {
    size.OnHeightUnitChange(dpi);
}

}  // namespace tavu
