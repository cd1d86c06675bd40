#include "image/nearest_span.h"

#include <immintrin.h>

#include <climits>

#include "image/simd_level.h"
#include "image/simd_target.h"

namespace tavu {

namespace {

// Whole groups of eight while their source run of eight pixels lies inside the row; answers how
// many samples it wrote.
SORVEL_TARGET_AVX2 int32_t NearestRunAvx2(const uint32_t* src, int32_t units, uint32_t* dst, int32_t count,
                                          int32_t start, int32_t step) {
    const __m256i steps =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const int64_t pos = start + int64_t(i) * step;
        const int32_t first = int32_t(pos >> 16);
        if (first + 8 > units) break;
        // Offsets from the first sampled pixel: at most 7 when the step is at most one pixel.
        const __m256i offset =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_set1_epi32(int32_t(pos & 0xFFFF)), steps), 16);
        const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + first));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permutevar8x32_epi32(run, offset));
    }
    return i;
}

// Steps beyond one pixel (a reduction): each group of eight gathered at once; every sample lies
// in the row by the caller's promise.
SORVEL_TARGET_AVX2 int32_t NearestGatherAvx2(const uint32_t* src, uint32_t* dst, int32_t count, int32_t start,
                                             int32_t step) {
    // Within a group the positions grow by at most 7 steps past the fraction of the first, which
    // must not leave 32 bits.
    if (65535 + 7 * int64_t(step) > INT32_MAX) return 0;
    const __m256i steps =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step));
    int64_t pos = start;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8, pos += 8 * int64_t(step)) {
        const __m256i offset =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_set1_epi32(int32_t(pos & 0xFFFF)), steps), 16);
        const __m256i samples =
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(src + (pos >> 16)), offset, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), samples);
    }
    return i;
}

}  // namespace

void NearestSpan32(const uint32_t* src, int32_t units, uint32_t* dst, int32_t count, int32_t start,
                   int32_t step) {
    int32_t i = 0;
    if (GetSimdLevel() == TSimdLevel::Avx2 && step > 0 && start >= 0)
        i = step <= 65536 ? NearestRunAvx2(src, units, dst, count, start, step)
                          : NearestGatherAvx2(src, dst, count, start, step);
    for (int64_t pos = start + int64_t(i) * step; i < count; ++i, pos += step) dst[i] = src[pos >> 16];
}

}  // namespace tavu
