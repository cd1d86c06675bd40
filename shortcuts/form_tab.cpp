/*
 * Builds a dialog of ten check boxes with OK and Cancel, and hands out the boxes by index. The
 * constructor creates the controls, applies the captions and then publishes the dialog through a
 * global pointer, which the destructor clears. The box order is written out in the constructor and
 * again in Boxes, and the two must stay alike.
 */
#include "shortcuts/form_tab.h"

#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_panel.h"
#include "shortcuts/form_tab_texts.h"

namespace tavu {

using namespace platform;

TFormTab* FormTab = nullptr;

TFormTab::TFormTab() : TForm("TFormTab", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(352, 183);
    SetFont("Tahoma", 11);
    GroupBox = new TGroupBox(this, "GroupBox");
    GroupBox->SetBounds(8, 8, 336, 132);
    // Created in the tab order: the left column top to bottom, then the right one.
    TCheckBox** boxes[kTabWindowCount] = {
        &CheckBoxNavi,  &CheckBoxLayer,   &CheckBoxObject,  &CheckBoxBrush,   &CheckBoxBrushControl,
        &CheckBoxColor, &CheckBoxPalette, &CheckBoxToolbar, &CheckBoxControl, &CheckBoxAlign};
    const char* names[kTabWindowCount] = {
        "CheckBoxNavi",  "CheckBoxLayer",   "CheckBoxObject",  "CheckBoxBrush",   "CheckBoxBrushControl",
        "CheckBoxColor", "CheckBoxPalette", "CheckBoxToolbar", "CheckBoxControl", "CheckBoxAlign"};
    // Five rows per column, 21 pixels apart: box 7 lands in the right column at x 190, y 20 + 2 *
    // 21 = 62.
    for (int i = 0; i < kTabWindowCount; ++i) {
        *boxes[i] = new TCheckBox(GroupBox, names[i]);
        (*boxes[i])->SetBounds(i < 5 ? 12 : 190, 20 + (i % 5) * 21, i < 5 ? 174 : 140, 17);
    }
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(188, 150, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(269, 150, 75, 25);
    // Comes after the controls are created, because the text rows refer to them by component name.
    ApplyFormTexts(this, kFormTabTexts, kFormTabTextCount);
    OnActivate = [this](TObject* s) { FormActivate(s); };
    FormTab = this;
}

TFormTab::~TFormTab() {
    // Leaves the pointer alone if a later instance has taken it over.
    if (FormTab == this) FormTab = nullptr;
}

// Gives null for an index outside 0 to 9, so a caller must keep to that range or check.
TCheckBox* TFormTab::Boxes(int index) const {
    TCheckBox* const boxes[kTabWindowCount] = {
        CheckBoxNavi,  CheckBoxLayer,   CheckBoxObject,  CheckBoxBrush,   CheckBoxBrushControl,
        CheckBoxColor, CheckBoxPalette, CheckBoxToolbar, CheckBoxControl, CheckBoxAlign};
    return index >= 0 && index < kTabWindowCount ? boxes[index] : nullptr;
}

void TFormTab::FormActivate(TObject*) {
    if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

}  // namespace tavu
