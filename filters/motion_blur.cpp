#include "filters/motion_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blur_tile_walk.h"

namespace tavu {

namespace {

constexpr int32_t kTile = 128;

// One whole-pixel offset of the line and how many of its half-pixel samples fall on it (steps
// that floor to the same pixel are taken together: the averages are the same).
struct TTap {
    int32_t ox;
    int32_t oy;
    int32_t count;
};

struct TSteps {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t n = 0;
    int32_t margin = 1;
    std::vector<TTap> taps;
};

TSteps StepsFor(double length, double angle) {
    TSteps s;
    // One step is half a pixel, in 16.16 fixed point.
    s.dx = int32_t(std::cos(angle) * 65536 / 2);
    s.dy = int32_t(std::sin(angle) * 65536 / 2);
    const double n = 2 * length;
    // The dialog offers at most 128 pixels; anything beyond the reach of three tiles is cut there.
    s.n = std::isfinite(n) && n > 0 ? int32_t(std::min(n, 383.0)) : 0;
    s.margin = s.n >= 256 ? 3 : s.n >= 128 ? 2 : 1;
    for (int32_t m = -s.n; m <= s.n; ++m) {
        const int32_t ox = int32_t((int64_t(s.dx) * m) >> 16), oy = int32_t((int64_t(s.dy) * m) >> 16);
        if (!s.taps.empty() && s.taps.back().ox == ox && s.taps.back().oy == oy) ++s.taps.back().count;
        else s.taps.push_back({ox, oy, 1});
    }
    return s;
}

// Calls add(value, count) for each sample of the line through (x, y) that lies in a present tile.
template <class TGrid, class TAdd>
void Samples(const TGrid& source, const TSteps& s, int32_t x, int32_t y, TAdd add) {
    for (const TTap& t : s.taps) {
        const int64_t sx = int64_t(x) + t.ox, sy = int64_t(y) + t.oy;
        if (uint64_t(sx) >= source.width || uint64_t(sy) >= source.height) continue;
        if (!source.GetTile(int32_t(sx) / kTile, int32_t(sy) / kTile)) continue;
        add(source.GetPixel(int32_t(sx), int32_t(sy)), t.count);
    }
}

}  // namespace

bool MotionBlurKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                        double length, double angle) {
    const TSteps s = StepsFor(length, angle);
    WalkBlurTiles(target, source, s.margin, [&](int32_t x, int32_t y) {
        TAlphaAverage sum;
        Samples(source, s, x, y, [&](uint32_t c, int32_t count) { sum.Add(c, count); });
        uint32_t result = sum.Result();
        const uint8_t m = BlurMaskAt(target, x, y);
        if (m != 255) result = BlurMix32(result, source.GetPixel(x, y), m);
        destination->SetPixel(x, y, result);
    });
    return true;
}

bool MotionBlurKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                       double length, double angle) {
    const TSteps s = StepsFor(length, angle);
    WalkBlurTiles(target, source, s.margin, [&](int32_t x, int32_t y) {
        int64_t k = 0, sum = 0;
        Samples(source, s, x, y, [&](uint8_t v, int32_t count) {
            k += count;
            sum += int64_t(v) * count;
        });
        uint32_t result = k ? uint32_t(sum / k) : 0;
        const uint32_t m = BlurMaskAt(target, x, y);
        if (m != 255) result = (m * result + (255 - m) * source.GetPixel(x, y)) / 255;
        destination->SetPixel(x, y, uint8_t(result));
    });
    return true;
}

bool MotionBlurTiles32(const TFilterTarget& target, CImageTile32* image, double length, double angle) {
    CImageTile32 copy;
    if (!copy.Copy(*image)) return false;
    return MotionBlurKernel32(target, copy, image, length, angle);
}

bool MotionBlurTiles8(const TFilterTarget& target, CImageTile8* image, double length, double angle) {
    CImageTile8 copy;
    if (!copy.Copy(*image)) return false;
    return MotionBlurKernel8(target, copy, image, length, angle);
}

}  // namespace tavu
