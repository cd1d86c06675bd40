/*
 * Places strokes at equal angular steps round an ellipse, varies each one at random in angle,
 * length and depth, and passes its two end points to the shared stroke drawing. Distances along a
 * ray are fractions, 0 at the centre and 1 on the ellipse, until they are scaled by the half width
 * and half height. The entry points for each pixel depth store their grid and ink in param, which
 * the generator then hands on, so these settings stay in param after the call.
 */
#include "filters/uni_flash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/random_unit.h"

namespace tavu {

namespace {

TStrokeOutline OutlineOf(const TUniFlashParam& p) {
    // The double taper is tested first, since either single test would also match it.
    if (p.taperOuter && p.taperInner) return TStrokeOutline::Diamond;
    if (p.taperOuter) return TStrokeOutline::WedgeReverse;
    if (p.taperInner) return TStrokeOutline::Wedge;
    return TStrokeOutline::Bar;
}

}  // namespace

void DrawUniFlash(TUniFlashParam& param, const NRECT& extentIn, double scale, double cx, double cy) {
    const NRECT extent = LineEffectExtent(param, extentIn);
    const int32_t a = extent.width / 2, b = extent.height / 2;
    const double R = a == 0 && b == 0 ? 0.0 : std::sqrt(double(a) * a + double(b) * b);
    MoveByLayerOffset(param, &cx, &cy);
    const double twoPi = 2 * std::numbers::pi;
    const double N = StrokeCount(param, twoPi * R);
    const TStrokeOutline outline = OutlineOf(param);
    // With a count of zero the body never runs, so the division by N inside it is never by zero.
    for (int64_t i = 0; i < N; ++i) {
        const double step = twoPi / N;
        const double theta = double(i) * step + RandomUnit() * step * param.spacingJitter;
        const double len = (1 - RandomUnit() * param.lengthJitter) * param.length;
        // A shortened stroke sits in the middle of the band a full one would fill, then moves inward.
        const double off = param.offsetJitter * RandomUnit() + (param.length - len) * 0.5;
        // With length 0.4, a drawn len of 0.2 and no offset jitter, off is 0.1 and the stroke
        // spans 0.9 to 0.7, centred in the full band of 1.0 to 0.6.
        double outer = 1 - off;
        double inner = 1 - len - off;
        if (param.waveCount != 0) {
            const double u = (theta - param.wavePhase * twoPi) * param.waveCount;
            // Adding the amplitude keeps the shift between 0 and twice a positive amplitude, so
            // the wave only pulls strokes inward.
            const double shift = std::sin(u) * param.waveAmplitude + param.waveAmplitude;
            outer -= shift;
            inner -= shift;
        }
        // Without the lower bound, a stroke pushed past the centre would come out on the opposite
        // side.
        outer = std::clamp(outer, 0.0, 1.0);
        inner = std::clamp(inner, 0.0, 1.0);
        const double c = std::cos(theta), s = std::sin(theta);
        const double px = cx + c * a * outer, py = cy + s * b * outer;
        const double qx = cx + c * a * inner, qy = cy + s * b * inner;
        const double w = NextStrokeHalfWidth(param, scale);
        DrawLineEffectStroke(param, param.cullRect, scale, px, py, qx, qy, w, outline, param.taperCentre, i, N);
    }
}

void DrawUniFlash32(TUniFlashParam& param, CImageTile32* grid, const NRECT& extent, double scale, double cx,
                    double cy, uint32_t colour) {
    param.target32 = grid;
    param.colour = colour;
    DrawUniFlash(param, extent, scale, cx, cy);
}

void DrawUniFlash8(TUniFlashParam& param, CImageTile8* grid, const NRECT& extent, double scale, double cx, double cy,
                   uint8_t value) {
    param.target8 = grid;
    param.value8 = value;
    DrawUniFlash(param, extent, scale, cx, cy);
}

void DrawUniFlash1(TUniFlashParam& param, CImageTile1* grid, const NRECT& extent, double scale, double cx, double cy,
                   uint8_t value) {
    param.target1 = grid;
    param.value1 = value;
    DrawUniFlash(param, extent, scale, cx, cy);
}

}  // namespace tavu
