// The noise dialog: an amount of 1 to 512 and, on 32-bit layers, colour or grey noise. A 150 x 150
// sample of the layer shows the noise (dragged to look elsewhere); the canvas shows the unchanged
// layer. Each showing takes a new seed from the clock, so every redraw of the sample and the apply
// draw the same pattern.
#pragma once

#include "filter_dialogs/filter_dialog.h"
#include "image/image_view.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TLabel;
class TPaintBox;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormFilterNoise : public TFilterDialog {
public:
    TFormFilterNoise();

    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelStrength;
    platform::TTrackBar* TrackBar;
    platform::TLabel* LabelValue;
    platform::TComboBox* ComboBox;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CImageView sample;
    // Where the layer's pixel (0, 0) falls in the sample.
    int32_t originX = 10;
    int32_t originY = 10;
    int32_t mouseX = 0;
    int32_t mouseY = 0;

    void PrepareSample(TMDIChild* child);
    void DrawPaintBox(bool noise);

protected:
    bool Handles(uint8_t kind) const override { return kind <= 2; }
    void Prepare(TMDIChild* child) override { PrepareSample(child); }
    void RunPreview(const TFilterTarget&, CMangaView&, uint8_t, double) override {}
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
    TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) override;
};

extern TFormFilterNoise* FormFilterNoise;

}  // namespace tavu
