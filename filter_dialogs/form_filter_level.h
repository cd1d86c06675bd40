// Level correction: the input range and middle on one drawn slider, the output range on another,
// over the layer's histogram (combined or per RGB channel). The middle thumb sets the gamma; moving
// black or white keeps the middle centred, so only the middle changes the gamma.
#pragma once

#include <vector>

#include "filter_dialogs/filter_dialog.h"
#include "filters/level.h"
#include "image/image_view.h"
#include "widgets/multi_track_bar.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace platform

namespace tavu {

class TFormFilterLevel : public TFilterDialog {
public:
    TFormFilterLevel();

    platform::TLabel* LabelInput;
    platform::TLabel* LabelOutput;
    platform::TLabel* LabelGamma;
    platform::TLabel* LabelHistogram;
    platform::TComboBox* ComboBoxHist;
    platform::TEdit* EditLow;
    platform::TEdit* EditMid;
    platform::TEdit* EditHigh;
    platform::TEdit* EditLow2;
    platform::TEdit* EditHigh2;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CMultiTrackBar inputSlider;
    CMultiTrackBar outputSlider;
    CImageView histogramView;
    // Combined, red, green, blue.
    std::vector<uint32_t> histograms[4];
    // The places of the hidden paint boxes: input slider, output slider, histogram.
    static constexpr int32_t kSliderX = 52, kInputY = 108, kOutputY = 136, kHistY = 4;

    int32_t preset = -1;

    void ComputeHistograms(TMDIChild* child);
    void ResetControls();
    void UpdateTexts();
    double GetGamma() const;
    void KeepMiddleCentred();
    void DrawHistogramView();
    TLevelParams GetParams() const;

    void FormMouseDown(int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);

protected:
    bool Handles(uint8_t kind) const override { return kind == 1 || kind == 2; }
    void Prepare(TMDIChild* child) override;
    void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) override;
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
    TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) override;

private:
    void Follow();
};

extern TFormFilterLevel* FormFilterLevel;

// The level dialog's entry: preset -1 keeps the histogram choice, 0 shows the combined histogram,
// 1 the RGB histograms.
void ShowFilterLevelDialog(int32_t preset);

}  // namespace tavu
