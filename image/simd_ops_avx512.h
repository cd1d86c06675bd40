// Sixteen pixels per register: the AVX-512 instance of the vector operations (see
// simd_ops_sse2.h), as far as the mode-25 kernels use them. Masks are kept as vectors of all-ones
// and all-zeros lanes, as in the other instances, so that the kernels are written once. The same
// rule as for simd_ops_avx2.h holds: include it only from the file compiled for AVX-512, and run
// what it builds only where UseAvx512() answers true.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace tavu::simd {

struct TAvx512Ops {
    using I = __m512i;
    using F = __m512;
    static constexpr int kLanes = 16;

    static I Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
    static void Store(uint32_t* p, I v) { _mm512_storeu_si512(p, v); }
    static I Set1(uint32_t v) { return _mm512_set1_epi32(int32_t(v)); }
    static I Zero() { return _mm512_setzero_si512(); }

    template <int kShift>
    static I Srli(I x) {
        return _mm512_srli_epi32(x, kShift);
    }
    template <int kShift>
    static I Slli(I x) {
        return _mm512_slli_epi32(x, kShift);
    }
    static I And(I a, I b) { return _mm512_and_si512(a, b); }
    static I Or(I a, I b) { return _mm512_or_si512(a, b); }
    static I Add(I a, I b) { return _mm512_add_epi32(a, b); }
    static I Sub(I a, I b) { return _mm512_sub_epi32(a, b); }
    static I CmpEq(I a, I b) {
        return _mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(a, b), _mm512_set1_epi32(-1));
    }
    // mask ? a : b, bit by bit.
    static I Select(I mask, I a, I b) { return _mm512_ternarylogic_epi32(mask, a, b, 0xCA); }
    static bool AllSet(I mask) { return _mm512_cmpneq_epi32_mask(mask, _mm512_setzero_si512()) == 0xFFFF; }
    static bool AlphaNone(I x) { return _mm512_test_epi32_mask(x, Set1(0xFF000000u)) == 0; }
    static bool AlphaFull(I x) {
        const I alpha = Set1(0xFF000000u);
        return _mm512_cmpeq_epi32_mask(_mm512_and_si512(x, alpha), alpha) == 0xFFFF;
    }
    static bool AlphaNoneOrFull(I x) { return AlphaNone(x) || AlphaFull(x); }

    // Byte shuffles work within each 128-bit quarter, as in the other instances.
    static I Quarters(__m128i pattern) { return _mm512_broadcast_i32x4(pattern); }

    template <int kByte>
    static I Byte(I x) {
        if constexpr (kByte == 3) return _mm512_srli_epi32(x, 24);
        if constexpr (kByte == 0) return _mm512_and_si512(x, Set1(255));
        constexpr char k = char(kByte), z = char(-1);
        return _mm512_shuffle_epi8(x, Quarters(_mm_setr_epi8(k, z, z, z, char(k + 4), z, z, z, char(k + 8), z,
                                                             z, z, char(k + 12), z, z, z)));
    }

    static I Madd16(I a, I b) { return _mm512_madd_epi16(a, b); }
    static I MulHiU16(I a, I b) { return _mm512_mulhi_epu16(a, b); }
    static I MulLo16(I a, I b) { return _mm512_mullo_epi16(a, b); }
    static I Add16(I a, I b) { return _mm512_add_epi16(a, b); }
    static I Set1_16(uint16_t v) { return _mm512_set1_epi16(int16_t(v)); }
    template <int kShift>
    static I Srli16(I x) {
        return _mm512_srli_epi16(x, kShift);
    }
    static I WidenLo8(I x) { return _mm512_unpacklo_epi8(x, _mm512_setzero_si512()); }
    static I WidenHi8(I x) { return _mm512_unpackhi_epi8(x, _mm512_setzero_si512()); }
    static I Narrow16(I lo, I hi) { return _mm512_packus_epi16(lo, hi); }
    static I SpreadLo(I w) {
        return _mm512_shuffle_epi8(w,
                                   Quarters(_mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5)));
    }
    static I SpreadHi(I w) {
        return _mm512_shuffle_epi8(
            w, Quarters(_mm_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13)));
    }

    static I PackBgra(I b, I g, I r, I a) {
        const I bytes = _mm512_packus_epi16(_mm512_packus_epi32(b, g), _mm512_packus_epi32(r, a));
        return _mm512_shuffle_epi8(
            bytes, Quarters(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15)));
    }

    static constexpr bool kHasMulLo32 = true;
    static I MulLo32(I a, I b) { return _mm512_mullo_epi32(a, b); }

    static F ToFloat(I x) { return _mm512_cvtepi32_ps(x); }
    static I Truncate(F x) { return _mm512_cvttps_epi32(x); }
    static F Mul(F a, F b) { return _mm512_mul_ps(a, b); }
    static F AddF(F a, F b) { return _mm512_add_ps(a, b); }
    static F Div(F a, F b) { return _mm512_div_ps(a, b); }
};

}  // namespace tavu::simd
