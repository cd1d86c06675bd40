/*
 * Adds the flash's own sliders and taper boxes to the shared line-effect controls and draws
 * strokes around a centre into whichever tile grid it is given. The base class drives it:
 * PlaceEffect sets the centre when the dialog is prepared, Draw serves both the preview and the
 * final coverage, and AppendState adds to the values whose change brings the delayed full preview.
 */
#include "filter_dialogs/form_filter_uni.h"

#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filter_dialogs/form_filter_concent.h"
#include "filters/uni_flash.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_timer.h"
#include "platform/forms_track_bar.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

using namespace platform;

TFormFilterUni* FormFilterUni = nullptr;

TFormFilterUni::TFormFilterUni() : TLineEffectDialog("TFormFilterUni", 470, 360, 8, 8) {
    FormFilterUni = this;
    TrackBarOffsetRandom = AddSliderRow("LabelOffsetRandom", "TrackBarOffsetRandom", "LabelOffsetRandomValue", 0, 100,
                                        0, &LabelOffsetRandom, &LabelOffsetRandomValue);
    // The boxes and the centre slider share this row, so its top is read before AddSliderRow moves
    // on; the slider is then shifted right of the boxes.
    const int32_t taperTop = NextRowTop();
    CheckBoxOutside = new TCheckBox(this, "CheckBoxOutside");
    CheckBoxOutside->SetBounds(8, taperTop + 4, 110, 17);
    CheckBoxOutside->SetChecked(true);
    CheckBoxInside = new TCheckBox(this, "CheckBoxInside");
    CheckBoxInside->SetBounds(120, taperTop + 4, 110, 17);
    CheckBoxInside->SetChecked(true);
    TrackBarCenter = AddSliderRow(nullptr, "TrackBarCenter", nullptr, 0, 100, 50, nullptr, nullptr);
    TrackBarCenter->SetBounds(236, taperTop, 200, 24);
    TrackBarCenter->SetHint(Utf8ToSjis(reinterpret_cast<const char*>(kUniCentreHint)));
    // AddWaveControls first adds two slider rows of 24 pixels, hence the 48 that puts the wave
    // count below them.
    AddWaveControls(8, NextRowTop() + 48);
    CheckBoxOutside->OnClick = [this](TObject*) { CheckBoxOutsideClick(); };
    CheckBoxInside->OnClick = [this](TObject*) { CheckBoxOutsideClick(); };
    ApplyFormTexts(this, kFormFilterUniTexts, kFormFilterUniTextCount);
    OnHide = [this](TObject*) { Timer->SetEnabled(false); };
}

void TFormFilterUni::ReadOwn(TUniFlashParam* p) {
    p->offsetJitter = TrackBarOffsetRandom->Position() * 0.01;
    p->taperOuter = CheckBoxOutside->Checked();
    p->taperInner = CheckBoxInside->Checked();
    p->taperCentre = TrackBarCenter->Position() * 0.01;
}

void TFormFilterUni::ReadParams(TUniFlashParam* p) {
    ReadCommon(p);
    ReadOwn(p);
}

// Serves both taper boxes. Their state is not part of AppendState, so the full preview is drawn
// here at once instead of by the timer.
void TFormFilterUni::CheckBoxOutsideClick() {
    if (updating) return;
    SaveState();
    UpdatePreview(false);
    // The centre slider is offered only while both ends taper.
    TrackBarCenter->SetEnabled(CheckBoxOutside->Checked() && CheckBoxInside->Checked());
}

void TFormFilterUni::Draw(const TLineEffectParam& settings, const TLineEffectTarget& t, const NRECT& extent,
                          double scale) {
    TUniFlashParam p;
    // Copies the shared part, including the mask, offsets and culling the caller set, before
    // ReadOwn fills in the flash's own fields.
    static_cast<TLineEffectParam&>(p) = settings;
    ReadOwn(&p);
    if (t.grid32) DrawUniFlash32(p, t.grid32, extent, scale, centreX, centreY, t.colour);
    else if (t.grid8) DrawUniFlash8(p, t.grid8, extent, scale, centreX, centreY, t.ink);
    else if (t.grid1) DrawUniFlash1(p, t.grid1, extent, scale, centreX, centreY, t.ink);
}

void TFormFilterUni::AppendState(std::vector<int32_t>* s) {
    s->push_back(TrackBarOffsetRandom->Position());
    s->push_back(TrackBarCenter->Position());
}

// Runs inside ButtonResetClick while updating is set, so these moves start no preview of their
// own.
void TFormFilterUni::ResetOwnControls() {
    TrackBarOffsetRandom->SetPosition(0);
    TrackBarCenter->SetPosition(50);
}

void TFormFilterUni::PlaceEffect(CMangaEngine& doc) { EffectCentre(doc, &centreX, &centreY); }

}  // namespace tavu
