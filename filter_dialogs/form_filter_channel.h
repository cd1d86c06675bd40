// The channel filter: red, green and blue scaled by 0 to 300 percent, each with a reset button;
// every opening starts from 100 %.
#pragma once

#include "filter_dialogs/filter_dialog.h"

namespace platform {
class TBitBtn;
class TButton;
class TLabel;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormFilterChannel : public TFilterDialog {
public:
    TFormFilterChannel();

    platform::TLabel* LabelCaptionR;
    platform::TLabel* LabelCaptionG;
    platform::TLabel* LabelCaptionB;
    platform::TTrackBar* TrackBarR;
    platform::TTrackBar* TrackBarG;
    platform::TTrackBar* TrackBarB;
    platform::TLabel* LabelR;
    platform::TLabel* LabelG;
    platform::TLabel* LabelB;
    platform::TButton* ButtonR;
    platform::TButton* ButtonG;
    platform::TButton* ButtonB;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    void ResetControls();
    void UpdateLabels();

protected:
    bool Handles(uint8_t kind) const override { return kind == 2; }
    void Prepare(TMDIChild*) override { ResetControls(); }
    void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) override;
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;

private:
    void Changed();
};

extern TFormFilterChannel* FormFilterChannel;

}  // namespace tavu
