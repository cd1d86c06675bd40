#include "filters/motion_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "filters/blur_tile_walk.h"
#include "filters/line_sums.h"
#include "filters/parallel_bands.h"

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

// The blur from source into destination, or with inPlace the image into itself (source and
// destination the same grid). False when memory for the work cannot be had; nothing is changed then.
template <class TGrid>
bool Blur(const TFilterTarget& target, const TGrid& source, TGrid* destination, double length, double angle,
          bool inPlace) {
    const TSteps s = StepsFor(length, angle);
    const TLinePlan plan = PlanLineSums(LineTaps(s.dx, s.dy, s.n), std::abs(s.dx) >= std::abs(s.dy));
    std::unique_ptr<CLineAverager> averager;
    try {
        averager = std::make_unique<CLineAverager>(plan, source, FilterThreadCount());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto make = [&](int32_t column, int32_t row, int32_t w, int32_t h, typename TGrid::Value* out) {
        if constexpr (TGrid::kIs32) averager->Tile(column, row, w, h, out, nullptr);
        else averager->Tile(column, row, w, h, nullptr, out);
    };
    if (inPlace) return BlurTilesInPlace(target, destination, s.margin, make);
    return BlurTilesInto(target, source, destination, s.margin, make);
}

}  // namespace

bool MotionBlurKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                        double length, double angle) {
    return Blur(target, source, destination, length, angle, false);
}

bool MotionBlurKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                       double length, double angle) {
    return Blur(target, source, destination, length, angle, false);
}

bool MotionBlurTiles32(const TFilterTarget& target, CImageTile32* image, double length, double angle) {
    return Blur(target, *image, image, length, angle, true);
}

bool MotionBlurTiles8(const TFilterTarget& target, CImageTile8* image, double length, double angle) {
    return Blur(target, *image, image, length, angle, true);
}

int64_t MotionBlurWorkBytes(const TFilterTarget& target, const TFilterGrid& grid, double length, double angle,
                            bool inPlace) {
    const TSteps s = StepsFor(length, angle);
    const TLinePlan plan = PlanLineSums(LineTaps(s.dx, s.dy, s.n), std::abs(s.dx) >= std::abs(s.dy));
    const int64_t slots = ((grid.width + 127) / 128) * ((grid.height + 127) / 128);
    return CLineAverager::Bytes(plan, grid.bits, slots, FilterThreadCount()) +
           BlurTileRowsBytes(target, grid, inPlace ? s.margin : 0);
}

}  // namespace tavu
