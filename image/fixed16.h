// 16.16 fixed-point positions (1.0 = 65536) of the scaled and rotated sampling. Positions are held
// in 64 bits: strong reductions of large images and mappings far off the canvas reach beyond the
// 32-bit range, where they would wrap and land inside the source. Wherever a position fits in 32
// bits the results are those of 32-bit positions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavu {

constexpr int64_t kFixedOne = 65536;

// trunc(v * 65536), toward zero; beyond +-2^62 (and NaN, taken as 0) the value is held at the
// limit, far outside every image.
inline int64_t ToFixed16(double v) {
    const double f = v * 65536.0;
    if (!(f == f)) return 0;
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (f >= kLimit) return int64_t(1) << 62;
    if (f <= -kLimit) return -(int64_t(1) << 62);
    return int64_t(f);
}

inline int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Narrows [*begin, *end) to the steps i with lo <= p + i * dp < hi. Positions along a row are a
// straight line, so the steps inside form one run: finding it once keeps the bounds tests out of
// the pixel loops, and positions are only formed inside it, where they cannot overflow. p and dp
// stay within +-2^62 (ToFixed16), lo and hi within +-2^48.
inline void NarrowStepRun(int64_t p, int64_t dp, int64_t lo, int64_t hi, int64_t* begin, int64_t* end) {
    if (dp == 0) {
        if (p < lo || p >= hi) *end = *begin;
        return;
    }
    int64_t first, last;
    if (dp > 0) {
        first = -FloorDiv(p - lo, dp);
        last = FloorDiv(hi - 1 - p, dp);
    } else {
        first = -FloorDiv(hi - 1 - p, -dp);
        last = FloorDiv(p - lo, -dp);
    }
    *begin = std::max(*begin, first);
    *end = std::min(*end, last + 1);
}

}  // namespace tavu
