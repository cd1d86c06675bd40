// Uni-flash: a ring of short strokes along the ellipse inscribed in the extent, each on a ray from
// the centre, usually pointed at both ends, with an empty centre and empty corners.
#pragma once

#include "filters/line_effect.h"

namespace tavu {

struct TUniFlashParam : TLineEffectParam {
    // Strokes pointed at their outer and at their inner end.
    bool taperOuter = true;
    bool taperInner = true;
    // For strokes pointed at both ends: where, as a fraction of the stroke from its outer end, it is
    // widest.
    double taperCentre = 0.5;
    // Random inward shift of a stroke, as a fraction of the radius.
    double offsetJitter = 0.0;
};

// The generator: extent and centre in canvas pixels.
void DrawUniFlash(TUniFlashParam& param, const NRECT& extent, double scale, double cx, double cy);

void DrawUniFlash32(TUniFlashParam& param, CImageTile32* grid, const NRECT& extent, double scale, double cx,
                    double cy, uint32_t colour);
void DrawUniFlash8(TUniFlashParam& param, CImageTile8* grid, const NRECT& extent, double scale, double cx, double cy,
                   uint8_t value);
void DrawUniFlash1(TUniFlashParam& param, CImageTile1* grid, const NRECT& extent, double scale, double cx, double cy,
                   uint8_t value);

}  // namespace tavu
