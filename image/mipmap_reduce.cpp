#include "image/mipmap_reduce.h"

#include <immintrin.h>

#include "image/pixel_average.h"
#include "image/simd_level.h"
#include "image/simd_target.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// Four alpha-weighted means from pixels 0..7 of two source rows. The quotients sum(c * a) / sum(a)
// are taken in single precision: numerators below 2^18 and divisors up to 1020 are exact floats,
// the division is correctly rounded, and a quotient that is not whole lies at least 1/1020 below
// the next integer, far more than the rounding error, so truncation gives the integer quotient.
inline __m128i Mean4(const uint32_t* r0, const uint32_t* r1) {
    const __m128 a0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0)));
    const __m128 a1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 4)));
    const __m128 b0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1)));
    const __m128 b1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 4)));
    const __m128i p[4] = {
        _mm_castps_si128(_mm_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 0, 2, 0))),
        _mm_castps_si128(_mm_shuffle_ps(a0, a1, _MM_SHUFFLE(3, 1, 3, 1))),
        _mm_castps_si128(_mm_shuffle_ps(b0, b1, _MM_SHUFFLE(2, 0, 2, 0))),
        _mm_castps_si128(_mm_shuffle_ps(b0, b1, _MM_SHUFFLE(3, 1, 3, 1))),
    };
    const __m128i low = _mm_set1_epi32(255);
    __m128i e = _mm_setzero_si128(), r = e, g = e, b = e;
    for (const __m128i& v : p) {
        const __m128i a = _mm_srli_epi32(v, 24);
        e = _mm_add_epi32(e, a);
        // Channel and alpha are at most 255, so the 16-bit product is exact and the upper half
        // of each lane stays 0.
        r = _mm_add_epi32(r, _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(v, 16), low), a));
        g = _mm_add_epi32(g, _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(v, 8), low), a));
        b = _mm_add_epi32(b, _mm_mullo_epi16(_mm_and_si128(v, low), a));
    }
    // An alpha sum of 0 has colour sums of 0; dividing them by 1 gives the required 0.
    const __m128i zero = _mm_cmpeq_epi32(e, _mm_setzero_si128());
    const __m128 d = _mm_cvtepi32_ps(_mm_sub_epi32(e, zero));
    const __m128i qr = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(r), d));
    const __m128i qg = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(g), d));
    const __m128i qb = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(b), d));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(e, 2), 24), _mm_slli_epi32(qr, 16)),
                        _mm_or_si128(_mm_slli_epi32(qg, 8), qb));
}

SORVEL_TARGET_AVX2 inline __m256 Load8(const uint32_t* p) {
    return _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

// Mean4 for eight means from pixels 0..15 of two source rows. The in-lane shuffles leave the
// means in the order 0 1 4 5 | 2 3 6 7, which one permute of 64-bit pairs puts right.
SORVEL_TARGET_AVX2 inline __m256i Mean8(const uint32_t* r0, const uint32_t* r1) {
    const __m256 a0 = Load8(r0), a1 = Load8(r0 + 8), b0 = Load8(r1), b1 = Load8(r1 + 8);
    const __m256i p[4] = {
        _mm256_castps_si256(_mm256_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 0, 2, 0))),
        _mm256_castps_si256(_mm256_shuffle_ps(a0, a1, _MM_SHUFFLE(3, 1, 3, 1))),
        _mm256_castps_si256(_mm256_shuffle_ps(b0, b1, _MM_SHUFFLE(2, 0, 2, 0))),
        _mm256_castps_si256(_mm256_shuffle_ps(b0, b1, _MM_SHUFFLE(3, 1, 3, 1))),
    };
    // Blocks of one alpha (opaque and empty areas, mostly) need no division: with A_i = A the mean
    // sum(c_i * A) / 4A is the plain truncated mean of each byte, alpha included, and with A = 0 it
    // is 0. Both byte pairs of a pixel are summed at once in 16-bit fields.
    const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i differ = _mm256_and_si256(
        _mm256_or_si256(_mm256_xor_si256(p[0], p[1]),
                        _mm256_or_si256(_mm256_xor_si256(p[0], p[2]), _mm256_xor_si256(p[0], p[3]))),
        alphaMask);
    if (_mm256_testz_si256(differ, differ)) {
        const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
        __m256i lo = _mm256_setzero_si256(), hi = lo;
        for (const __m256i& v : p) {
            lo = _mm256_add_epi32(lo, _mm256_and_si256(v, pairs));
            hi = _mm256_add_epi32(hi, _mm256_and_si256(_mm256_srli_epi32(v, 8), pairs));
        }
        const __m256i mean =
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(lo, 2), pairs),
                            _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(hi, 2), pairs), 8));
        const __m256i empty = _mm256_cmpeq_epi32(_mm256_and_si256(p[0], alphaMask), _mm256_setzero_si256());
        return _mm256_permute4x64_epi64(_mm256_andnot_si256(empty, mean), _MM_SHUFFLE(3, 1, 2, 0));
    }
    const __m256i low = _mm256_set1_epi32(255);
    __m256i e = _mm256_setzero_si256(), r = e, g = e, b = e;
    for (const __m256i& v : p) {
        const __m256i a = _mm256_srli_epi32(v, 24);
        e = _mm256_add_epi32(e, a);
        r = _mm256_add_epi32(r, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(v, 16), low), a));
        g = _mm256_add_epi32(g, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(v, 8), low), a));
        b = _mm256_add_epi32(b, _mm256_mullo_epi16(_mm256_and_si256(v, low), a));
    }
    const __m256 d = _mm256_cvtepi32_ps(_mm256_max_epi32(e, _mm256_set1_epi32(1)));
    const __m256i qr = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(r), d));
    const __m256i qg = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(g), d));
    const __m256i qb = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(b), d));
    const __m256i m = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(e, 2), 24), _mm256_slli_epi32(qr, 16)),
        _mm256_or_si256(_mm256_slli_epi32(qg, 8), qb));
    return _mm256_permute4x64_epi64(m, _MM_SHUFFLE(3, 1, 2, 0));
}

// Whole groups of eight means of one row of results; answers how many it wrote.
SORVEL_TARGET_AVX2 int ReduceRow32Avx2(const uint32_t* r0, const uint32_t* r1, uint32_t* out, int w, uint32_t* any) {
    __m256i bits = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i m = Mean8(r0 + 2 * x, r1 + 2 * x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), m);
        bits = _mm256_or_si256(bits, m);
    }
    *any |= uint32_t(!_mm256_testz_si256(bits, bits));
    return x;
}

int ReduceRow32Sse2(const uint32_t* r0, const uint32_t* r1, uint32_t* out, int w, uint32_t* any) {
    __m128i bits = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i m = Mean4(r0 + 2 * x, r1 + 2 * x);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), m);
        bits = _mm_or_si128(bits, m);
    }
    *any |= uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) != 0xFFFF);
    return x;
}

// One row of w means from the two source rows r0 and r1, at the processor's level.
void ReduceRow32(const uint32_t* r0, const uint32_t* r1, uint32_t* out, int w, TSimdLevel level, uint32_t* any) {
    int x = level == TSimdLevel::Avx2   ? ReduceRow32Avx2(r0, r1, out, w, any)
            : level == TSimdLevel::Sse2 ? ReduceRow32Sse2(r0, r1, out, w, any)
                                        : 0;
    for (; x < w; ++x) {
        const uint32_t block[4] = {r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]};
        out[x] = AveragePixels2x2Alpha(block, 2);
        *any |= out[x];
    }
}

void ReduceRow8(const uint8_t* r0, const uint8_t* r1, uint8_t* out, int w, uint32_t* any) {
    for (int x = 0; x < w; ++x) {
        const uint32_t m = (uint32_t(r0[2 * x]) + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1]) >> 2;
        out[x] = uint8_t(m);
        *any |= m;
    }
}

}  // namespace

// Left to itself the processor fetches a tile's rows barely ahead of their use; asking for the
// two source rows of the result row this far ahead keeps the memory busy while the means are
// formed.
constexpr int kPrefetchRows = 8;

bool ReduceTile32(const uint32_t* tile, uint32_t* dst, ptrdiff_t dstStride, int w, int h) {
    const TSimdLevel level = GetSimdLevel();
    uint32_t any = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* r0 = tile + ptrdiff_t(2 * y) * kTileSide;
        uint32_t* out = dst + y * dstStride;
        if (y + kPrefetchRows < h) {
            const char* ahead = reinterpret_cast<const char*>(r0 + ptrdiff_t(2 * kPrefetchRows) * kTileSide);
            for (int b = 0; b < 2 * kTileSide * 4; b += 64) __builtin_prefetch(ahead + b);
        }
        ReduceRow32(r0, r0 + kTileSide, out, w, level, &any);
    }
    return any != 0;
}

bool ReduceRowPair32(const uint32_t* r0, const uint32_t* r1, uint32_t* out, int w) {
    uint32_t any = 0;
    ReduceRow32(r0, r1, out, w, GetSimdLevel(), &any);
    return any != 0;
}

bool ReduceTile8(const uint8_t* tile, uint8_t* dst, ptrdiff_t dstStride, int w, int h) {
    uint32_t any = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* r0 = tile + ptrdiff_t(2 * y) * kTileSide;
        ReduceRow8(r0, r0 + kTileSide, dst + y * dstStride, w, &any);
    }
    return any != 0;
}

bool ReduceRowPair8(const uint8_t* r0, const uint8_t* r1, uint8_t* out, int w) {
    uint32_t any = 0;
    ReduceRow8(r0, r1, out, w, &any);
    return any != 0;
}

bool ReduceTile1(const uint8_t* tile, uint8_t* dst, ptrdiff_t dstStride, int w, int h) {
    // Set pixels among bits 2k and 2k + 1 of a byte, for k = 0..3.
    static constexpr uint8_t kPairCount[4] = {0, 1, 1, 2};
    static constexpr uint8_t kCoverage[5] = {0, 64, 128, 192, 255};
    constexpr int kRowBytes = kTileSide / 8;
    uint32_t any = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* r0 = tile + ptrdiff_t(2 * y) * kRowBytes;
        const uint8_t* r1 = r0 + kRowBytes;
        uint8_t* out = dst + y * dstStride;
        for (int x = 0; x < w; ++x) {
            const int shift = (2 * x) & 7;
            const uint8_t c = r0[x >> 2], d = r1[x >> 2];
            const uint8_t v = kCoverage[kPairCount[(c >> shift) & 3] + kPairCount[(d >> shift) & 3]];
            out[x] = v;
            any |= v;
        }
    }
    return any != 0;
}

}  // namespace tavu
