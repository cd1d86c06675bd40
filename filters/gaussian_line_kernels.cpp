/*
 * Sums weighted 16-bit lanes along a line and divides the sums into 32-bit or 8-bit pixels. The
 * public functions ask for the SIMD level on each call; the AVX2 helpers return how many items
 * they finished, and where that can fall short of the count the plain loop carries on from there.
 * Both paths must give the same numbers, so both truncate quotients taken in double precision.
 */
#include "filters/gaussian_line_kernels.h"

#include <cstddef>
#include <immintrin.h>

#include "image/simd_level.h"
#include "image/simd_target.h"

namespace tavu {

namespace {

// Taps past the last non-zero weight add nothing: the weights fall with distance, so they are
// the tail of the table.
int32_t Reach(const int32_t* w, int32_t radius) {
    while (radius > 0 && w[radius] == 0) --radius;
    // Stops at 0 at the lowest, so the centre tap is kept whatever the table holds.
    return radius;
}

// Starts at `from` so that it can finish the lanes the vector path left over; with 0 it does the
// whole line. Taps at equal distance share a weight, so the two lanes are added first and
// multiplied once.
void ConvolvePlain(const uint16_t* centre, int32_t from, int32_t n, int32_t stride, const int32_t* w, int32_t reach,
                   int32_t* acc) {
    for (int32_t i = from; i < n; ++i) {
        int32_t sum = w[0] * centre[i];
        for (int32_t d = 1; d <= reach; ++d)
            sum += w[d] * (int32_t(centre[i - d * stride]) + int32_t(centre[i + d * stride]));
        acc[i] = sum;
    }
}

// Loads eight lanes from any alignment and widens them to 32 bits before they are added, because a
// pair of 16-bit lanes can reach 131070.
SORVEL_TARGET_AVX2 inline __m256i Lanes8(const uint16_t* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Four registers of eight sums at a time, every tap added while they stay in registers.
SORVEL_TARGET_AVX2 int32_t ConvolveAvx2(const uint16_t* centre, int32_t n, int32_t stride, const int32_t* w,
                                        int32_t reach, int32_t* acc) {
    int32_t i = 0;
    const __m256i w0 = _mm256_set1_epi32(w[0]);
    for (; i + 32 <= n; i += 32) {
        __m256i s0 = _mm256_mullo_epi32(Lanes8(centre + i), w0);
        __m256i s1 = _mm256_mullo_epi32(Lanes8(centre + i + 8), w0);
        __m256i s2 = _mm256_mullo_epi32(Lanes8(centre + i + 16), w0);
        __m256i s3 = _mm256_mullo_epi32(Lanes8(centre + i + 24), w0);
        for (int32_t d = 1; d <= reach; ++d) {
            const __m256i wd = _mm256_set1_epi32(w[d]);
            const uint16_t* l = centre + i - ptrdiff_t(d) * stride;
            const uint16_t* r = centre + i + ptrdiff_t(d) * stride;
            s0 = _mm256_add_epi32(s0, _mm256_mullo_epi32(_mm256_add_epi32(Lanes8(l), Lanes8(r)), wd));
            s1 = _mm256_add_epi32(s1, _mm256_mullo_epi32(_mm256_add_epi32(Lanes8(l + 8), Lanes8(r + 8)), wd));
            s2 = _mm256_add_epi32(s2, _mm256_mullo_epi32(_mm256_add_epi32(Lanes8(l + 16), Lanes8(r + 16)), wd));
            s3 = _mm256_add_epi32(s3, _mm256_mullo_epi32(_mm256_add_epi32(Lanes8(l + 24), Lanes8(r + 24)), wd));
        }
        // Stored once, after the last tap, so acc needs no clearing beforehand.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i), s0);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i + 8), s1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i + 16), s2);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i + 24), s3);
    }
    // Whole groups of eight left by the wide loop. For n = 45 the wide loop does 32 lanes, this
    // one 8, and the caller's plain loop the last 5.
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_mullo_epi32(Lanes8(centre + i), w0);
        for (int32_t d = 1; d <= reach; ++d) {
            const uint16_t* l = centre + i - ptrdiff_t(d) * stride;
            const uint16_t* r = centre + i + ptrdiff_t(d) * stride;
            s = _mm256_add_epi32(s, _mm256_mullo_epi32(_mm256_add_epi32(Lanes8(l), Lanes8(r)), _mm256_set1_epi32(w[d])));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i), s);
    }
    return i;
}

// s holds the sums of a, a r, a g and a b. Dividing the colour sums by S0 cancels both the kernel
// weight and the alpha: with weight 156, alpha 255 and red 100, S0 = 39780 and S1 = 3978000, so
// alpha = 39780 / 156 = 255 and red = 3978000 / 39780 = 100.
inline uint32_t PixelPlain(const int32_t* s, int32_t sv) {
    if (s[0] == 0) return 0;
    // Quotients of sums below 2^31 never round up to the next integer in double precision.
    const double a = double(s[0]);
    return uint32_t(a / double(sv)) << 24 | uint32_t(double(s[1]) / a) << 16 | uint32_t(double(s[2]) / a) << 8 |
           uint32_t(double(s[3]) / a);
}

// One pixel per division of four lanes: (S0, S1, S2, S3) / (weight, S0, S0, S0).
SORVEL_TARGET_AVX2 int32_t Pixels32Avx2(const int32_t* acc, const int32_t* weights, int32_t step, int32_t count,
                                        uint32_t* out) {
    // Takes the low byte of each 32-bit quotient in reverse order, which puts alpha in the top
    // byte and blue in the lowest.
    const __m128i order = _mm_setr_epi8(12, 8, 4, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t* s = acc + size_t(k) * 4;
        // A pixel without alpha has no colour to recover, and S0 is the divisor of three lanes.
        if (s[0] == 0) {
            out[k] = 0;
            continue;
        }
        const __m256d sums = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        const __m256d alpha = _mm256_permute4x64_pd(sums, 0);
        // Only lane 0 is divided by the kernel weight; the other three keep S0 as their divisor.
        const __m256d by = _mm256_blend_pd(alpha, _mm256_set1_pd(double(weights[size_t(k) * step])), 1);
        const __m128i q = _mm256_cvttpd_epi32(_mm256_div_pd(sums, by));
        out[k] = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi8(q, order)));
    }
    return count;
}

// Does whole groups of four and returns where it stopped. The step must be 0 (one weight for all
// pixels) or 1, since any other value still loads consecutive weights.
SORVEL_TARGET_AVX2 int32_t Pixels8Avx2(const int32_t* acc, const int32_t* weights, int32_t step, int32_t count,
                                       uint8_t* out) {
    const __m128i order = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    int32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256d s = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + k)));
        __m256d by;
        if (step == 0) {
            by = _mm256_set1_pd(double(weights[0]));
        } else {
            by = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + k)));
        }
        // A zero sum over a zero weight gives NaN, which converts to 0x80000000; its low byte is
        // 0, the same answer as the plain rule.
        const __m128i q = _mm_shuffle_epi8(_mm256_cvttpd_epi32(_mm256_div_pd(s, by)), order);
        const int32_t four = _mm_cvtsi128_si32(q);
        __builtin_memcpy(out + k, &four, 4);
    }
    return k;
}

}  // namespace

void ConvolveLanes32(const uint16_t* lanes, int32_t n, int32_t stride, const int32_t* w, int32_t radius,
                     int32_t* acc) {
    // The offset uses the full radius, not the shortened reach, because the buffer is laid out for
    // the radius: with radius 3 and stride 4 the first centre is lane 12.
    const uint16_t* centre = lanes + ptrdiff_t(radius) * stride;
    const int32_t reach = Reach(w, radius);
    int32_t from = 0;
    if (GetSimdLevel() == TSimdLevel::Avx2) from = ConvolveAvx2(centre, n, stride, w, reach, acc);
    // Does the rest after the vector path, or everything when `from` is still 0.
    ConvolvePlain(centre, from, n, stride, w, reach, acc);
}

void LaneSumsToPixels32(const int32_t* acc, const int32_t* weights, int32_t weightStep, int32_t count,
                        uint32_t* out) {
    if (GetSimdLevel() == TSimdLevel::Avx2) {
        // This path handles every pixel, so no plain tail follows.
        Pixels32Avx2(acc, weights, weightStep, count, out);
        return;
    }
    for (int32_t k = 0; k < count; ++k) out[k] = PixelPlain(acc + size_t(k) * 4, weights[size_t(k) * weightStep]);
}

void LaneSumsToPixels8(const int32_t* acc, const int32_t* weights, int32_t weightStep, int32_t count, uint8_t* out) {
    int32_t k = 0;
    if (GetSimdLevel() == TSimdLevel::Avx2) k = Pixels8Avx2(acc, weights, weightStep, count, out);
    for (; k < count; ++k) {
        const int32_t s = acc[k];
        // The test for 0 comes first so that a pixel with no weight under it does not divide 0 by
        // 0.
        out[k] = s == 0 ? 0 : uint8_t(double(s) / double(weights[size_t(k) * weightStep]));
    }
}

}  // namespace tavu
