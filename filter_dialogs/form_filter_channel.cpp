/*
 * Builds a dialog with one percentage slider per colour channel and runs the channel filter with
 * the three positions. A slider move goes through Changed, which refreshes the captions and asks
 * for a new preview; RunPreview writes to the view's preview tiles and RunApply to the layer's own
 * tiles. ResetControls moves the sliders silently, so the OnShow handler brings captions and
 * preview up to date.
 */
#include "filter_dialogs/form_filter_channel.h"

#include "document/manga_layer.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/channel_filter.h"
#include "platform/forms_button.h"
#include "platform/forms_label.h"
#include "platform/forms_track_bar.h"
#include "view/manga_view.h"

namespace tavu {

using namespace platform;

TFormFilterChannel* FormFilterChannel = nullptr;

TFormFilterChannel::TFormFilterChannel()
    : TFilterDialog("TFormFilterChannel", "Filter (Channel)", TFilterPreviewMode::Canvas) {
    FormFilterChannel = this;
    SetClientSize(460, 150);
    // The arrays hold the addresses of the members, so one loop can fill the named pointers that
    // the other methods use.
    TLabel** captions[3] = {&LabelCaptionR, &LabelCaptionG, &LabelCaptionB};
    TTrackBar** bars[3] = {&TrackBarR, &TrackBarG, &TrackBarB};
    TLabel** values[3] = {&LabelR, &LabelG, &LabelB};
    TButton** resets[3] = {&ButtonR, &ButtonG, &ButtonB};
    const char* channel[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        const int y = 8 + i * 34;
        *captions[i] = new TLabel(this, std::string("LabelCaption") + channel[i]);
        (*captions[i])->SetBounds(8, y + 6, 12, 13);
        TTrackBar* bar = *bars[i] = new TTrackBar(this, std::string("TrackBar") + channel[i]);
        bar->SetBounds(24, y, 300, 28);
        bar->SetMin(0);
        bar->SetMax(300);
        bar->SetPosition(100);
        bar->SetFrequency(10);
        // Attached after the position is set, so nothing reaches UpdateLabels while later sliders
        // and labels are still missing.
        bar->OnChange = [this](TObject*) { Changed(); };
        *values[i] = new TLabel(this, std::string("Label") + channel[i]);
        (*values[i])->SetBounds(330, y + 6, 48, 13);
        TButton* reset = *resets[i] = new TButton(this, std::string("Button") + channel[i]);
        reset->SetBounds(384, y + 2, 64, 22);
        // bar is captured by value because the local pointer is gone once this turn of the loop
        // ends.
        reset->OnClick = [this, bar](TObject*) {
            bar->SetPosition(100);
            UpdateLabels();
            UpdatePreview();
        };
    }
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(292, 116, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(374, 116, 75, 25);
    okButton = BitBtnOk;
    ApplyFormTexts(this, kFormFilterChannelTexts, kFormFilterChannelTextCount);
    OnShow = [this](TObject*) {
        UpdateLabels();
        UpdatePreview();
    };
}

void TFormFilterChannel::Changed() {
    if (updating) return;
    UpdateLabels();
    UpdatePreview();
}

void TFormFilterChannel::ResetControls() {
    // The flag makes Changed return early; otherwise up to three previews could run, the first
    // ones mixing old and new positions.
    updating = true;
    TrackBarR->SetPosition(100);
    TrackBarG->SetPosition(100);
    TrackBarB->SetPosition(100);
    updating = false;
}

void TFormFilterChannel::UpdateLabels() {
    LabelR->SetCaption(std::to_string(TrackBarR->Position()) + " %");
    LabelG->SetCaption(std::to_string(TrackBarG->Position()) + " %");
    LabelB->SetCaption(std::to_string(TrackBarB->Position()) + " %");
}

void TFormFilterChannel::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t, double) {
    // The view scale is ignored because a percentage per pixel does not depend on the picture's
    // size.
    ChannelTiles32(target, &view.previewTiles32, TrackBarR->Position(), TrackBarG->Position(), TrackBarB->Position());
}

void TFormFilterChannel::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    ChannelTiles32(target, &layer.tiles32, TrackBarR->Position(), TrackBarG->Position(), TrackBarB->Position());
}

}  // namespace tavu
