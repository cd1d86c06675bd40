/*
 * Snaps a point by choosing a step for each axis from the shape mode and settings, then rounding
 * each coordinate to a multiple of it in integer thousandths. Centimetre steps are converted to
 * pixels at the given dpi. Where no step applies, the point keeps its whole-pixel rounding.
 */
#include "input/snap_grid.h"

#include <cmath>

#include "image/units.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"

namespace tavu {

namespace {

double RoundToPixel(double v) {
    return std::isfinite(v) ? std::floor(v + 0.5) : v;
}

}  // namespace

double SnapToStep(double value, double step) {
    // These limits keep the products with 1000 within int64_t and the divisor s at 1 or more.
    if (!std::isfinite(value) || std::fabs(value) > 1e12) return RoundToPixel(value);
    if (!std::isfinite(step) || step * 1000.0 < 1.0 || step > 1e9) return RoundToPixel(value);
    const int64_t v = int64_t(value * 1000.0);
    const int64_t s = int64_t(step * 1000.0);
    // Floor division, so a point left of or above the origin snaps to the grid as well.
    int64_t q = v / s;
    // C++ division truncates toward zero, so a negative remainder is shifted up: -7 with step 10
    // gives r = 3000, q = -1 and the result -10.
    int64_t r = v % s;
    if (r < 0) {
        r += s;
        --q;
    }
    int64_t n = q * s;
    if (r > s / 2) n += s;
    // Fractional multiples still end on a whole pixel: 3 with step 2.5 finds 2.5 and returns 3.
    return std::floor(double(n) / 1000.0 + 0.5);
}

void SnapPointToGrid(const CMangaAlign* align, const CMangaSystem* settings, int32_t dpi, double x, double y,
                     double* outX, double* outY) {
    if (!align || !settings) return;
    *outX = RoundToPixel(x);
    *outY = RoundToPixel(y);
    double stepX = 0, stepY = 0;
    switch (align->GetShapeMode()) {
        case 1:
            if (!settings->gridSnap) return;
            if (settings->gridUnit == 0) {
                stepX = settings->gridPixelX;
                stepY = settings->gridPixelY;
            } else {
                stepX = CmToPixel(settings->gridCmX, dpi);
                stepY = CmToPixel(settings->gridCmY, dpi);
            }
            break;
        case 2:
            stepX = stepY = CmToPixel(1.0, dpi);
            break;
        case 3:
            stepX = stepY = CmToPixel(0.1, dpi);
            break;
        default:
            return;
    }
    *outX = SnapToStep(x, stepX);
    *outY = SnapToStep(y, stepY);
}

}  // namespace tavu
