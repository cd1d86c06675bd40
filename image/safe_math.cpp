#include "image/safe_math.h"

#include <cmath>
#include <cstdlib>

namespace tavu {

int32_t TruncToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

double RoundHalfAway(const double& x) {
    // The integer part is taken in doubles: the same value as a 32-bit truncation wherever that
    // fits, and still defined beyond it.
    if (x >= 0) {
        double a = std::trunc(x);
        return x - a >= 0.5 ? a + 1 : a;
    }
    double a = std::trunc(x);
    return a - x >= 0.5 ? a - 1 : a;
}

double FractionalPart(const double& x) {
    return x - std::trunc(x);
}

double SafeAtan2(double y, double x) {
    if (x == 0) {
        if (y > 0) return 1.5707963267948966;
        if (y < 0) return -1.5707963267948966;
        return 0;
    }
    return std::atan2(y, x);
}

double SafeSqrt(double v) {
    return v > 0 ? std::sqrt(v) : 0;
}

double DegToRad(double degrees) {
    return degrees * (1.0 / 360.0) * 2.0 * 3.141592653589793;
}

double RadToDeg(double radians) {
    return radians * 0.15915494309189535 * 360.0;
}

int32_t WrapCoordinate(int32_t v, int32_t n) {
    if (v >= 0) return v % n;
    // |v| in 64 bits, so that the most negative int does not overflow.
    int32_t r = int32_t(-int64_t(v) % n);
    return r == 0 ? 0 : n - r;
}

bool IsPowerOfTwo(int32_t v) {
    uint32_t bits = uint32_t(v) & 0x7FFFFFFFu;
    return (bits & (bits - 1)) == 0;
}

}  // namespace tavu
