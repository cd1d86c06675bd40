// Speed lines: parallel strokes at one angle, their tails together along one side of the extent and
// their heads ragged, thick at the tail and pointed at the head (or bars of constant width). They
// run across the circle through the extent's corners, so they cover the extent at any angle.
#pragma once

#include "filters/line_effect.h"

namespace tavu {

struct TSpeedLineParam : TLineEffectParam {
    // Pointed at the head; false gives bars of constant width.
    bool taper = true;
    // Direction in radians, canvas coordinates (y down), from the x axis toward the y axis.
    double angle = 0.0;
};

void DrawSpeedLines(TSpeedLineParam& param, const NRECT& extent, double scale);

void DrawSpeedLines32(TSpeedLineParam& param, CImageTile32* grid, const NRECT& extent, double scale,
                      uint32_t colour);
void DrawSpeedLines8(TSpeedLineParam& param, CImageTile8* grid, const NRECT& extent, double scale, uint8_t value);
void DrawSpeedLines1(TSpeedLineParam& param, CImageTile1* grid, const NRECT& extent, double scale, uint8_t value);

}  // namespace tavu
