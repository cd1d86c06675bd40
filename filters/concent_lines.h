// Concentration lines: strokes radiating from the edge of the effect toward a focus, wide outside
// and pointed inside, leaving an open area around the focus. They start on the circle through the
// extent's farthest corner from the focus (squashed into an ellipse by `aspect`), so they cover the
// extent wherever the focus lies.
#pragma once

#include "filters/line_effect.h"

namespace tavu {

struct TConcentParam : TLineEffectParam {
    // -1 to 1: positive values flatten the circle of strokes vertically, negative horizontally.
    double aspect = 0.0;
};

// The generator: extent and focus in canvas pixels, scale applied to every stroke as it is drawn.
void DrawConcentLines(TConcentParam& param, const NRECT& extent, double scale, double cx, double cy);

// The entry points: each sets the record's target and ink and runs the generator.
void DrawConcentLines32(TConcentParam& param, CImageTile32* grid, const NRECT& extent, double scale, double cx,
                        double cy, uint32_t colour);
void DrawConcentLines8(TConcentParam& param, CImageTile8* grid, const NRECT& extent, double scale, double cx,
                       double cy, uint8_t value);
void DrawConcentLines1(TConcentParam& param, CImageTile1* grid, const NRECT& extent, double scale, double cx,
                       double cy, uint8_t value);

}  // namespace tavu
