// SSE2 building blocks for the row kernels: four pixels per register, widened to 16-bit lanes for
// the products. Every function here gives exactly the integer result of the scalar rule it names, so the
// kernels may mix the two freely (SIMD for whole groups of four, scalar for the rest).
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "image/mix_weights.h"

namespace tavu::sse2 {

inline __m128i Zero() {
    return _mm_setzero_si128();
}
inline __m128i AlphaMask() {
    return _mm_set1_epi32(int32_t(0xFF000000u));
}
inline __m128i Bytes255() {
    return _mm_set1_epi32(255);
}

inline __m128i Load4(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store4(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Four bytes widened into the low byte of each 32-bit lane.
inline __m128i Load4Bytes(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    const __m128i z = Zero();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), z), z);
}

// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

inline bool AllSet(__m128i mask) {
    return _mm_movemask_epi8(mask) == 0xFFFF;
}
inline bool AnySet(__m128i mask) {
    return _mm_movemask_epi8(mask) != 0;
}

// floor(x / 255) for every unsigned 16-bit lane: (x * 0x8081) >> 23 is exact on 0..65535.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(0x8081))), 7);
}

// floor(a * x / 255) for 32-bit lanes holding 0..255 each, with the same a in every lane.
inline __m128i ScaleBy(__m128i x, __m128i a32) {
    return Div255(_mm_mullo_epi16(x, a32));
}

// A 0..256 weight per 32-bit lane spread over the four 16-bit lanes of its pixel: the low pair of
// pixels in *lo, the high pair in *hi.
inline void SpreadWeights(__m128i w32, __m128i* lo, __m128i* hi) {
    const __m128i w16 = _mm_or_si128(w32, _mm_slli_epi32(w32, 16));
    *lo = _mm_unpacklo_epi32(w16, w16);
    *hi = _mm_unpackhi_epi32(w16, w16);
}

// floor((s*(w+1) + d*(255-w)) / 256) per channel (BlendPixelNormal). Sums stay below 65281.
inline __m128i MixNormal16(__m128i s16, __m128i d16, __m128i w16) {
    const __m128i ws = _mm_add_epi16(w16, _mm_set1_epi16(1));
    const __m128i wd = _mm_sub_epi16(_mm_set1_epi16(255), w16);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, ws), _mm_mullo_epi16(d16, wd)), 8);
}

// min(255, floor((s*(w+1) + d*(255-w) + 1) / 255)) per channel; sums stay below 65282 and the
// pack saturates the one result that reaches 256.
inline __m128i MixRound255_16(__m128i s16, __m128i d16, __m128i w16) {
    const __m128i one = _mm_set1_epi16(1);
    const __m128i ws = _mm_add_epi16(w16, one);
    const __m128i wd = _mm_sub_epi16(_mm_set1_epi16(255), w16);
    return Div255(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, ws), _mm_mullo_epi16(d16, wd)), one));
}

// floor((d*(255-w) + s*w) / 255) per channel.
inline __m128i Lerp255_16(__m128i s16, __m128i d16, __m128i w16) {
    const __m128i wd = _mm_sub_epi16(_mm_set1_epi16(255), w16);
    return Div255(_mm_add_epi16(_mm_mullo_epi16(s16, w16), _mm_mullo_epi16(d16, wd)));
}

// floor(y / 255) for lanes y up to 65534, given y + 1: ((y + 1) * 257) >> 16 is exact there, and
// the + 1 folds into an add the caller makes anyway.
inline __m128i Div255OfNext(__m128i yPlus1) {
    return _mm_mulhi_epu16(yPlus1, _mm_set1_epi16(257));
}

// Two pixels in 16-bit lanes mixed by the weight pairs of their weights: s*src + d*dst + bias.
inline __m128i MixPair(__m128i s16, __m128i d16, const TMixWeights& e0, const TMixWeights& e1, __m128i bias) {
    const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(&e0));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(&e1));
    return _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, _mm_unpacklo_epi64(a, b)),
                                       _mm_mullo_epi16(d16, _mm_unpackhi_epi64(a, b))),
                         bias);
}

// Four pixels mixed through a weight table, w0..w3 the table indices of the pixels; each lane
// becomes floor((s*src + d*dst + kExtra) / 255), kExtra 0 or 1.
template <int kExtra>
inline __m128i TableMix255(__m128i sv, __m128i dv, const TMixWeights* table, uint32_t w0, uint32_t w1,
                           uint32_t w2, uint32_t w3) {
    const __m128i z = Zero();
    const __m128i bias = _mm_set1_epi16(int16_t(kExtra + 1));
    const __m128i lo =
        MixPair(_mm_unpacklo_epi8(sv, z), _mm_unpacklo_epi8(dv, z), table[w0], table[w1], bias);
    const __m128i hi =
        MixPair(_mm_unpackhi_epi8(sv, z), _mm_unpackhi_epi8(dv, z), table[w2], table[w3], bias);
    return _mm_packus_epi16(Div255OfNext(lo), Div255OfNext(hi));
}

// The same with (s*src + d*dst) >> 8.
inline __m128i TableMix256(__m128i sv, __m128i dv, const TMixWeights* table, uint32_t w0, uint32_t w1,
                           uint32_t w2, uint32_t w3) {
    const __m128i z = Zero();
    const __m128i lo = MixPair(_mm_unpacklo_epi8(sv, z), _mm_unpacklo_epi8(dv, z), table[w0], table[w1], z);
    const __m128i hi = MixPair(_mm_unpackhi_epi8(sv, z), _mm_unpackhi_epi8(dv, z), table[w2], table[w3], z);
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

// Applies a 16-bit lane formula f(s16, d16, w16) to four pixels with per-pixel weights w32.
template <class F>
inline __m128i ApplyWeighted(__m128i s, __m128i d, __m128i w32, F f) {
    const __m128i z = Zero();
    __m128i wl, wh;
    SpreadWeights(w32, &wl, &wh);
    const __m128i lo = f(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z), wl);
    const __m128i hi = f(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z), wh);
    return _mm_packus_epi16(lo, hi);
}

}  // namespace tavu::sse2
