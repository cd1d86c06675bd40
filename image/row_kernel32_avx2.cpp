// The AVX2 paths of the 32-bit row kernels. This file alone is compiled for AVX2 (see
// CMakeLists.txt): it includes nothing but the templated kernels and the AVX2 operations, so no
// function compiled here can stand in for one of the plain builds.
#include <immintrin.h>

#include "image/coverage_normal_avx2.h"
#include "image/normal_by_alpha_simd.h"
#include "image/normal_onto_any_simd.h"
#include "image/opacity_blends_simd.h"
#include "image/row_kernel32_simd.h"
#include "image/simd_ops_avx2.h"
#include "image/weighted_blends_simd.h"

namespace tavu {

using simd::TAvx2Ops;

int Blt32NormalOntoAnyAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return simd::NormalOntoAnyGroups<TAvx2Ops>(s, d, n, a);
}

int Stretch32NormalOntoAnyAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a, bool keepZeroWeight) {
    return keepZeroWeight ? simd::NormalOntoAnyScaledGroups<TAvx2Ops, true>(s, d, n, a)
                          : simd::NormalOntoAnyScaledGroups<TAvx2Ops, false>(s, d, n, a);
}

int Blt32NormalAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return simd::NormalByOpacityGroups<TAvx2Ops>(s, d, n, a);
}

int Blt32MultiplyAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return simd::MultiplyByOpacityGroups<TAvx2Ops>(s, d, n, a);
}

int Blt32NormalByAlphaAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return simd::NormalByAlphaGroups<TAvx2Ops>(s, d, n, a);
}

int Blt32AlphaWeightedAvx2(int mode, const uint32_t* s, uint32_t* d, int n, uint32_t a, bool vec) {
    if (mode == 14)
        return vec ? simd::AlphaWeightedGroups<TAvx2Ops, true, true>(s, d, n, a)
                   : simd::AlphaWeightedGroups<TAvx2Ops, false, true>(s, d, n, a);
    return vec ? simd::AlphaWeightedGroups<TAvx2Ops, true, false>(s, d, n, a)
               : simd::AlphaWeightedGroups<TAvx2Ops, false, false>(s, d, n, a);
}

int Coverage32Avx2(int mode, const uint8_t* v, uint32_t* d, int n, uint32_t c, uint32_t a, bool vec) {
    if (mode == 12) {
        // Sixteen at a time, then a group of eight if one is left.
        const int done = simd::CoverageNormalAvx2(v, d, n, c, a);
        return done + simd::CoverageGroups<TAvx2Ops, true>(12, v + done, d + done, n - done, c, a);
    }
    return vec ? simd::CoverageGroups<TAvx2Ops, true>(mode, v, d, n, c, a)
               : simd::CoverageGroups<TAvx2Ops, false>(mode, v, d, n, c, a);
}

int Bits32Avx2(int mode, const uint8_t* bits, uint32_t* d, int n, uint32_t c, uint32_t a, bool vec) {
    return vec ? simd::BitGroups<TAvx2Ops, true>(mode, bits, d, n, c, a)
               : simd::BitGroups<TAvx2Ops, false>(mode, bits, d, n, c, a);
}

// The bits straight from the packed row (bit `at` on, lowest bit first), eight to a group: each
// group's byte set in every lane and tested against that lane's own bit.
int BitsRow32Avx2(int mode, const uint8_t* row, int64_t at, uint32_t* d, int n, uint32_t c, uint32_t a,
                  bool vec) {
    const __m256i lanes = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i zero = _mm256_setzero_si256();
    const int shift = int(at & 7);
    const uint8_t* p = row + (at >> 3);
    // The group's eight bits; the byte after them is read only when the bits straddle two bytes.
    auto unsetAt = [&](int i) {
        const uint8_t* q = p + (i >> 3);
        const uint32_t two = shift ? uint32_t(q[0]) | uint32_t(q[1]) << 8 : q[0];
        const __m256i bits = _mm256_set1_epi32(int32_t((two >> shift) & 0xFF));
        return _mm256_cmpeq_epi32(_mm256_and_si256(bits, lanes), zero);
    };
    return vec ? simd::BitGroupsWith<TAvx2Ops, true>(mode, unsetAt, d, n, c, a)
               : simd::BitGroupsWith<TAvx2Ops, false>(mode, unsetAt, d, n, c, a);
}

void FloorQuotientsAvx2(const int32_t* num, const int32_t* den, int32_t* out, int n) {
    simd::FloorQuotients<TAvx2Ops>(num, den, out, n);
}

}  // namespace tavu
