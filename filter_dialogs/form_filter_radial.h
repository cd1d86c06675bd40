// The radial-blur dialog: a strength of 1 to 256 pixels and a centre dragged on a thumbnail of the
// whole layer (at most 150 x 150), which shows the blur with strength and centre scaled to it. The
// canvas shows the unchanged layer while the dialog is up.
#pragma once

#include "filter_dialogs/filter_dialog.h"
#include "image/image8.h"
#include "image/image_view.h"

namespace platform {
class TBitBtn;
class TLabel;
class TPaintBox;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormFilterRadial : public TFilterDialog {
public:
    TFormFilterRadial();

    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelStrength;
    platform::TTrackBar* TrackBarStrength;
    platform::TLabel* LabelStrengthValue;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CImageView image;
    CImage32 thumb32;
    CImage8 thumb8;
    // The blur's centre in layer pixels.
    int32_t centreX = 0;
    int32_t centreY = 0;
    // Where the thumbnail sits in the dialog image, and thumbnail width / layer width.
    int32_t thumbX = 0;
    int32_t thumbY = 0;
    double scale = 1.0;

    void PrepareThumbnail(TMDIChild* child);
    void DrawPaintBox();

protected:
    bool Handles(uint8_t kind) const override { return kind == 1 || kind == 2; }
    void Prepare(TMDIChild* child) override { PrepareThumbnail(child); }
    void RunPreview(const TFilterTarget&, CMangaView&, uint8_t, double) override {}
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
    TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) override;

private:
    void CentreMouse(platform::TShiftState shift, int x, int y);
};

extern TFormFilterRadial* FormFilterRadial;

}  // namespace tavu
