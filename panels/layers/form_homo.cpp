/*
 * Keeps an edit, a track bar and a percentage label on one opacity. The edit holds the real value:
 * GetValue reads it, and the label is computed from it. Moving the bar writes the edit, while
 * typing moves the bar with followingEdit set, so that the change does not travel back.
 */
#include "panels/layers/form_homo.h"

#include <algorithm>
#include <string>

#include "image/pixel_value.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_track_bar.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

using namespace platform;

// Points to the living dialog, null when there is none.
TFormHomo* FormHomo = nullptr;

TFormHomo::TFormHomo() : TForm("TFormHomo", TFormStyle::Normal, TBorderStyle::Dialog) {
    FormHomo = this;
    SetCaption(Utf8ToSjis("領域の均一化"));
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(204, 102);
    LabelOpaque = new TLabel(this, "LabelOpaque");
    LabelOpaque->SetBounds(8, 12, 50, 13);
    LabelOpaque->SetCaption(Utf8ToSjis("不透明度"));
    EditValue = new TEdit(this, "EditValue");
    EditValue->SetBounds(64, 8, 41, 21);
    EditValue->SetText("255");
    LabelValue = new TLabel(this, "LabelValue");
    LabelValue->SetBounds(112, 12, 40, 13);
    LabelValue->SetCaption("100%");
    TrackBar = new TTrackBar(this, "TrackBar");
    TrackBar->SetBounds(8, 36, 188, 24);
    // The bar starts at 1, although 0 can be typed.
    TrackBar->SetMin(1);
    TrackBar->SetMax(255);
    TrackBar->SetPosition(255);
    TrackBar->SetFrequency(64);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(24, 68, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(106, 68, 75, 25);
    TrackBar->OnChange = [this](TObject* s) { TrackBarChange(s); };
    // On key up the edit already contains the character just typed.
    EditValue->OnKeyUp = [this](TObject* s, uint16_t&, TShiftState) { EditValueKeyUp(s); };
    OnActivate = [this](TObject*) {
        EditValue->SetFocus();
        EditValue->SelectAll();
    };
}

TFormHomo::~TFormHomo() {
    if (FormHomo == this) FormHomo = nullptr;
    DestroyComponents();
}

int32_t TFormHomo::GetValue() const {
    int64_t v = 0;
    if (!platform::ReadFieldInteger(EditValue->Text(), &v)) return 255;
    // Limited while still 64 bits wide, so a huge number cannot wrap: 300 gives 255 and -5 gives
    // 0.
    return int32_t(std::clamp<int64_t>(v, 0, 255));
}

void TFormHomo::UpdatePercentLabel() { LabelValue->SetCaption(std::to_string(GetPercent()) + "%"); }

void TFormHomo::TrackBarChange(TObject*) {
    // The track bar keeps to 1..255; following the edit it must not rewrite the typed value.
    if (followingEdit) return;
    // Text that already stands for the bar's position is left as typed.
    if (TrackBar->Position() != GetValue()) EditValue->SetText(std::to_string(TrackBar->Position()));
    UpdatePercentLabel();
}

void TFormHomo::EditValueKeyUp(TObject*) {
    // For a typed 0 the bar stops at 1; without the flag its change handler would put that 1 into
    // the edit.
    followingEdit = true;
    TrackBar->SetPosition(GetValue());
    followingEdit = false;
    UpdatePercentLabel();
}

void TFormHomo::SetFromForeColor(uint32_t colour) {
    // Pure red averages 85 and gives 170; black gives 255, and white gives 0, where the bar again
    // stops at 1.
    const int32_t value = 255 - int32_t(PixelAverage(colour));
    EditValue->SetText(std::to_string(value));
    followingEdit = true;
    TrackBar->SetPosition(value);
    followingEdit = false;
    UpdatePercentLabel();
}

}  // namespace tavu
