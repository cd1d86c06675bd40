// The concentration-line dialog: strokes from the edges of the canvas (or of the selection)
// toward a focus dragged on a thumbnail of the document, with aspect and length waves.
#pragma once

#include "filter_dialogs/line_effect_dialog.h"
#include "image/image32.h"
#include "image/image_view.h"

namespace platform {
class TPaintBox;
}  // namespace platform

namespace tavu {

struct TConcentParam;

class TFormFilterConcent : public TLineEffectDialog {
public:
    TFormFilterConcent();

    platform::TLabel* LabelAspect;
    platform::TTrackBar* TrackBarAspect;
    platform::TLabel* LabelAspectValue;
    platform::TPaintBox* PaintBox;

    // Focus in canvas pixels; the thumbnail's place in the paint box and its scale.
    double focusX = 0;
    double focusY = 0;
    int32_t thumbX = 0;
    int32_t thumbY = 0;
    double thumbScale = 1.0;
    CImageView paintImage;
    CImage32 thumbnail;

    void ReadParams(TConcentParam* param);
    void DrawPaintBox();
    void PaintBoxMouseMove(platform::TShiftState shift, int x, int y);

protected:
    void Draw(const TLineEffectParam& settings, const TLineEffectTarget& target, const NRECT& extent,
              double scale) override;
    void AppendState(std::vector<int32_t>* state) override;
    void ResetOwnControls() override;
    void PlaceEffect(CMangaEngine& doc) override;

private:
    // The fields of this effect alone.
    void ReadOwn(TConcentParam* param);
};

extern TFormFilterConcent* FormFilterConcent;

// The focus or centre of an effect: the middle of the selection's pixel bounds, or of the canvas.
void EffectCentre(CMangaEngine& doc, double* x, double* y);

}  // namespace tavu
