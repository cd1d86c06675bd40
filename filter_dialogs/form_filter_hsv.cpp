/*
 * Turns the hue and scales saturation and value by three sliders, showing the result live. Slider
 * moves pass through Changed to the captions and the preview, unless the updating flag is set.
 * RunPreview and RunApply share Run and differ in the tile grid they give it, so preview and final
 * result use the same numbers. ResetControls moves the sliders without a refresh and leaves that
 * to OnShow.
 */
#include "filter_dialogs/form_filter_hsv.h"

#include "document/manga_layer.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/hsv_tiles32.h"
#include "platform/forms_button.h"
#include "platform/forms_label.h"
#include "platform/forms_track_bar.h"
#include "view/manga_view.h"

namespace tavu {

using namespace platform;

TFormFilterHSV* FormFilterHSV = nullptr;

TFormFilterHSV::TFormFilterHSV() : TFilterDialog("TFormFilterHSV", "Filter (HSV)", TFilterPreviewMode::Canvas) {
    FormFilterHSV = this;
    // Held until the end of the constructor, because Changed would reach for sliders and labels
    // that do not exist yet.
    updating = true;
    SetClientSize(306, 162);
    TLabel** names[3] = {&LabelHue, &LabelSaturation, &LabelValue};
    const char* nameOf[3] = {"LabelHue", "LabelSaturation", "LabelValue"};
    TTrackBar** bars[3] = {&TrackBarH, &TrackBarS, &TrackBarV};
    const char* barOf[3] = {"TrackBarH", "TrackBarS", "TrackBarV"};
    TLabel** values[3] = {&Label1, &Label2, &Label3};
    // Minimum, maximum and starting position for hue, saturation and value. The latter two have a
    // minimum of 1, so their factor does not fall to zero.
    const int ranges[3][3] = {{0, 360, 0}, {1, 200, 100}, {1, 200, 100}};
    for (int i = 0; i < 3; ++i) {
        const int y = 8 + i * 40;
        *names[i] = new TLabel(this, nameOf[i]);
        (*names[i])->SetBounds(8, y + 6, 40, 13);
        TTrackBar* bar = *bars[i] = new TTrackBar(this, barOf[i]);
        // The sliders start clear of the longest name in either language.
        bar->SetBounds(76, y, 170, 30);
        bar->SetMin(ranges[i][0]);
        bar->SetMax(ranges[i][1]);
        bar->SetPosition(ranges[i][2]);
        bar->SetFrequency(10);
        bar->OnChange = [this](TObject*) { Changed(); };
        *values[i] = new TLabel(this, "Label" + std::to_string(i + 1));
        (*values[i])->SetBounds(250, y + 6, 50, 13);
    }
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(140, 130, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(222, 130, 75, 25);
    okButton = BitBtnOk;
    ApplyFormTexts(this, kFormFilterHSVTexts, kFormFilterHSVTextCount);
    UpdateLabels();
    OnShow = [this](TObject*) {
        UpdateLabels();
        UpdatePreview();
    };
    updating = false;
}

void TFormFilterHSV::Changed() {
    if (updating) return;
    UpdateLabels();
    UpdatePreview();
}

void TFormFilterHSV::ResetControls() {
    // Without the flag, a changed slider could start a preview from a half-reset set of values.
    updating = true;
    TrackBarH->SetPosition(0);
    TrackBarS->SetPosition(100);
    TrackBarV->SetPosition(100);
    updating = false;
}

void TFormFilterHSV::UpdateLabels() {
    Label1->SetCaption(std::to_string(TrackBarH->Position()));
    Label2->SetCaption(std::to_string(TrackBarS->Position()) + " %");
    Label3->SetCaption(std::to_string(TrackBarV->Position()) + " %");
}

void TFormFilterHSV::Run(const TFilterTarget& target, CImageTile32* grid) {
    // Hue goes over as the plain position, while the percentages become factors: 150 turns into
    // 1.5.
    HsvTiles32(target, grid, TrackBarH->Position(), TrackBarS->Position() * 0.01, TrackBarV->Position() * 0.01);
}

void TFormFilterHSV::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t, double) {
    Run(target, &view.previewTiles32);
}

void TFormFilterHSV::RunApply(const TFilterTarget& target, CMangaLayer& layer) { Run(target, &layer.tiles32); }

}  // namespace tavu
