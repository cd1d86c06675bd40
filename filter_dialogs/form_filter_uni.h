// The uni-flash dialog: a ring of strokes along the ellipse inscribed in the canvas (or in the
// selection's bounds), each pointed at its outer end, its inner end or both.
#pragma once

#include "filter_dialogs/line_effect_dialog.h"

namespace tavu {

struct TUniFlashParam;

class TFormFilterUni : public TLineEffectDialog {
public:
    TFormFilterUni();

    platform::TLabel* LabelOffsetRandom;
    platform::TTrackBar* TrackBarOffsetRandom;
    platform::TLabel* LabelOffsetRandomValue;
    platform::TCheckBox* CheckBoxOutside;
    platform::TCheckBox* CheckBoxInside;
    platform::TTrackBar* TrackBarCenter;

    // The ellipse's centre in canvas pixels.
    double centreX = 0;
    double centreY = 0;

    void ReadParams(TUniFlashParam* param);
    void CheckBoxOutsideClick();

protected:
    void Draw(const TLineEffectParam& settings, const TLineEffectTarget& target, const NRECT& extent,
              double scale) override;
    void AppendState(std::vector<int32_t>* state) override;
    void ResetOwnControls() override;
    void PlaceEffect(CMangaEngine& doc) override;

private:
    void ReadOwn(TUniFlashParam* param);
};

extern TFormFilterUni* FormFilterUni;

}  // namespace tavu
