#include "image/mipmap_reduce.h"

#include <emmintrin.h>

#include "image/pixel_average.h"
#include "image/row_kernel32.h"

namespace tavu {

namespace {

constexpr int kTile = 128;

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

}  // namespace

bool ReduceTile32(const uint32_t* tile, uint32_t* dst, ptrdiff_t dstStride, int w, int h) {
    const bool simd = RowKernelSimdEnabled();
    uint32_t any = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* r0 = tile + ptrdiff_t(2 * y) * kTile;
        uint32_t* out = dst + y * dstStride;
        int x = 0;
        if (simd) {
            __m128i bits = _mm_setzero_si128();
            for (; x + 4 <= w; x += 4) {
                const __m128i m = Mean4(r0 + 2 * x, r0 + kTile + 2 * x);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), m);
                bits = _mm_or_si128(bits, m);
            }
            any |= uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) != 0xFFFF);
        }
        for (; x < w; ++x) {
            out[x] = AveragePixels2x2Alpha(r0 + 2 * x, kTile);
            any |= out[x];
        }
    }
    return any != 0;
}

bool ReduceTile8(const uint8_t* tile, uint8_t* dst, ptrdiff_t dstStride, int w, int h) {
    uint32_t any = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* r0 = tile + ptrdiff_t(2 * y) * kTile;
        const uint8_t* r1 = r0 + kTile;
        uint8_t* out = dst + y * dstStride;
        for (int x = 0; x < w; ++x) {
            const uint32_t m = (uint32_t(r0[2 * x]) + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1]) >> 2;
            out[x] = uint8_t(m);
            any |= m;
        }
    }
    return any != 0;
}

bool ReduceTile1(const uint8_t* tile, uint8_t* dst, ptrdiff_t dstStride, int w, int h) {
    // Set pixels among bits 2k and 2k + 1 of a byte, for k = 0..3.
    static constexpr uint8_t kPairCount[4] = {0, 1, 1, 2};
    static constexpr uint8_t kCoverage[5] = {0, 64, 128, 192, 255};
    constexpr int kRowBytes = kTile / 8;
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
