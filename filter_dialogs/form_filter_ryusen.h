// The speed-line dialog: parallel strokes across the canvas (or the selection's bounds) at an
// angle typed, chosen or dragged on an arrow, tapered or as bars, with two presets; on a 1-bit
// layer the result may go through a halftone screen.
#pragma once

#include "filter_dialogs/line_effect_dialog.h"
#include "image/image_view.h"

namespace platform {
class TComboBox;
class TPaintBox;
}  // namespace platform

namespace tavu {

struct TSpeedLineParam;

class TFormFilterRyusen : public TLineEffectDialog {
public:
    TFormFilterRyusen();

    platform::TLabel* LabelAngle;
    platform::TComboBox* ComboBoxRad;
    platform::TLabel* LabelDeg;
    platform::TCheckBox* CheckBoxNuki;
    platform::TCheckBox* CheckBoxHalftone;
    platform::TComboBox* ComboBoxType;
    platform::TPaintBox* PaintBox;
    CImageView paintImage;

    // The angle text in radians; a text that is not a whole number keeps the angle it last gave.
    double GetAngle() const;
    void ReadParams(TSpeedLineParam* param);
    void DrawPaintBox();
    void PaintBoxMouseMove(platform::TShiftState shift, int x, int y);
    void AngleChanged();

protected:
    void Draw(const TLineEffectParam& settings, const TLineEffectTarget& target, const NRECT& extent,
              double scale) override;
    void ResetOwnControls() override;
    bool HalftoneResult() const override;
    void PlaceEffect(CMangaEngine& doc) override;

private:
    void ReadOwn(TSpeedLineParam* param) const;

    // The last angle the text gave, in degrees (the text starts at 90); reading the text keeps it.
    mutable int32_t heldDegrees_ = 90;
};

extern TFormFilterRyusen* FormFilterRyusen;

}  // namespace tavu
