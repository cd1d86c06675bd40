/*
 * Each pass of the loop places one stroke at its angle, from an outer point on the ellipse to an
 * inner point nearer the focus, and hands it to DrawLineEffectStroke. Positions along the radius
 * are fractions: 1 is the ellipse, 0 the focus. The entry points put target and ink into the
 * record, which travels with every stroke.
 */
#include "filters/concent_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/random_unit.h"

namespace tavu {

void DrawConcentLines(TConcentParam& param, const NRECT& extentIn, double scale, double cx, double cy) {
    const NRECT extent = LineEffectExtent(param, extentIn);
    // Measured before the focus is moved, while it and the extent are both in canvas pixels.
    double R = FarthestCornerDistance(param, extent, cx, cy);
    MoveByLayerOffset(param, &cx, &cy);
    const double twoPi = 2 * std::numbers::pi;
    const double N = StrokeCount(param, twoPi * R);
    double sx = 1, sy = 1;
    if (param.aspect > 0) sy = 1 - param.aspect * 0.5;
    if (param.aspect < 0) sx = 1 + param.aspect * 0.5;
    // At aspect 1 the ellipse reaches 1.5 R across and 0.75 R down; the stroke count was already
    // taken from the unsquashed circle.
    R *= 1 + std::fabs(param.aspect) * 0.5;
    for (int64_t i = 0; i < N; ++i) {
        const double step = twoPi / N;
        const double theta = double(i) * step + RandomUnit() * step * param.spacingJitter;
        double outer = 1;
        // Length 0.8, jitter 0.5 and a draw of 0.5 give 1 - 0.75 x 0.8 = 0.4.
        double inner = 1 - (1 - RandomUnit() * param.lengthJitter) * param.length;
        if (inner > 1) inner = 1;
        if (param.waveCount != 0) {
            const double u = (theta - param.wavePhase * twoPi) * param.waveCount;
            // Takes off between 0 and twice the amplitude, so a positive amplitude moves inner
            // ends only toward the focus; the clamp below stops them there.
            inner = inner - std::sin(u) * param.waveAmplitude - param.waveAmplitude;
        }
        outer = std::clamp(outer, 0.0, 1.0);
        inner = std::clamp(inner, 0.0, 1.0);
        const double c = std::cos(theta), s = std::sin(theta);
        const double px = cx + c * R * outer * sx, py = cy + s * R * outer * sy;
        const double qx = cx + c * R * inner * sx, qy = cy + s * R * inner * sy;
        const double w = NextStrokeHalfWidth(param, scale);
        DrawLineEffectStroke(param, param.cullRect, scale, px, py, qx, qy, w, TStrokeOutline::Wedge, 0, i, N);
    }
}

void DrawConcentLines32(TConcentParam& param, CImageTile32* grid, const NRECT& extent, double scale, double cx,
                        double cy, uint32_t colour) {
    param.target32 = grid;
    param.colour = colour;
    DrawConcentLines(param, extent, scale, cx, cy);
}

void DrawConcentLines8(TConcentParam& param, CImageTile8* grid, const NRECT& extent, double scale, double cx,
                       double cy, uint8_t value) {
    param.target8 = grid;
    param.value8 = value;
    DrawConcentLines(param, extent, scale, cx, cy);
}

void DrawConcentLines1(TConcentParam& param, CImageTile1* grid, const NRECT& extent, double scale, double cx,
                       double cy, uint8_t value) {
    param.target1 = grid;
    param.value1 = value;
    DrawConcentLines(param, extent, scale, cx, cy);
}

}  // namespace tavu
