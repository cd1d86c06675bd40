// Eight pixels per register: the AVX2 instance of the vector operations (see simd_ops_sse2.h).
// Include it only from files compiled for AVX2, and only run what they build after GetSimdLevel
// answered Avx2: every function here is inline, and an inline function compiled for AVX2 in a
// file shared with plain builds could be picked by the linker for the plain callers.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace tavu::simd {

struct TAvx2Ops {
    using I = __m256i;
    using F = __m256;
    static constexpr int kLanes = 8;

    static I Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    // Eight bytes, one to each lane.
    static I LoadBytes(const uint8_t* p) {
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }
    static void Store(uint32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static I Set1(uint32_t v) { return _mm256_set1_epi32(int32_t(v)); }
    static I Zero() { return _mm256_setzero_si256(); }

    template <int kShift>
    static I Srli(I x) {
        return _mm256_srli_epi32(x, kShift);
    }
    template <int kShift>
    static I Slli(I x) {
        return _mm256_slli_epi32(x, kShift);
    }
    static I And(I a, I b) { return _mm256_and_si256(a, b); }
    static I Or(I a, I b) { return _mm256_or_si256(a, b); }
    static I Add(I a, I b) { return _mm256_add_epi32(a, b); }
    static I Sub(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I CmpEq(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    static I Select(I mask, I a, I b) { return _mm256_blendv_epi8(b, a, mask); }
    static bool AllSet(I mask) { return _mm256_movemask_epi8(mask) == -1; }
    static bool NoneSet(I mask) { return _mm256_movemask_epi8(mask) == 0; }
    // Whether the alpha byte of every lane is 0, whether it is 255 in every lane, and whether one of
    // the two holds: each one test.
    static bool AlphaNone(I x) { return _mm256_testz_si256(x, _mm256_set1_epi32(int32_t(0xFF000000u))); }
    static bool AlphaFull(I x) { return _mm256_testc_si256(x, _mm256_set1_epi32(int32_t(0xFF000000u))); }
    static bool AlphaNoneOrFull(I x) {
        return !_mm256_testnzc_si256(x, _mm256_set1_epi32(int32_t(0xFF000000u)));
    }

    template <int kByte>
    static I Byte(I x) {
        if constexpr (kByte == 3) return _mm256_srli_epi32(x, 24);
        if constexpr (kByte == 0) return _mm256_and_si256(x, _mm256_set1_epi32(255));
        // One shuffle instead of a shift and a mask.
        constexpr char k = char(kByte), z = char(-1);
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(k, z, z, z, char(k + 4), z, z, z, char(k + 8), z, z, z,
                                                       char(k + 12), z, z, z, k, z, z, z, char(k + 4), z, z,
                                                       z, char(k + 8), z, z, z, char(k + 12), z, z, z));
    }

    static I Madd16(I a, I b) { return _mm256_madd_epi16(a, b); }
    static I MulHiU16(I a, I b) { return _mm256_mulhi_epu16(a, b); }
    static I MulLo16(I a, I b) { return _mm256_mullo_epi16(a, b); }
    static I Add16(I a, I b) { return _mm256_add_epi16(a, b); }
    static I Min16(I a, I b) { return _mm256_min_epi16(a, b); }  // signed
    static I Sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
    static I Set1_16(uint16_t v) { return _mm256_set1_epi16(int16_t(v)); }
    template <int kShift>
    static I Srli16(I x) {
        return _mm256_srli_epi16(x, kShift);
    }
    // Within each 128-bit half, as the SSE2 forms; Narrow16 puts the pixels back in place.
    static I WidenLo8(I x) { return _mm256_unpacklo_epi8(x, _mm256_setzero_si256()); }
    static I WidenHi8(I x) { return _mm256_unpackhi_epi8(x, _mm256_setzero_si256()); }
    static I Narrow16(I lo, I hi) { return _mm256_packus_epi16(lo, hi); }
    // The low 16 bits of each lane into the four 16-bit lanes of its pixel's channels, one byte
    // shuffle each (every weight spread is below 65536).
    static I SpreadLo(I w) {
        return _mm256_shuffle_epi8(w, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1,
                                                       0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    }
    static I SpreadHi(I w) {
        return _mm256_shuffle_epi8(
            w, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8, 9, 8,
                                9, 12, 13, 12, 13, 12, 13, 12, 13));
    }
    // One shuffle each: the alpha byte of each pixel into its four 16-bit lanes.
    static I SpreadAlphaLo(I x) {
        constexpr char z = char(-1);
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z, 3, z,
                                                       3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z));
    }
    static I SpreadAlphaHi(I x) {
        constexpr char z = char(-1);
        return _mm256_shuffle_epi8(
            x, _mm256_setr_epi8(11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z, 11, z, 11, z, 11, z,
                                11, z, 15, z, 15, z, 15, z, 15, z));
    }
    static I CmpEq16(I a, I b) { return _mm256_cmpeq_epi16(a, b); }

    static I PackBgra(I b, I g, I r, I a) {
        // Each half: b0..b3 g0..g3 r0..r3 a0..a3 as bytes, then one shuffle puts each pixel together.
        const I bytes = _mm256_packus_epi16(_mm256_packus_epi32(b, g), _mm256_packus_epi32(r, a));
        return _mm256_shuffle_epi8(
            bytes, _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5,
                                    9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    }

    static constexpr bool kHasMulLo32 = true;
    static I MulLo32(I a, I b) { return _mm256_mullo_epi32(a, b); }

    static F ToFloat(I x) { return _mm256_cvtepi32_ps(x); }
    static I Truncate(F x) { return _mm256_cvttps_epi32(x); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F AddF(F a, F b) { return _mm256_add_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
};

}  // namespace tavu::simd
