// The uni-flash dialog: a ring of strokes along the ellipse inscribed in the canvas (or in the
// selection's bounds), each pointed at its outer end, its inner end or both.
#pragma once

#include "filter_dialogs/line_effect_dialog.h"

namespace platform {
class TEdit;
class TUpDown;
}  // namespace platform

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
    platform::TLabel* LabelWaveNum;
    platform::TEdit* EditWaveNum;
    platform::TUpDown* UpDownWaveNum;
    platform::TLabel* LabelWavePower;
    platform::TTrackBar* TrackBarWavePower;
    platform::TLabel* LabelWavePowerValue;
    platform::TLabel* LabelWavePhase;
    platform::TTrackBar* TrackBarWavePhase;
    platform::TLabel* LabelWavePhaseValue;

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
    void OnTimerTick() override;
    void PlaceEffect(CMangaEngine& doc) override;

private:
    void ReadOwn(TUniFlashParam* param);
};

extern TFormFilterUni* FormFilterUni;

}  // namespace tavu
