// Four pixels per register: the SSE2 instance of the vector operations that the templated pixel
// kernels are written against (see simd_ops_avx2.h for the eight-pixel one). Lanes are 32 bits,
// one pixel each; the 16-bit forms work on the halves of those lanes.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace tavu::simd {

struct TSse2Ops {
    using I = __m128i;
    using F = __m128;
    static constexpr int kLanes = 4;

    static I Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // Four bytes, one to each lane.
    static I LoadBytes(const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, sizeof(v));
        const __m128i z = _mm_setzero_si128();
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), z), z);
    }
    static void Store(uint32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static I Set1(uint32_t v) { return _mm_set1_epi32(int32_t(v)); }
    static I Zero() { return _mm_setzero_si128(); }

    template <int kShift>
    static I Srli(I x) {
        return _mm_srli_epi32(x, kShift);
    }
    template <int kShift>
    static I Slli(I x) {
        return _mm_slli_epi32(x, kShift);
    }
    static I And(I a, I b) { return _mm_and_si128(a, b); }
    static I Or(I a, I b) { return _mm_or_si128(a, b); }
    static I Add(I a, I b) { return _mm_add_epi32(a, b); }
    static I Sub(I a, I b) { return _mm_sub_epi32(a, b); }
    static I CmpEq(I a, I b) { return _mm_cmpeq_epi32(a, b); }
    // mask ? a : b, the mask lanes all ones or all zeros.
    static I Select(I mask, I a, I b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }
    static bool AllSet(I mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static bool NoneSet(I mask) { return _mm_movemask_epi8(mask) == 0; }
    // Whether the alpha byte of every lane is 0, whether it is 255 in every lane, and whether one of
    // the two holds.
    static bool AlphaNone(I x) {
        return (_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())) & 0x8888) == 0x8888;
    }
    static bool AlphaFull(I x) {
        return (_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi32(-1))) & 0x8888) == 0x8888;
    }
    static bool AlphaNoneOrFull(I x) { return AlphaNone(x) || AlphaFull(x); }

    // Byte k (0 blue .. 3 alpha) of every lane, zero-extended.
    template <int kByte>
    static I Byte(I x) {
        if constexpr (kByte == 3) return _mm_srli_epi32(x, 24);
        return _mm_and_si128(_mm_srli_epi32(x, 8 * kByte), _mm_set1_epi32(255));
    }

    // 16-bit halves: products summed in pairs, high products, the plain 16-bit operations.
    static I Madd16(I a, I b) { return _mm_madd_epi16(a, b); }
    static I MulHiU16(I a, I b) { return _mm_mulhi_epu16(a, b); }
    static I MulLo16(I a, I b) { return _mm_mullo_epi16(a, b); }
    static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
    static I Min16(I a, I b) { return _mm_min_epi16(a, b); }  // signed
    static I Sub16(I a, I b) { return _mm_sub_epi16(a, b); }
    static I Set1_16(uint16_t v) { return _mm_set1_epi16(int16_t(v)); }
    template <int kShift>
    static I Srli16(I x) {
        return _mm_srli_epi16(x, kShift);
    }
    // Bytes widened to 16 bits (the low and the high half of the register), and narrowed back
    // with unsigned saturation.
    static I WidenLo8(I x) { return _mm_unpacklo_epi8(x, _mm_setzero_si128()); }
    static I WidenHi8(I x) { return _mm_unpackhi_epi8(x, _mm_setzero_si128()); }
    static I Narrow16(I lo, I hi) { return _mm_packus_epi16(lo, hi); }
    // A value in the low 16 bits of each 32-bit lane spread over the four 16-bit lanes of that
    // pixel, in the order WidenLo8 and WidenHi8 give the pixels.
    static I SpreadLo(I w) {
        const I w16 = _mm_or_si128(w, _mm_slli_epi32(w, 16));
        return _mm_unpacklo_epi32(w16, w16);
    }
    static I SpreadHi(I w) {
        const I w16 = _mm_or_si128(w, _mm_slli_epi32(w, 16));
        return _mm_unpackhi_epi32(w16, w16);
    }
    // The alpha byte of each pixel spread as SpreadLo and SpreadHi spread a value.
    static I SpreadAlphaLo(I x) { return SpreadLo(_mm_srli_epi32(x, 24)); }
    static I SpreadAlphaHi(I x) { return SpreadHi(_mm_srli_epi32(x, 24)); }
    static I CmpEq16(I a, I b) { return _mm_cmpeq_epi16(a, b); }

    // Four lanes of 0..255 each (blue, green, red, alpha) packed into pixels.
    static I PackBgra(I b, I g, I r, I a) {
        return _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)),
                            _mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(a, 24)));
    }

    // SSE2 has no 32-bit low product; the kernels multiply in floats instead.
    static constexpr bool kHasMulLo32 = false;

    static F ToFloat(I x) { return _mm_cvtepi32_ps(x); }
    static I Truncate(F x) { return _mm_cvttps_epi32(x); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F AddF(F a, F b) { return _mm_add_ps(a, b); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
};

}  // namespace tavu::simd
