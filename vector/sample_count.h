// Sample counts derived from lengths. Lengths come from coordinates that scripts and files may
// set to anything, so a count is bounded in double precision before it becomes an integer: NaN
// gives the lower bound and infinities the nearest bound.
#pragma once

#include <cstdint>

namespace tavu {

// The most steps one Bezier segment is flattened into (before the sampling mode triples it): a
// segment across the largest canvas gets fewer than this, so only absurd coordinates are capped.
inline constexpr int32_t kMaxSegmentSamples = 8192;
// The most samples of the fine search of a proximity query on one segment.
inline constexpr int32_t kMaxSearchSamples = 2 * kMaxSegmentSamples;
// The most vertices of a star.
inline constexpr int32_t kMaxStarCount = 1024;

// trunc(v) limited to lo..hi.
inline int32_t ClampSampleCount(double v, int32_t lo, int32_t hi) {
    if (!(v >= lo)) return lo;
    if (v >= hi) return hi;
    return int32_t(v);
}

}  // namespace tavu
