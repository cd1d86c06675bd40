#include "filters/radial_blur.h"

#include <algorithm>
#include <cmath>

#include "filters/blur_tile_walk.h"

namespace tavu {

namespace {

constexpr int32_t kTile = 128;
// Three tiles of margin reach 383 pixels: 766 half-pixel steps.
constexpr double kMaxSteps = 766;

struct TRadial {
    double diagonal = 0;
    double twiceStrength = 0;
    int32_t margin = 1;
    int32_t cx = 0;
    int32_t cy = 0;
};

TRadial RadialFor(double width, double height, double strength, int32_t cx, int32_t cy) {
    TRadial r;
    r.diagonal = std::sqrt(width * width + height * height);
    r.twiceStrength = std::isfinite(strength) && strength > 0 ? 2 * strength : 0;
    r.margin = strength >= 256 ? 3 : strength >= 128 ? 2 : 1;
    r.cx = cx;
    r.cy = cy;
    return r;
}

// Calls add(value) for each sample on the line through (x, y) from the centre that lies in a
// present tile.
template <class TGrid, class TAdd>
void RadialSamples(const TGrid& source, const TRadial& r, int32_t x, int32_t y, TAdd add) {
    const double vx = double(x) - r.cx, vy = double(y) - r.cy;
    const double d = std::sqrt(vx * vx + vy * vy);
    const double ratio = r.diagonal > 0 ? std::min(d / r.diagonal, 1.0) : 0;
    const int32_t n = int32_t(std::min(r.twiceStrength * ratio, kMaxSteps));
    const double ux = d > 0 ? vx / d : vx, uy = d > 0 ? vy / d : vy;
    // One step is half a pixel, in 16.16 fixed point.
    const int64_t dx = int64_t(ux * 65536 / 2), dy = int64_t(uy * 65536 / 2);
    for (int32_t m = -n; m <= n; ++m) {
        const int64_t sx = x + ((dx * m) >> 16), sy = y + ((dy * m) >> 16);
        if (uint64_t(sx) >= source.width || uint64_t(sy) >= source.height) continue;
        if (!source.GetTile(int32_t(sx) / kTile, int32_t(sy) / kTile)) continue;
        add(source.GetPixel(int32_t(sx), int32_t(sy)));
    }
}

}  // namespace

bool RadialBlurKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                        double strength, int32_t centreX, int32_t centreY) {
    const TRadial r = RadialFor(double(source.width), double(source.height), strength, centreX, centreY);
    WalkBlurTiles(target, source, r.margin, [&](int32_t x, int32_t y) {
        TAlphaAverage sum;
        RadialSamples(source, r, x, y, [&](uint32_t c) { sum.Add(c, 1); });
        uint32_t result = sum.Result();
        const uint8_t m = BlurMaskAt(target, x, y);
        if (m != 255) result = BlurMix32(result, source.GetPixel(x, y), m);
        destination->SetPixel(x, y, result);
    });
    return true;
}

bool RadialBlurKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                       double strength, int32_t centreX, int32_t centreY) {
    const TRadial r = RadialFor(double(source.width), double(source.height), strength, centreX, centreY);
    WalkBlurTiles(target, source, r.margin, [&](int32_t x, int32_t y) {
        int64_t k = 0, sum = 0;
        RadialSamples(source, r, x, y, [&](uint8_t v) {
            ++k;
            sum += v;
        });
        uint32_t result = k ? uint32_t(sum / k) : 0;
        const uint32_t m = BlurMaskAt(target, x, y);
        if (m != 255) result = (m * result + (255 - m) * source.GetPixel(x, y)) / 255;
        destination->SetPixel(x, y, uint8_t(result));
    });
    return true;
}

bool RadialBlurTiles32(const TFilterTarget& target, CImageTile32* image, double strength, int32_t centreX,
                       int32_t centreY) {
    CImageTile32 copy;
    if (!copy.Copy(*image)) return false;
    return RadialBlurKernel32(target, copy, image, strength, centreX, centreY);
}

bool RadialBlurTiles8(const TFilterTarget& target, CImageTile8* image, double strength, int32_t centreX,
                      int32_t centreY) {
    CImageTile8 copy;
    if (!copy.Copy(*image)) return false;
    return RadialBlurKernel8(target, copy, image, strength, centreX, centreY);
}

}  // namespace tavu
