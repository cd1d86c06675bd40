#include "filters/thin_lines.h"

#include <cmath>
#include <utility>

#include "image/blit_clip.h"
#include "image/line_ramp_walk.h"
#include "image/plot_tile_pixel.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

// The major-axis clip leaves the minor axis as it was, so a line aimed at a point far beyond the
// grid can keep a minor end beyond the 32-bit range. Such a line is cut to a band a little wider
// than the grid on its minor axis first; lines whose ends fit are left exactly as they are.
constexpr double kFarAway = double(1 << 24);

void CutFarMinor(double* a0, double* b0, double* a1, double* b1, double size) {
    auto far = [size](double b) { return b < -kFarAway || b > size + kFarAway; };
    if (!far(*b0) && !far(*b1)) return;
    const double lo = -2.0, hi = size + 2.0;
    auto cut = [&](double* a, double* b, double aOther, double bOther) {
        const double edge = *b < lo ? lo : hi;
        const double t = (edge - bOther) / (*b - bOther);
        *a = aOther + (*a - aOther) * t;
        *b = edge;
    };
    if ((*b0 < lo && *b1 < lo) || (*b0 > hi && *b1 > hi)) {
        // Wholly beyond the band: nothing of it can be seen.
        *b0 = *b1 = *b0 < lo ? lo : hi;
        return;
    }
    if (*b0 < lo || *b0 > hi) cut(a0, b0, *a1, *b1);
    if (*b1 < lo || *b1 > hi) cut(a1, b1, *a0, *b0);
}

// Clips and walks the segment; plot(x, y, opacity) gets grid coordinates (y or x may lie outside).
template <class TPlot>
bool WalkAntiAliased(int32_t width, int32_t height, double x0, double y0, double x1, double y1, uint8_t opacity,
                     TPlot plot) {
    bool swapped = false, xMajor = false;
    if (!ClipLineToRect(&x0, &y0, &x1, &y1, NRECT(0, 0, width, height), &swapped, &xMajor)) return false;
    if (xMajor) CutFarMinor(&x0, &y0, &x1, &y1, height);
    else CutFarMinor(&y0, &x0, &y1, &x1, width);
    // Both ends carry the same opacity, so the exchange of the ends changes nothing more.
    const int32_t X0 = TruncToInt32(x0), Y0 = TruncToInt32(y0), X1 = TruncToInt32(x1), Y1 = TruncToInt32(y1);
    if (xMajor)
        RampAlongMajor(X0, Y0, X1, Y1, opacity, opacity, [&](int32_t x, int64_t y, uint8_t a) { plot(int64_t(x), y, a); });
    else
        RampAlongMajor(Y0, X0, Y1, X1, opacity, opacity, [&](int32_t y, int64_t x, uint8_t a) { plot(x, int64_t(y), a); });
    return true;
}

bool Inside32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

bool DrawThinLine32(CImageTile32* grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                    uint8_t opacity) {
    if (!grid) return false;
    return WalkAntiAliased(int32_t(grid->width), int32_t(grid->height), x0, y0, x1, y1, opacity,
                           [&](int64_t x, int64_t y, uint8_t a) {
                               if (Inside32(x) && Inside32(y))
                                   PlotTilePixelOnTransparent32(grid, int32_t(x), int32_t(y), colour, a);
                           });
}

bool DrawThinLine8(CImageTile8* grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t value,
                   uint8_t opacity) {
    if (!grid) return false;
    return WalkAntiAliased(int32_t(grid->width), int32_t(grid->height), x0, y0, x1, y1, opacity,
                           [&](int64_t x, int64_t y, uint8_t a) {
                               if (Inside32(x) && Inside32(y)) PlotTilePixelNormal8(grid, int32_t(x), int32_t(y), value, a);
                           });
}

bool DrawThinLine1(CImageTile1* grid, double x0, double y0, double x1, double y1, uint8_t value, uint8_t opacity) {
    if (!grid) return false;
    const double W = grid->width, H = grid->height;
    bool swapped = false, xMajor = false;
    if (!ClipLineToRect(&x0, &y0, &x1, &y1, NRECT(0, 0, int32_t(W), int32_t(H)), &swapped, &xMajor)) return false;
    if (!xMajor) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    // From here a is the major axis and b the minor one.
    CutFarMinor(&x0, &y0, &x1, &y1, xMajor ? H : W);
    const double slope = x1 == x0 ? 0.0 : (y1 - y0) / (x1 - x0);
    int64_t a = TruncToInt32(x0);
    double b = y0;
    const int64_t n = TruncToInt32(std::fabs(x0 - x1) + 1.0);
    for (int64_t k = 0; k < n; ++k, ++a, b += slope) {
        const int32_t minor = TruncToInt32(b + 0.5);
        if (xMajor) grid->BlendPixel(int32_t(a), minor, value, opacity);
        else grid->BlendPixel(minor, int32_t(a), value, opacity);
    }
    return true;
}

}  // namespace tavu
