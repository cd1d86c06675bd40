/*
 * Sorts the pixels of a disc into whole, rim and outside, and counts the supersampled coverage of
 * rim pixels. Setup fixes the box, the squared radii and the step tables; BeginRow then solves the
 * circle for one pixel row, and CornerCount and Coverage answer from what both left in the
 * members. The order is therefore a successful Setup, BeginRow for a row, then the queries for
 * that row. CircleHalfWidth turns each solved line into a range, so corners and samples are
 * counted rather than tested singly.
 */
#include "image/round_dab_coverage.h"

#include <algorithm>
#include <cmath>

#include "image/safe_math.h"

namespace tavu {

namespace {

// C++ division truncates toward zero, but ranges left of the origin need rounding down: -33 / 32
// gives -1, which the correction turns into -2.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

bool InRange(int64_t v, int64_t first, int64_t last) {
    return v >= first && v <= last;
}

// Left-corner pixel range of a corner line at vertical distance e (1/32 pixel) from the centre.
void CornerLine(int64_t e, int64_t r32sq, int64_t x32, int64_t* first, int64_t* last) {
    // A corner is inside when its distance from x32 is at most s, so both ends round inward: x32 =
    // 320 and s = 100 give the pixels 7 (from 220 / 32) to 13 (from 420 / 32).
    const int64_t s = CircleHalfWidth(r32sq - e * e);
    if (s < 0) {
        *first = 0;
        *last = -1;
        return;
    }
    *first = CeilDiv(x32 - s, 32);
    *last = FloorDiv(x32 + s, 32);
}

// floors[i] = i / step and ceils[i] = ceil(i / step) for i below g, counted up without dividing.
void StepTables(int32_t g, int32_t step, int32_t* floors, int32_t* ceils) {
    // With g = 5 and step = 2 the floors are 0 0 1 1 2 and the ceils 0 1 1 2 2.
    int32_t q = 0, rem = 0;
    for (int32_t i = 0; i < g; ++i) {
        floors[i] = q;
        ceils[i] = q + (rem != 0 ? 1 : 0);
        if (++rem == step) {
            ++q;
            rem = 0;
        }
    }
}

}  // namespace

// The floating-point root is a first guess that the two loops settle in integers. The bound is
// strict: t = 25 gives 4, t = 26 gives 5.
int64_t CircleHalfWidth(int64_t t) {
    if (t <= 0) return -1;
    // s * s <= t - 1.
    int64_t s = int64_t(std::sqrt(double(t - 1)));
    while (s > 0 && s * s > t - 1) --s;
    while ((s + 1) * (s + 1) <= t - 1) ++s;
    return s;
}

bool CRoundDabCoverage::Setup(double x, double y, double r, const TParam3& grid, int32_t width, int32_t height) {
    // The negated condition refuses a NaN radius as well.
    if (!(r > 0.0 && r <= kMaxDabRadius) || !std::isfinite(x) || !std::isfinite(y)) return false;
    // Held in 64 bits because x0 + side could overflow 32 bits for a centre far to the right.
    const int64_t x0 = TruncToInt32(x - r);
    const int64_t y0 = TruncToInt32(y - r);
    const int64_t side = TruncToInt32(2.0 * r + 2.0);
    left = int32_t(std::max<int64_t>(x0, 0));
    top = int32_t(std::max<int64_t>(y0, 0));
    right = int32_t(std::min<int64_t>(x0 + side, width));
    bottom = int32_t(std::min<int64_t>(y0 + side, height));
    if (left >= right || top >= bottom) return false;

    // A tiny disc can lie within a pixel without reaching its corners (radius 0.3 at a pixel's
    // middle), so the corner test would lose it.
    small = r <= 3.0;
    centreX = TruncToInt32(x);
    centreY = TruncToInt32(y);
    // Positions beyond +-2^26 pixels would overflow the 1/32 and sample arithmetic below; no
    // target is that large, and the box test above has already refused them.
    x32_ = TruncToInt32(32.0 * x);
    y32_ = TruncToInt32(32.0 * y);
    const int64_t r32 = TruncToInt32(32.0 * r);
    r32sq_ = r32 * r32;

    g_ = std::clamp<int64_t>(grid.samples, 1, kMaxSamples);
    // A step within 1 .. g_ keeps the divisions below defined and takes at least one sample per
    // side, so taken_ is never 0.
    stepX_ = std::clamp<int64_t>(grid.stepX, 1, g_);
    stepY_ = std::clamp<int64_t>(grid.stepY, 1, g_);
    xg_ = TruncToInt32(double(g_) * x);
    yg_ = TruncToInt32(double(g_) * y);
    const int64_t rg = TruncToInt32(double(g_) * r);
    rgsq_ = rg * rg;
    StepTables(int32_t(g_), int32_t(stepX_), floorStep_, ceilStep_);
    const int64_t columns = (g_ + stepX_ - 1) / stepX_;
    sampleRows_ = int32_t((g_ + stepY_ - 1) / stepY_);
    sampleColumns_ = int32_t(columns);
    taken_ = int32_t(columns * sampleRows_);
    byColumns_ = sampleColumns_ < sampleRows_;
    if (byColumns_) {
        StepTables(int32_t(g_), int32_t(stepY_), floorStepY_, ceilStepY_);
        columnHalf_.resize(size_t(right - left) * size_t(sampleColumns_));
        size_t k = 0;
        for (int64_t px = left; px < right; ++px) {
            for (int32_t c = 0; c < sampleColumns_; ++c) {
                const int64_t u = g_ * px + c * stepX_ - xg_;
                columnHalf_[k++] = CircleHalfWidth(rgsq_ - u * u);
            }
        }
    }
    return true;
}

void CRoundDabCoverage::BeginRow(int32_t py) {
    // The centre's height above or below the top of row py, in sample units; Coverage lays each
    // column's half-height around it.
    rowBase_ = yg_ - g_ * py;
    for (int32_t j = 0; !byColumns_ && j < sampleRows_; ++j) {
        const int64_t v = g_ * py + j * stepY_ - yg_;
        sampleHalf_[j] = CircleHalfWidth(rgsq_ - v * v);
    }
    // The corner ranges are not computed here, so callers must check small before asking
    // CornerCount.
    if (small) {
        edgeFirst = left;
        edgeLast = right - 1;
        wholeFirst = 0;
        wholeLast = -1;
        return;
    }
    const int64_t e = 32 * int64_t(py) - y32_;
    CornerLine(e, r32sq_, x32_, &topFirst_, &topLast_);
    CornerLine(e + 32, r32sq_, x32_, &bottomFirst_, &bottomLast_);
    // A pixel's right corners are the left corners of the next pixel: their range is the left
    // range moved one pixel to the left.
    int64_t first = INT64_MAX, last = INT64_MIN;
    // Both corner ranges surround the same x32_, so the wider one contains the other and their
    // union has no gap.
    if (topFirst_ <= topLast_) {
        first = topFirst_ - 1;
        last = topLast_;
    }
    if (bottomFirst_ <= bottomLast_) {
        first = std::min(first, bottomFirst_ - 1);
        last = std::max(last, bottomLast_);
    }
    first = std::max<int64_t>(first, left);
    last = std::min<int64_t>(last, right - 1);
    if (first > last) {
        edgeFirst = 0;
        edgeLast = -1;
        wholeFirst = 0;
        wholeLast = -1;
        return;
    }
    edgeFirst = int32_t(first);
    edgeLast = int32_t(last);
    const int64_t wf = std::max<int64_t>(std::max(topFirst_, bottomFirst_), first);
    // One less than the last corner, because pixel px also needs corner px + 1: corners 7 .. 13 on
    // both lines make 7 .. 12 whole.
    const int64_t wl = std::min<int64_t>(std::min(topLast_, bottomLast_) - 1, last);
    if (wf <= wl) {
        wholeFirst = int32_t(wf);
        wholeLast = int32_t(wl);
    } else {
        wholeFirst = 0;
        wholeLast = -1;
    }
}

int32_t CRoundDabCoverage::CornerCount(int32_t px) const {
    return int32_t(InRange(px, topFirst_, topLast_)) + int32_t(InRange(px + 1, topFirst_, topLast_)) +
           int32_t(InRange(px, bottomFirst_, bottomLast_)) + int32_t(InRange(px + 1, bottomFirst_, bottomLast_));
}

int32_t CRoundDabCoverage::Coverage(int32_t px) const {
    int64_t inside = 0;
    if (byColumns_) {
        const int64_t* half = columnHalf_.data() + size_t(px - left) * size_t(sampleColumns_);
        for (int32_t c = 0; c < sampleColumns_; ++c) {
            const int64_t s = half[c];
            if (s < 0) continue;
            const int64_t lo = std::max<int64_t>(rowBase_ - s, 0);
            const int64_t hi = std::min<int64_t>(rowBase_ + s, g_ - 1);
            // Must precede the table reads: a range that misses the pixel can leave hi negative or
            // lo beyond g_ - 1.
            if (lo > hi) continue;
            inside += floorStepY_[hi] - ceilStepY_[lo] + 1;
        }
        return int32_t(inside * 255 / taken_);
    }
    const int64_t base = xg_ - g_ * px;
    for (int32_t j = 0; j < sampleRows_; ++j) {
        const int64_t s = sampleHalf_[j];
        if (s < 0) continue;
        const int64_t lo = std::max<int64_t>(base - s, 0);
        const int64_t hi = std::min<int64_t>(base + s, g_ - 1);
        if (lo > hi) continue;
        // Counts the multiples of the step within lo .. hi: for step 2, 1 .. 4 gives 2 - 1 + 1 =
        // 2, the positions 2 and 4.
        inside += floorStep_[hi] - ceilStep_[lo] + 1;
    }
    return int32_t(inside * 255 / taken_);
}

}  // namespace tavu
