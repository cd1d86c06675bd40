// The body of the line averages (line_sums.h) for one vector width W, in 32-bit lanes: 1 is the
// plain rule, 4 the SSE2 build, 8 the AVX2 build. line_sums.cpp includes it for the first two and
// line_sums_avx2.cpp, which alone is compiled for AVX2, for the third; so everything here is a
// template on W over plain data, and it instantiates nothing of the standard library or of the grid
// classes that a plain build could share.
//
// A tile reads the region of source columns x0 + oxMin .. x0 + w - 1 + oxMax. Its source rows are
// made one at a time into a ring (the samples, premultiplied by alpha at 32 bits, and, when the
// plan uses them, their running sums), and each output row adds up its terms from the ring.
// Samples outside the image or in absent tiles are 0; when the region holds such a sample, the
// same sums over a plane of ones where a sample is present count the samples of each pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "filters/line_terms.h"

namespace tavu::linesum {

// A tile's work, in plain data. The scratch blocks are sized by the caller (ScratchUnits).
struct TJob {
    // The source: one pointer per tile slot (null: absent), row by row; 32 or 8 bits.
    const uint8_t* const* tiles = nullptr;
    int32_t tilesAcross = 0;
    int32_t width = 0, height = 0;
    int32_t bits = 32;
    // The plan.
    const TLineTerm* terms = nullptr;
    int32_t termCount = 0;
    bool alongRows = true, usesSums = false;
    int32_t oxMin = 0, oxMax = 0, oyMin = 0, oyMax = 0, total = 0;
    // The tile: its top-left pixel and the pixels made.
    int32_t x0 = 0, y0 = 0, w = 0, h = 0;
    // Whether every sample of the region is present (no counts needed).
    bool allPresent = true;
    // Scratch: the rings of samples and running sums, the sums and the counts of the tile.
    uint32_t* samples = nullptr;
    uint32_t* runningSums = nullptr;
    uint32_t* sums = nullptr;
    uint32_t* counts = nullptr;
    // Output: 128 per row, w x h of them; 32 bits in out32, 8 bits in out8.
    uint32_t* out32 = nullptr;
    uint8_t* out8 = nullptr;
};

constexpr int32_t kTile = 128;
// The most terms a plan has: one for each of the 767 samples of the longest line.
constexpr int32_t kMaxTerms = 768;
// Every row of the scratch ends in this many spare lanes: the vector loops run in whole chunks of
// four vectors.
constexpr int32_t kSlack = 32;

inline int32_t RingRows(int32_t oyMin, int32_t oyMax) {
    return oyMax - oyMin + 2;
}
inline size_t SampleStride(int32_t regionW, int32_t lanes) {
    return size_t(regionW) * lanes + kSlack;
}
inline size_t SumStride(int32_t regionW, int32_t lanes) {
    return size_t(regionW + 1) * lanes + kSlack;
}

template <int W>
struct TVec {
    typedef uint32_t U __attribute__((vector_size(4 * W), aligned(4), may_alias));
};

template <int W>
inline typename TVec<W>::U Load(const uint32_t* p) {
    return *reinterpret_cast<const typename TVec<W>::U*>(p);
}
template <int W>
inline void Store(uint32_t* p, typename TVec<W>::U v) {
    *reinterpret_cast<typename TVec<W>::U*>(p) = v;
}

// The pieces of a row worked on at once: four vectors, held in registers while every term is added.
template <int W>
constexpr int32_t kChunk = 4 * W;

// Multiplies by a term's count, a small whole number (the counts of half-pixel steps).
template <int W>
inline typename TVec<W>::U Times(typename TVec<W>::U v, int32_t count) {
    switch (count) {
        case 1:
            return v;
        case 2:
            return v + v;
        case 3:
            return v + v + v;
        case -1:
            return -v;
        case -2:
            return -(v + v);
        default:
            return v * uint32_t(count);
    }
}

// One output row: out[f] = the sum over the terms of count x (a[f] - b[f]) (b null: count x a[f])
// for f < n, rounded up to whole chunks. The terms come sorted by kind and count, so each run of
// one kind and count is added up plainly and multiplied once.
template <int W>
void SumTerms(const TLineTerm* terms, int32_t termCount, const uint32_t* const* a, const uint32_t* const* b,
              int32_t n, uint32_t* out) {
    using V = typename TVec<W>::U;
    // The four vectors of a chunk are separate variables, so they stay in registers.
    for (int32_t f = 0; f < n; f += kChunk<W>) {
        V acc0{}, acc1{}, acc2{}, acc3{};
        for (int32_t t = 0; t < termCount;) {
            const bool difference = terms[t].difference;
            const int32_t count = terms[t].count;
            int32_t end = t + 1;
            while (end < termCount && terms[end].difference == difference && terms[end].count == count) ++end;
            V run0{}, run1{}, run2{}, run3{};
            if (difference) {
                for (; t < end; ++t) {
                    const uint32_t *pa = a[t] + f, *pb = b[t] + f;
                    run0 += Load<W>(pa) - Load<W>(pb);
                    run1 += Load<W>(pa + W) - Load<W>(pb + W);
                    run2 += Load<W>(pa + 2 * W) - Load<W>(pb + 2 * W);
                    run3 += Load<W>(pa + 3 * W) - Load<W>(pb + 3 * W);
                }
            } else {
                for (; t < end; ++t) {
                    const uint32_t* pa = a[t] + f;
                    run0 += Load<W>(pa);
                    run1 += Load<W>(pa + W);
                    run2 += Load<W>(pa + 2 * W);
                    run3 += Load<W>(pa + 3 * W);
                }
            }
            acc0 += Times<W>(run0, count);
            acc1 += Times<W>(run1, count);
            acc2 += Times<W>(run2, count);
            acc3 += Times<W>(run3, count);
        }
        Store<W>(out + f, acc0);
        Store<W>(out + f + W, acc1);
        Store<W>(out + f + 2 * W, acc2);
        Store<W>(out + f + 3 * W, acc3);
    }
}

// 32 bits: n pixels premultiplied into four lanes each, blue, green and red times alpha, and alpha.
template <int W>
inline void Premultiply(const uint32_t* src, uint32_t* out, int32_t n) {
    int32_t i = 0;
    if constexpr (W > 1) {
        typedef uint8_t B16 __attribute__((vector_size(16), aligned(1), may_alias));
        typedef uint16_t H16 __attribute__((vector_size(32)));
        typedef uint32_t L16 __attribute__((vector_size(64), aligned(4), may_alias));
        const H16 colour = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0,
                            0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
        const H16 alphaOne = ~colour & 1;
        for (; i + 4 <= n; i += 4) {
            const H16 c = __builtin_convertvector(*reinterpret_cast<const B16*>(src + i), H16);
            H16 a = __builtin_shufflevector(c, c, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
            a = (a & colour) | alphaOne;
            *reinterpret_cast<L16*>(out + 4 * i) = __builtin_convertvector(c * a, L16);
        }
    }
    for (; i < n; ++i) {
        const uint32_t c = src[i], a = c >> 24;
        out[4 * i] = (c & 255) * a;
        out[4 * i + 1] = ((c >> 8) & 255) * a;
        out[4 * i + 2] = ((c >> 16) & 255) * a;
        out[4 * i + 3] = a;
    }
}

// One source row of the region into the sample plane: premultiplied pixels (32 bits, four lanes)
// or values (8 bits), or with `presence` a 1 for every present sample; 0 elsewhere.
template <int W>
void GatherRow(const TJob& job, int32_t r, bool presence, uint32_t* out) {
    const int32_t lanes = presence || job.bits == 8 ? 1 : 4;
    const int32_t left = job.x0 + job.oxMin, end = job.x0 + job.w + job.oxMax;
    if (r < 0 || r >= job.height) {
        std::memset(out, 0, size_t(end - left) * lanes * 4);
        return;
    }
    const uint8_t* const* tileRow = job.tiles + int64_t(r / kTile) * job.tilesAcross;
    const size_t rowOffset = size_t(r % kTile) * kTile;
    for (int32_t x = left; x < end;) {
        int32_t n;
        const uint8_t* tile = nullptr;
        if (x < 0) {
            n = (end < 0 ? end : 0) - x;
        } else if (x >= job.width) {
            n = end - x;
        } else {
            const int32_t stop = (x | (kTile - 1)) + 1;
            n = (stop < end ? stop : end) - x;
            if (x + n > job.width) n = job.width - x;
            tile = job.tiles ? tileRow[x / kTile] : nullptr;
        }
        uint32_t* o = out + size_t(x - left) * lanes;
        if (!tile) {
            std::memset(o, 0, size_t(n) * lanes * 4);
        } else if (presence) {
            for (int32_t i = 0; i < n; ++i) o[i] = 1;
        } else if (job.bits == 32) {
            Premultiply<W>(reinterpret_cast<const uint32_t*>(tile) + rowOffset + (x % kTile), o, n);
        } else {
            const uint8_t* s = tile + rowOffset + (x % kTile);
            for (int32_t i = 0; i < n; ++i) o[i] = s[i];
        }
        x += n;
    }
}

// The sums of one plane over the tile: `lanes` per pixel, 128 x lanes per output row of `sums`.
template <int W>
void PlaneSums(const TJob& job, bool presence, uint32_t* sums) {
    const int32_t lanes = presence || job.bits == 8 ? 1 : 4;
    const int32_t regionW = job.w + job.oxMax - job.oxMin;
    const int32_t ring = RingRows(job.oyMin, job.oyMax);
    const size_t sampleStride = SampleStride(regionW, lanes), sumStride = SumStride(regionW, lanes);
    const int32_t first = job.y0 + job.oyMin;
    const auto sampleRow = [&](int32_t r) { return job.samples + size_t((r - first) % ring) * sampleStride; };
    const auto sumRow = [&](int32_t r) { return job.runningSums + size_t((r - first) % ring) * sumStride; };
    const int32_t rowUnits = regionW * lanes;
    if (job.usesSums && !job.alongRows) std::memset(sumRow(first), 0, size_t(rowUnits) * 4);
    int32_t made = first;  // the next source row to make
    const auto make = [&](int32_t r) {
        uint32_t* p = sampleRow(r);
        GatherRow<W>(job, r, presence, p);
        if (!job.usesSums) return;
        if (job.alongRows) {
            // Running sums along the row: entry q holds the sum of the samples before column q.
            uint32_t* s = sumRow(r);
            if (lanes == 4) {
                typedef uint32_t V4 __attribute__((vector_size(16), aligned(4), may_alias));
                V4 run = {0, 0, 0, 0};
                *reinterpret_cast<V4*>(s) = run;
                for (int32_t q = 0; q < regionW; ++q) {
                    run += *reinterpret_cast<const V4*>(p + 4 * q);
                    *reinterpret_cast<V4*>(s + 4 * (q + 1)) = run;
                }
            } else {
                uint32_t run = 0;
                s[0] = 0;
                for (int32_t q = 0; q < regionW; ++q) s[q + 1] = run += p[q];
            }
        } else {
            // Running sums down the columns: row r + 1 holds the sum of the rows above it.
            const uint32_t* above = sumRow(r);
            uint32_t* s = sumRow(r + 1);
            for (int32_t f = 0; f < rowUnits; f += W) Store<W>(s + f, Load<W>(above + f) + Load<W>(p + f));
        }
    };
    const int32_t units = job.w * lanes;
    // The terms' rows, found again for each output row; a plan has at most one term per sample.
    const uint32_t* a[kMaxTerms];
    const uint32_t* b[kMaxTerms];
    for (int32_t j = 0; j < job.h; ++j) {
        const int32_t y = job.y0 + j;
        while (made <= y + job.oyMax) make(made++);
        for (int32_t t = 0; t < job.termCount; ++t) {
            const TLineTerm& term = job.terms[t];
            if (term.difference) {
                a[t] = sumRow(y + term.rowA) + size_t(term.colA) * lanes;
                b[t] = sumRow(y + term.rowB) + size_t(term.colB) * lanes;
            } else {
                a[t] = sampleRow(y + term.rowA) + size_t(term.colA) * lanes;
                b[t] = nullptr;
            }
        }
        SumTerms<W>(job.terms, job.termCount, a, b, units, sums + size_t(j) * kTile * lanes);
    }
}

// The averages of one output row from its sums and counts (null: every count is `total`).
template <int W>
void Averages32(const uint32_t* sums, const uint32_t* counts, uint32_t total, int32_t w, uint32_t* out) {
    int32_t i = 0;
    if constexpr (W > 1) {
        // Two pixels at a time. Every sum is below 2^26 and every quotient at most 255: the division
        // in doubles, truncated, is the integer division. A pixel whose count or sum of alpha is 0
        // divides by 1 and is cleared after.
        typedef uint32_t V8 __attribute__((vector_size(32), aligned(4), may_alias));
        typedef int32_t I8 __attribute__((vector_size(32)));
        typedef int32_t I4 __attribute__((vector_size(16)));
        typedef double D4 __attribute__((vector_size(32)));
        typedef uint8_t B32 __attribute__((vector_size(32)));
        typedef uint8_t B8 __attribute__((vector_size(8), aligned(1), may_alias));
        for (; i + 2 <= w; i += 2) {
            const V8 s = *reinterpret_cast<const V8*>(sums + 4 * i);
            const uint32_t k0 = counts ? counts[i] : total, k1 = counts ? counts[i + 1] : total;
            V8 d = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
            d[3] = k0;
            d[7] = k1;
            const V8 none = V8(d == 0);
            d |= none & 1;
            // Below 2^31, so converted as signed numbers.
            const I8 n = I8(s), e = I8(d);
            const D4 n0 = __builtin_convertvector(__builtin_shufflevector(n, n, 0, 1, 2, 3), D4);
            const D4 n1 = __builtin_convertvector(__builtin_shufflevector(n, n, 4, 5, 6, 7), D4);
            const D4 d0 = __builtin_convertvector(__builtin_shufflevector(e, e, 0, 1, 2, 3), D4);
            const D4 d1 = __builtin_convertvector(__builtin_shufflevector(e, e, 4, 5, 6, 7), D4);
            const I4 q0 = __builtin_convertvector(n0 / d0, I4), q1 = __builtin_convertvector(n1 / d1, I4);
            // A pixel with nothing to divide by is 0 whole.
            const V8 clear = __builtin_shufflevector(none, none, 3, 3, 3, 3, 7, 7, 7, 7) |
                             __builtin_shufflevector(none, none, 0, 0, 0, 0, 4, 4, 4, 4);
            const B32 q = B32(V8(__builtin_shufflevector(q0, q1, 0, 1, 2, 3, 4, 5, 6, 7)) & ~clear);
            *reinterpret_cast<B8*>(out + i) = __builtin_shufflevector(q, q, 0, 4, 8, 12, 16, 20, 24, 28);
        }
    }
    for (; i < w; ++i) {
        const uint32_t* s = sums + 4 * i;
        const uint32_t k = counts ? counts[i] : total, sa = s[3];
        out[i] = !k || !sa ? 0 : (sa / k) << 24 | (s[2] / sa) << 16 | (s[1] / sa) << 8 | s[0] / sa;
    }
}

template <int W>
void Averages8(const uint32_t* sums, const uint32_t* counts, uint32_t total, int32_t w, uint8_t* out) {
    int32_t i = 0;
    if constexpr (W > 1) {
        typedef uint32_t V4 __attribute__((vector_size(16), aligned(4), may_alias));
        typedef int32_t I4 __attribute__((vector_size(16)));
        typedef double D4 __attribute__((vector_size(32)));
        for (; i + 4 <= w; i += 4) {
            const V4 s = *reinterpret_cast<const V4*>(sums + i);
            V4 k = {total, total, total, total};
            if (counts) k = *reinterpret_cast<const V4*>(counts + i);
            const V4 none = V4(k == 0);
            const D4 d = __builtin_convertvector(I4(k | (none & 1)), D4);
            const V4 q = V4(__builtin_convertvector(__builtin_convertvector(I4(s), D4) / d, I4)) & ~none;
            for (int32_t l = 0; l < 4; ++l) out[i + l] = uint8_t(q[l]);
        }
    }
    for (; i < w; ++i) {
        const uint32_t k = counts ? counts[i] : total;
        out[i] = uint8_t(k ? sums[i] / k : 0);
    }
}

// The whole tile: sums, counts where needed, averages.
template <int W>
void AverageTile(const TJob& job) {
    const int32_t lanes = job.bits == 8 ? 1 : 4;
    PlaneSums<W>(job, false, job.sums);
    if (!job.allPresent) PlaneSums<W>(job, true, job.counts);
    for (int32_t j = 0; j < job.h; ++j) {
        const uint32_t* sums = job.sums + size_t(j) * kTile * lanes;
        const uint32_t* counts = job.allPresent ? nullptr : job.counts + size_t(j) * kTile;
        if (job.bits == 32)
            Averages32<W>(sums, counts, uint32_t(job.total), job.w, job.out32 + size_t(j) * kTile);
        else
            Averages8<W>(sums, counts, uint32_t(job.total), job.w, job.out8 + size_t(j) * kTile);
    }
}

}  // namespace tavu::linesum
