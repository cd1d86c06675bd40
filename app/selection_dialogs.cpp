/*
 * Builds two small dialogs in code from shared helpers, one laying out the pixel width with its
 * arrows and millimetre readout, the other the buttons and status bar. The readout starts as a
 * placeholder and shows a length only once UpdateMmLabel is called with a positive dpi. That call
 * keeps the resolution in the form's Tag, and key releases in the edit or clicks on the arrows
 * repeat it with the Tag, so a caller passes the resolution once and the form then keeps itself
 * current.
 */
#include "app/selection_dialogs.h"

#include <cstdio>

#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

using namespace platform;

std::string MillimetreText(int32_t pixels, int32_t dpi) {
    if (dpi <= 0) return "( xx mm )";
    char buf[64];
    // Pixels times 2.54 over dpi gives centimetres, and the last factor turns them into
    // millimetres: 100 pixels at 600 dpi give 4.23. Multiplying by 2.54 first makes the division a
    // floating-point one.
    std::snprintf(buf, sizeof buf, "( %.2f mm )", pixels * 2.54 / dpi * 10.0);
    return buf;
}

namespace {

// The width edit with its arrows, the "pixel" label and the millimetre readout at row y.
template <class Form>
void BuildWidthRow(Form* f, int y, int maximum) {
    f->Edit = new TEdit(f, "Edit");
    f->Edit->SetBounds(8, y, 60, 21);
    f->Edit->SetText("1");
    f->Edit->SetImeEnabled(false);
    f->UpDownPixel = new TUpDown(f, "UpDownPixel");
    f->UpDownPixel->SetBounds(68, y, 16, 21);
    f->UpDownPixel->SetMin(1);
    f->UpDownPixel->SetMax(maximum);
    // UpdateMmLabel reads the number from the arrows' position, not from the edit's text, so the
    // readout depends on this link to follow what is typed.
    f->UpDownPixel->SetAssociate(f->Edit);
    f->UpDownPixel->SetPosition(1);
    f->Label1 = new TLabel(f, "Label1");
    f->Label1->SetCaption("pixel");
    f->Label1->SetBounds(90, y + 3, 30, 14);
    f->LabelMm = new TLabel(f, "LabelMm");
    f->LabelMm->SetCaption("( xx mm )");
    f->LabelMm->SetBounds(8, y + 26, 120, 14);
}

template <class Form>
void BuildButtons(Form* f, int y) {
    f->BitBtnOk = new TBitBtn(f, "BitBtnOk", TBitBtnKind::OK);
    f->BitBtnOk->SetBounds(8, y, 80, 25);
    f->BitBtnCancel = new TBitBtn(f, "BitBtnCancel", TBitBtnKind::Cancel);
    f->BitBtnCancel->SetBounds(96, y, 80, 25);
    f->StatusBar = new TStatusBar(f, "StatusBar");
    f->StatusBar->SetAlign(TAlign::Bottom);
    f->StatusBar->SetSimplePanel(true);
    f->SetBorderIcons(0);
    f->SetVisible(false);
    // Edit is looked up when the form is activated, so BuildWidthRow must have run by then. With
    // the whole text selected, typing replaces the old number.
    f->OnActivate = [f](TObject*) {
        f->Edit->SetFocus();
        f->Edit->SelectAll();
    };
}

}  // namespace

TFormSelectExtend::TFormSelectExtend() : TForm("TFormSelectExtend", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetCaption(Utf8ToSjis("選択範囲の"));
    SetClientSize(192, 104);
    BuildWidthRow(this, 8, 32767);
    BuildButtons(this, 56);
    // On key release the edit already holds the typed character; on key press it would still show
    // the previous text.
    Edit->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateMmLabel(Tag); };
    UpDownPixel->OnClick = [this](TObject*, TUDBtnType) { UpdateMmLabel(Tag); };
}

void TFormSelectExtend::UpdateMmLabel(int32_t dpi) {
    Tag = dpi;
    const std::string text = MillimetreText(UpDownPixel->Position(), dpi);
    // Many key releases, such as those of the arrow keys, leave the text as it was; the caption is
    // then not set again.
    if (LabelMm->Caption() != text) LabelMm->SetCaption(text);
}

TFormSelectBorder::TFormSelectBorder() : TForm("TFormSelectBorder", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetCaption(Utf8ToSjis("選択境界の"));
    SetClientSize(192, 120);
    ComboBox = new TComboBox(this, "ComboBox");
    ComboBox->SetBounds(8, 8, 176, 21);
    // The order is the meaning of ItemIndex: 0 inside, 1 outside, 2 on the border line.
    for (const char* side : {"内側", "外側", "境界線上"}) ComboBox->Items().Add(Utf8ToSjis(side));
    ComboBox->SetItemIndex(0);
    BuildWidthRow(this, 36, 100);
    BuildButtons(this, 80);
    Edit->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateMmLabel(Tag); };
    UpDownPixel->OnClick = [this](TObject*, TUDBtnType) { UpdateMmLabel(Tag); };
}

void TFormSelectBorder::UpdateMmLabel(int32_t dpi) {
    Tag = dpi;
    const std::string text = MillimetreText(UpDownPixel->Position(), dpi);
    if (LabelMm->Caption() != text) LabelMm->SetCaption(text);
}

}  // namespace tavu
