/*
 * Scales lengths as unrounded doubles, while the two resolution conversions round to whole
 * numbers.
 */
#include "image/units.h"

#include "image/safe_math.h"

namespace tavu {

namespace {
constexpr double kInchPerCm = 0.39370078740157477;
}

double InchToPixel(double v, int32_t dpi) {
    return dpi * v;
}

double CmToPixel(double v, int32_t dpi) {
    return dpi * v * kInchPerCm;
}

double PixelToInch(double v, int32_t dpi) {
    return dpi == 0 ? 0.0 : v / dpi;
}

double PixelToCm(double v, int32_t dpi) {
    return dpi == 0 ? 0.0 : v * 2.54 / dpi;
}

// 2835 * 2.54 * 0.01 is 72.009, which rounds to 72.
int32_t PpmToDpi(int32_t ppm) {
    return TruncToInt32(RoundHalfAway(ppm * 2.54 * 0.01));
}

int32_t DpiToPpm(int32_t dpi) {
    // The factor 100.0 makes the product a double, so a huge dpi cannot overflow an integer before
    // the final conversion.
    return TruncToInt32(RoundHalfAway(dpi * 100.0 * kInchPerCm));
}

}  // namespace tavu
