// Mode 12 of an 8-bit coverage painting one colour (BltSpan8To32 and its scaled form), sixteen
// pixels at a time with AVX2. The weights w = floor(a * v / 255) are worked out once for sixteen
// pixels in 16-bit lanes and spread to each pixel's four channels by byte shuffles; the blend is
// that of NormalByWeightLanes (normal_by_alpha_simd.h) lane for lane, so every pixel comes out as
// the per-pixel rule gives it. Groups without coverage are passed over; at full opacity a group
// of full coverage takes the colour's channels under the destination's alpha.
// Include it only from the file compiled for AVX2 (see simd_ops_avx2.h).
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace tavu::simd {

// Eight pixels at d: the colour (widened to 16-bit lanes) by the weights ws, the destination by
// wd, both given for the first eight pixels of a sixteen-pixel group in both 128-bit halves.
inline void NormalByWeightEightAvx2(uint32_t* d, __m256i colour16, __m256i ws, __m256i wd) {
    // A widened low half holds pixels 0, 1 (first 128 bits) and 4, 5; a high half 2, 3 and 6, 7.
    const __m256i spreadLo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3, 8, 9, 8, 9, 8,
                                              9, 8, 9, 10, 11, 10, 11, 10, 11, 10, 11);
    const __m256i spreadHi = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7, 12, 13, 12, 13,
                                              12, 13, 12, 13, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    // floor((s * ws + d * wd + 1) / 255) as ((x + 2) * 257) >> 16.
    auto mix = [&](__m256i d16, __m256i spread) {
        const __m256i sum =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(colour16, _mm256_shuffle_epi8(ws, spread)),
                                              _mm256_mullo_epi16(d16, _mm256_shuffle_epi8(wd, spread))),
                             _mm256_set1_epi16(2));
        return _mm256_mulhi_epu16(sum, _mm256_set1_epi16(257));
    };
    const __m256i lo = mix(_mm256_unpacklo_epi8(dv, zero), spreadLo);
    const __m256i hi = mix(_mm256_unpackhi_epi8(dv, zero), spreadHi);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(d),
        _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), dv, _mm256_set1_epi32(int32_t(0xFF000000u))));
}

// Whole groups of sixteen; answers how many pixels it did.
inline int CoverageNormalAvx2(const uint8_t* v, uint32_t* d, int n, uint32_t c, uint32_t a) {
    const __m256i colour = _mm256_set1_epi32(int32_t(c));
    const __m256i colour16 = _mm256_unpacklo_epi8(colour, _mm256_setzero_si256());
    const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i opacity = _mm256_set1_epi16(int16_t(a));
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m128i full8 = _mm_set1_epi8(-1);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        if (_mm_testz_si128(x, x)) continue;
        if (a == 255 && _mm_movemask_epi8(_mm_cmpeq_epi8(x, full8)) == 0xFFFF) {
            for (int k = 0; k < 16; k += 8) {
                uint32_t* p = d + i + k;
                const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(colour, dv, alphaMask));
            }
            continue;
        }
        __m256i w = _mm256_cvtepu8_epi16(x);
        // floor(a * v / 255) as (x * 0x8081) >> 23, exact below 65536.
        if (a != 255)
            w = _mm256_srli_epi16(
                _mm256_mulhi_epu16(_mm256_mullo_epi16(w, opacity), _mm256_set1_epi16(int16_t(0x8081))), 7);
        // The source weight w + 1, lowered to 0 at w = 0 and to 255 at w = 255 (masks count -1).
        const __m256i ws = _mm256_add_epi16(
            _mm256_add_epi16(w, _mm256_set1_epi16(1)),
            _mm256_add_epi16(_mm256_cmpeq_epi16(w, _mm256_setzero_si256()), _mm256_cmpeq_epi16(w, c255)));
        const __m256i wd = _mm256_sub_epi16(c255, w);
        NormalByWeightEightAvx2(d + i, colour16, _mm256_permute2x128_si256(ws, ws, 0x00),
                                _mm256_permute2x128_si256(wd, wd, 0x00));
        NormalByWeightEightAvx2(d + i + 8, colour16, _mm256_permute2x128_si256(ws, ws, 0x11),
                                _mm256_permute2x128_si256(wd, wd, 0x11));
    }
    return i;
}

}  // namespace tavu::simd
