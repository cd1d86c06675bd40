/*
 * Strokes are laid out in a square frame centred on the extent, with half side R, the farthest
 * corner distance. Both ends of a stroke are then rotated by the angle and moved to the centre.
 * The entry points for 32, 8 and 1 bits put the grid and its colour or value into param first,
 * since the stroke drawing receives them no other way.
 */
#include "filters/speed_lines.h"

#include <cmath>

#include "image/random_unit.h"
#include "image/safe_math.h"

namespace tavu {

void DrawSpeedLines(TSpeedLineParam& param, const NRECT& extentIn, double scale) {
    const NRECT extent = LineEffectExtent(param, extentIn);
    double cx = extent.x + extent.width / 2, cy = extent.y + extent.height / 2;
    // R is taken before the layer offset moves the centre, while centre and extent still share
    // coordinates.
    const double R = FarthestCornerDistance(param, extent, cx, cy);
    const double D = 2 * R;
    MoveByLayerOffset(param, &cx, &cy);
    const double N = StrokeCount(param, D);
    if (N <= 0) return;
    const double step = D / N;
    // A stroke culled by its ends alone could still reach in with its width: the strokes lie one
    // step apart, so the rectangle is grown by two steps.
    NRECT cull = param.cullRect;
    const int32_t grow = TruncToInt32(2 * step);
    cull.Inflate(grow, grow);
    const double ca = std::cos(param.angle), sa = std::sin(param.angle);
    const bool taper = param.taper;
    for (int64_t i = 0; i < N; ++i) {
        // With R = 500 and N = 100 the strokes start from y = -500, -490 and so on; a length of
        // 0.5 without jitter ends at -500 + 1000 x 0.5 = 0. RandomUnit is called even for a jitter
        // of 0, so switching one jitter off leaves the other's draws unchanged.
        const double len = (1 - RandomUnit() * param.lengthJitter) * param.length;
        const double y = double(i) * step - R + RandomUnit() * param.spacingJitter * step * 2;
        const double x0 = -R, x1 = -R + D * len;
        const double px = x0 * ca - y * sa + cx, py = x0 * sa + y * ca + cy;
        const double qx = x1 * ca - y * sa + cx, qy = x1 * sa + y * ca + cy;
        const double w = NextStrokeHalfWidth(param, scale);
        DrawLineEffectStroke(param, cull, scale, px, py, qx, qy, w, taper ? TStrokeOutline::Wedge : TStrokeOutline::Bar,
                             0, i, N);
    }
}

void DrawSpeedLines32(TSpeedLineParam& param, CImageTile32* grid, const NRECT& extent, double scale,
                      uint32_t colour) {
    param.target32 = grid;
    param.colour = colour;
    DrawSpeedLines(param, extent, scale);
}

void DrawSpeedLines8(TSpeedLineParam& param, CImageTile8* grid, const NRECT& extent, double scale, uint8_t value) {
    param.target8 = grid;
    param.value8 = value;
    DrawSpeedLines(param, extent, scale);
}

void DrawSpeedLines1(TSpeedLineParam& param, CImageTile1* grid, const NRECT& extent, double scale, uint8_t value) {
    param.target1 = grid;
    param.value1 = value;
    DrawSpeedLines(param, extent, scale);
}

}  // namespace tavu
