#include "filters/motion_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/blur_tile_walk.h"
#include "filters/line_sums.h"

namespace tavu {

namespace {

struct TSteps {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t n = 0;
    int32_t margin = 1;
};

TSteps StepsFor(double length, double angle) {
    TSteps s;
    // One step is half a pixel, in 16.16 fixed point; an angle that is no number has no direction.
    const double a = std::isfinite(angle) ? angle : 0;
    s.dx = int32_t(std::cos(a) * 65536 / 2);
    s.dy = int32_t(std::sin(a) * 65536 / 2);
    const double n = 2 * length;
    // The dialog offers at most 128 pixels; anything beyond the reach of three tiles is cut there.
    s.n = std::isfinite(n) && n > 0 ? int32_t(std::min(n, 383.0)) : 0;
    s.margin = s.n >= 256 ? 3 : s.n >= 128 ? 2 : 1;
    return s;
}

TLinePlan PlanFor(const TSteps& s) {
    return PlanLineSums(LineTaps(s.dx, s.dy, s.n), std::abs(s.dx) >= std::abs(s.dy));
}

}  // namespace

bool MotionBlurKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                        double length, double angle) {
    const TSteps s = StepsFor(length, angle);
    const TLinePlan plan = PlanFor(s);
    const CLineAverager averager(plan, source);
    BlurTilesInto(target, source, destination, s.margin,
                  [&](int32_t column, int32_t row, int32_t w, int32_t h, uint32_t* out) {
                      averager.Tile(column, row, w, h, out, nullptr);
                  });
    return true;
}

bool MotionBlurKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                       double length, double angle) {
    const TSteps s = StepsFor(length, angle);
    const TLinePlan plan = PlanFor(s);
    const CLineAverager averager(plan, source);
    BlurTilesInto(target, source, destination, s.margin,
                  [&](int32_t column, int32_t row, int32_t w, int32_t h, uint8_t* out) {
                      averager.Tile(column, row, w, h, nullptr, out);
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
