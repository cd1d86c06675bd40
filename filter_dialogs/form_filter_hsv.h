// The HSV filter: the hue turned by 0 to 360 degrees, saturation and value scaled by 1 to 200
// percent; every opening starts from 0, 100 and 100.
#pragma once

#include "filter_dialogs/filter_dialog.h"

namespace platform {
class TBitBtn;
class TLabel;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormFilterHSV : public TFilterDialog {
public:
    TFormFilterHSV();

    platform::TLabel* LabelHue;
    platform::TLabel* LabelSaturation;
    platform::TLabel* LabelValue;
    platform::TTrackBar* TrackBarH;
    platform::TTrackBar* TrackBarS;
    platform::TTrackBar* TrackBarV;
    platform::TLabel* Label1;
    platform::TLabel* Label2;
    platform::TLabel* Label3;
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
    void Run(const TFilterTarget& target, CImageTile32* grid);
};

extern TFormFilterHSV* FormFilterHSV;

}  // namespace tavu
