// The motion-blur dialog: a strength of 1 to 128 pixels and a direction dragged on a dial; its own
// 150 x 150 sample of the layer shows the blur as the controls change (dragged to look elsewhere),
// and the canvas previews once the controls have rested when "Preview" is ticked.
#pragma once

#include "filter_dialogs/filter_dialog.h"
#include "image/image_view.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TLabel;
class TPaintBox;
class TTimer;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormFilterMotion : public TFilterDialog {
public:
    TFormFilterMotion();

    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelDir;
    platform::TPaintBox* PaintBoxDir;
    platform::TLabel* LabelStrength;
    platform::TTrackBar* TrackBarStrength;
    platform::TLabel* LabelStrengthValue;
    platform::TCheckBox* CheckBoxPreview;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TTimer* Timer;

    CImageView sample;
    CImageView dial;
    // Where the layer's pixel (0, 0) falls in the sample.
    int32_t originX = 10;
    int32_t originY = 10;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    double angle = 0;
    double previewedAngle = 0;
    int32_t previewedStrength = 4;
    TPreviewPacer pacer;

    double GetLength() const;
    double GetAngle() const { return angle; }
    void CentreSample(TMDIChild* child);
    void DrawPaintBoxes(bool blur);
    void TimerTimer();

protected:
    bool Handles(uint8_t kind) const override { return kind == 1 || kind == 2; }
    void Prepare(TMDIChild* child) override { CentreSample(child); }
    void PreviewArea(TMDIChild* child, TFilterTarget* target) override;
    void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) override;
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
    TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) override;
    int64_t PreviewWork(const TFilterTarget& target, const TFilterGrid& grid) override;

private:
    void DialMouse(platform::TShiftState shift, int x, int y);
};

extern TFormFilterMotion* FormFilterMotion;

// The layer pixel the sample dialogs centre on: the middle of the selection's pixels less the
// layer's offset, else the middle of the layer's first present tile, else (0, 0).
void SampleCentre(TMDIChild* child, int32_t* x, int32_t* y);

}  // namespace tavu
