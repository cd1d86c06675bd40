// The Gaussian blur dialog: strength 0 to 100 (sigma = (position + 1) x 0.2), previewed once the
// track bar has rested for half a second; every opening starts from position 2.
#pragma once

#include "filter_dialogs/filter_dialog.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TLabel;
class TTimer;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormFilterGauss : public TFilterDialog {
public:
    TFormFilterGauss();

    platform::TLabel* LabelStrength;
    platform::TTrackBar* TrackBarValue;
    platform::TLabel* LabelPixel;
    platform::TCheckBox* CheckBoxPreview;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TTimer* TimerUpdate;

    double GetSigma() const;
    void TimerUpdateTimer(platform::TObject* sender);

    TPreviewPacer pacer;
    int32_t previewedPosition = 2;

protected:
    bool Handles(uint8_t kind) const override { return kind == 1 || kind == 2; }
    void PreviewArea(TMDIChild* child, TFilterTarget* target) override;
    void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) override;
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
    TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) override;
    int64_t PreviewWork(const TFilterTarget& target, const TFilterGrid& grid) override;
};

extern TFormFilterGauss* FormFilterGauss;

// The selection-limited preview area of the blur and mosaic dialogs.
void SelectionPreviewArea(TMDIChild* child, TFilterTarget* target);

}  // namespace tavu
