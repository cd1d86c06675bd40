/*
 * Builds a modal scale dialog whose two percentage fields copy each other on key release while the
 * check box is ticked. Prepare resets the fields before a showing, activation selects the
 * horizontal one for typing over, and OK closes the dialog only if ReadPercents accepts both
 * values. The percentages are stored nowhere but in the field text, so a caller gets them through
 * ReadPercents.
 */
#include "document_objects/form_zoom.h"

#include <iterator>

#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "widgets/form_texts.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

TFormZoom* FormZoom = nullptr;

namespace {

// clang-format off
const TFormTextRow kFormZoomTexts[] = {
    {"", u8"拡大縮小", nullptr},
    {"LabelX", u8"横", nullptr},
    {"EditX", u8"100", nullptr},
    {"LabelXPercent", u8"%", nullptr},
    {"LabelY", u8"縦", nullptr},
    {"EditY", u8"100", nullptr},
    {"LabelYPercent", u8"%", nullptr},
    {"CheckBox", u8"縦横比を合わせる", nullptr},
};
// clang-format on

}  // namespace

TFormZoom::TFormZoom() : TForm("TFormZoom", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    // The fields stand clear of their labels in either language.
    SetClientSize(220, 127);
    LabelX = Place(new TLabel(this, "LabelX"), 16, 14, 20, 13);
    EditX = Place(new TEdit(this, "EditX"), 86, 10, 100, 21);
    LabelXPercent = Place(new TLabel(this, "LabelXPercent"), 192, 14, 12, 13);
    LabelY = Place(new TLabel(this, "LabelY"), 16, 42, 20, 13);
    EditY = Place(new TEdit(this, "EditY"), 86, 38, 100, 21);
    LabelYPercent = Place(new TLabel(this, "LabelYPercent"), 192, 42, 12, 13);
    CheckBox = Place(new TCheckBox(this, "CheckBox"), 86, 64, 128, 17);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 43, 92, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 125, 92, 75, 25);
    ApplyFormTexts(this, kFormZoomTexts, int(std::size(kFormZoomTexts)));
    // Set only at construction; Prepare leaves the tick alone, so a reused form keeps the user's
    // last choice.
    CheckBox->SetChecked(true);

    OnActivate = [this](TObject* s) { FormActivate(s); };
    EditX->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditXKeyUp(s, k, sh); };
    EditY->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditYKeyUp(s, k, sh); };
    BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
    FormZoom = this;
}

TFormZoom::~TFormZoom() {
    // A form constructed later takes over the global, so an older one being destroyed must not
    // clear a pointer that is no longer its own.
    if (FormZoom == this) FormZoom = nullptr;
    DestroyComponents();
}

void TFormZoom::Prepare(const std::string& caption) {
    EditX->SetText("100");
    EditY->SetText("100");
    SetCaption(caption);
}

bool TFormZoom::ReadPercents(double* x, double* y) const {
    double vx = 0, vy = 0;
    // Both fields are parsed into locals first, so after a refusal the caller's x and y still hold
    // their old values.
    if (!platform::ReadFieldReal(EditX->Text(), &vx) || !platform::ReadFieldReal(EditY->Text(), &vy)) return false;
    if (vx <= 0 || vy <= 0) return false;
    *x = vx;
    *y = vy;
    return true;
}

void TFormZoom::FormActivate(TObject*) {
    EditX->SetFocus();
    EditX->SelectAll();
}

void TFormZoom::EditXKeyUp(TObject*, uint16_t&, TShiftState) {
    // Copies the raw text without parsing it, so a half-typed or invalid entry is mirrored too and
    // is judged only when ReadPercents runs.
    if (CheckBox->Checked()) EditY->SetText(EditX->Text());
}

void TFormZoom::EditYKeyUp(TObject*, uint16_t&, TShiftState) {
    if (CheckBox->Checked()) EditX->SetText(EditY->Text());
}

// A scale that is no number or not above 0 keeps the dialog open.
void TFormZoom::BitBtnOkClick(TObject*) {
    // The values are dropped here; only the verdict matters.
    double x = 0, y = 0;
    if (ReadPercents(&x, &y)) return;
    SetModalResult(mrNone);
    EditX->SetFocus();
}

}  // namespace tavu
