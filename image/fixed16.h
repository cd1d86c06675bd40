// 16.16 fixed-point positions (1.0 = 65536) of the scaled and rotated sampling. Positions are held
// in 64 bits: strong reductions of large images and mappings far off the canvas reach beyond the
// 32-bit range, where they would wrap and land inside the source. Wherever a position fits in 32
// bits the results are those of 32-bit positions.
#pragma once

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

}  // namespace tavu
