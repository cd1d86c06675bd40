// The tone curve dialog: the curve editor of four curves (RGB, R, G, B), the channel to edit (32-bit
// layers only), previewed when a drag ends. Editing the RGB curve copies it into R, G and B.
#pragma once

#include "filter_dialogs/filter_dialog.h"
#include "filters/tone_curve.h"
#include "image/image_view.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TLabel;
class TStatusBar;
}  // namespace platform

namespace tavu {

class TFormFilterTonecurve : public TFilterDialog {
public:
    TFormFilterTonecurve();

    platform::TLabel* LabelEdit;
    platform::TComboBox* ComboBoxCh;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    CToneCurve curve;
    CImageView editorImage;
    // The hidden paint box's place.
    static constexpr int32_t kViewX = 4, kViewY = 4;
    bool leftHeld = false;

    void DrawCurve();
    void SyncMasterCurve();

    void FormMouseDown(platform::TMouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);

protected:
    bool Handles(uint8_t kind) const override { return kind == 1 || kind == 2; }
    void Prepare(TMDIChild* child) override;
    void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) override;
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
    TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) override;
};

extern TFormFilterTonecurve* FormFilterTonecurve;

}  // namespace tavu
