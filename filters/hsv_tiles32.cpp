/*
 * Turns the angle and factors into integer steps once, then applies them to each pixel's colour
 * during a tile walk. A pixel goes to integer HSV, is shifted and limited there, and comes back as
 * RGB.
 */
#include "filters/hsv_tiles32.h"

#include <algorithm>
#include <cmath>

#include "filters/tile_walk.h"
#include "image/color_model.h"

namespace tavu {

namespace {

// NaN becomes 0, and the clamp comes before the cast because converting an out-of-range value to
// int32_t is undefined.
int32_t TruncSaturated(long double v) {
    if (!(v == v)) return 0;
    return int32_t(std::clamp<long double>(v, -2147483647.0L, 2147483647.0L));
}

// Apply is const but updates the cache, hence the mutable fields; two threads must not share one
// instance.
struct THsvOp : TPixelOp32Base {
    THsvShift shift;
    // Flat areas repeat one colour: the last answer is kept per walk item.
    mutable uint32_t lastIn = 0;
    mutable uint32_t lastOut = 0;
    mutable bool hasLast = false;
    uint32_t Apply(uint32_t c) const {
        const uint32_t rgb = c & 0x00FFFFFFu;
        // Alpha is masked off before the comparison, so pixels that differ only in alpha share an
        // answer. hasLast keeps the initial zeros from answering for a first black pixel.
        if (hasLast && rgb == lastIn) return lastOut;
        lastIn = rgb;
        lastOut = HsvShiftPixel(rgb, shift);
        hasLast = true;
        return lastOut;
    }
};

}  // namespace

THsvShift MakeHsvShift(double hueDegrees, double saturationFactor, double valueFactor) {
    THsvShift s;
    s.hueTenths = TruncSaturated((long double)hueDegrees * 10.0L);
    s.saturationPermille = TruncSaturated((long double)saturationFactor * 1000.0L);
    s.valuePermille = TruncSaturated((long double)valueFactor * 1000.0L);
    return s;
}

uint32_t HsvShiftPixel(uint32_t colour, const THsvShift& shift) {
    int32_t h = 0, s = 0, v = 0;
    RgbToHsvInt(colour, &h, &s, &v);
    // A hue of -1 is passed on unturned. Otherwise 3500 turned by 300 gives 3800 and wraps to 200.
    if (h != -1) {
        h += shift.hueTenths;
        if (h >= 3600) h -= 3600;
        // Angles outside 0..360 (not from the dialog) still land on a hue.
        if (uint32_t(h) >= 3600u) h = ((h % 3600) + 3600) % 3600;
    }
    // The product can pass 32 bits, hence int64_t. Saturation 800 at 1500 thousandths gives 1200
    // and is held at 1000; negative results are raised to 0 below.
    s = int32_t(std::min<int64_t>(1000, int64_t(s) * shift.saturationPermille / 1000));
    v = int32_t(std::min<int64_t>(255, int64_t(v) * shift.valuePermille / 1000));
    uint32_t out = colour;
    HsvToRgbInt(h, std::max(0, s), std::max(0, v), &out);
    return out;
}

void HsvTiles32(const TFilterTarget& target, CImageTile32* grid, double hueDegrees, double saturationFactor,
                double valueFactor) {
    THsvOp op;
    op.shift = MakeHsvShift(hueDegrees, saturationFactor, valueFactor);
    WalkTiles32(target, grid, op);
}

}  // namespace tavu
