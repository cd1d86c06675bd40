// What the three comic line-effect dialogs share (concentration lines, uni-flash, speed lines): the
// six stroke sliders with their value labels, anti-aliasing, reset, the pacing of their previews
// and the drawing of the result. A preview draws into the view's preview copy at its mip level,
// only the strokes that can reach the visible canvas, and with one-pixel lines while a control
// moves once a full preview has proved slow (over 150 ms); the full preview follows once the
// controls have rested for 800 ms. The result is drawn as 8-bit coverage over the canvas and the
// foreground colour painted through it into the layer, which records the undo step. The random
// generator is reseeded with the dialog's seed before every drawing, so the result has exactly the
// strokes of the last preview.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "filter_dialogs/filter_dialog.h"
#include "filters/line_effect.h"
#include "image/image_tile.h"

namespace platform {
class TBitBtn;
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TStatusBar;
class TTimer;
class TTrackBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaEngine;

// Where one drawing goes: exactly one grid, with the ink of its depth.
struct TLineEffectTarget {
    CImageTile32* grid32 = nullptr;
    CImageTile8* grid8 = nullptr;
    CImageTile1* grid1 = nullptr;
    uint32_t colour = 0;
    uint8_t ink = 0;
};

class TLineEffectDialog : public TFilterDialog {
public:
    // Client size; the stroke sliders are laid out from (left, top) one row every 24 pixels.
    TLineEffectDialog(std::string className, int32_t width, int32_t height, int32_t left, int32_t top);

    platform::TLabel* LabelLength;
    platform::TTrackBar* TrackBarLen;
    platform::TLabel* LabelLenValue;
    platform::TLabel* LabelWidth;
    platform::TTrackBar* TrackBarWidth;
    platform::TLabel* LabelWidthValue;
    platform::TLabel* LabelDensity;
    platform::TTrackBar* TrackBarDensity;
    platform::TLabel* LabelDensityValue;
    platform::TLabel* LabelLineRandom;
    platform::TTrackBar* TrackBarLenRandom;
    platform::TLabel* LabelLenRandomValue;
    platform::TLabel* LabelDensityRandom;
    platform::TTrackBar* TrackBarDensityRandom;
    platform::TLabel* LabelDensityRandomValue;
    platform::TLabel* LabelWidthRandom;
    platform::TTrackBar* TrackBarWidthRandom;
    platform::TLabel* LabelWidthRandomValue;
    platform::TCheckBox* CheckBoxAADraw;
    platform::TButton* ButtonReset;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;
    platform::TTimer* Timer;
    // The length waves of the concentration lines and the uni-flash; null in the speed-line dialog.
    platform::TLabel* LabelWaveNum = nullptr;
    platform::TEdit* EditWaveNum = nullptr;
    platform::TUpDown* UpDownWaveNum = nullptr;
    platform::TLabel* LabelWavePower = nullptr;
    platform::TTrackBar* TrackBarWavePower = nullptr;
    platform::TLabel* LabelWavePowerValue = nullptr;
    platform::TLabel* LabelWavePhase = nullptr;
    platform::TTrackBar* TrackBarWavePhase = nullptr;
    platform::TLabel* LabelWavePhaseValue = nullptr;

    // The millisecond clock when the dialog was opened: every drawing of one opening is seeded with it.
    uint32_t seed = 0;
    uint32_t lastFullPreviewMs = 0;
    uint32_t lastChange = 0;
    bool mouseReleased = false;

    void Execute() override;
    void Apply() override;
    void UpdatePreview(bool fast);
    void UpdateLabels();
    void SaveState();
    bool ParamsChanged();
    void ButtonResetClick();
    void TimerTimer();
    // A slider moved: a fast preview unless the dialog moves it itself.
    void TrackBarLenChange();
    // The next row below the shared sliders, for a dialog's own controls.
    int32_t NextRowTop() const { return rowTop_; }

protected:
    bool Handles(uint8_t kind) const override { return kind <= 2; }
    void Prepare(TMDIChild* child) override;
    void RunPreview(const TFilterTarget&, CMangaView&, uint8_t, double) override {}
    void RunApply(const TFilterTarget&, CMangaLayer&) override {}
    int64_t PreviewWork(const TFilterTarget& target, const TFilterGrid& grid) override;

    // A slider row of this dialog's own (label and value label optional), wired to TrackBarLenChange.
    platform::TTrackBar* AddSliderRow(const char* label, const char* bar, const char* value, int32_t min, int32_t max,
                                      int32_t position, platform::TLabel** labelOut, platform::TLabel** valueOut);
    // The amplitude and phase rows at the next rows, the wave count at (left, top). The count alone
    // gives no preview: the timer picks its change up.
    void AddWaveControls(int32_t left, int32_t top);
    // The settings of the shared controls.
    void ReadCommon(TLineEffectParam* param) const;
    // The effect on one target; `settings` carries everything but the effect's own fields.
    virtual void Draw(const TLineEffectParam& settings, const TLineEffectTarget& target, const NRECT& extent,
                      double scale) = 0;
    // The positions that make up the saved state: the shared sliders and the dialog's own controls.
    virtual void AppendState(std::vector<int32_t>*) {}
    virtual void ResetOwnControls() {}
    // Where the effect is placed when the dialog opens (focus or centre).
    virtual void PlaceEffect(CMangaEngine&) {}
    // The 1-bit result goes through a halftone screen.
    virtual bool HalftoneResult() const { return false; }
    // The defaults the reset button restores, in the order of the six shared sliders.
    std::vector<int32_t> defaults_;

private:
    // What Apply holds on the layer of the document (document/effect_growth.h).
    TLayerEffect LineEffect(const CMangaEngine& doc, const CMangaLayer& layer, const CImageTile8& coverage);
    std::vector<int32_t> State();
    // The preview of a selection: the strokes painted through it into the target, as Apply paints
    // them into the layer; `selection` is the selection's mask at the preview's level.
    void DrawPreviewInSelection(TLineEffectParam settings, const TLineEffectTarget& target, CMangaView& view,
                                CImageTile8& selection, const NRECT& extent, bool protectAlpha);
    std::vector<int32_t> saved_;
    // Every slider with a value label but the width, whose label shows pixels and millimetres.
    std::vector<std::pair<platform::TLabel*, platform::TTrackBar*>> valueLabels_;
    int32_t rowTop_ = 0;
    int32_t rowLeft_ = 0;
};

// "16.50 px / 0.70 mm": the full stroke width of a width-slider position at a resolution.
std::string StrokeWidthText(int32_t position, int32_t dpi);

}  // namespace tavu
