#include "image/nearest_span.h"

#include <immintrin.h>

#include <climits>

#include "image/simd_level.h"
#include "image/simd_target.h"

namespace tavu {

namespace {

// Steps of up to kRuns pixels: a group's eight samples lie within kRuns runs of eight pixels from
// its first sampled pixel, each run permuted by the samples' offsets from that pixel. With two runs
// bit 3 of an offset picks the second; with four (steps of two to four pixels, the quarter-size
// views and those just above) bit 3 picks within the first two and the last two, bit 4 between
// those pairs. Whole groups while the runs lie inside the row; answers how many samples it wrote.
template <int kRuns>
SORVEL_TARGET_AVX2 int32_t NearestRunsAvx2(const uint32_t* src, int32_t units, uint32_t* dst, int32_t count,
                                           int32_t start, int32_t step) {
    static_assert(kRuns == 1 || kRuns == 2 || kRuns == 4);
    const __m256i steps =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const int64_t pos = start + int64_t(i) * step;
        const int32_t first = int32_t(pos >> 16);
        if (first + 8 * kRuns > units) break;
        const __m256i offset =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_set1_epi32(int32_t(pos & 0xFFFF)), steps), 16);
        __m256 runs[kRuns];
        for (int k = 0; k < kRuns; ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + first + 8 * k));
            runs[k] = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(v, offset));
        }
        // blendv takes each lane's top bit: bit 3 and bit 4 of the offset moved there.
        __m256 picked = runs[0];
        if constexpr (kRuns >= 2) {
            const __m256 bit3 = _mm256_castsi256_ps(_mm256_slli_epi32(offset, 28));
            picked = _mm256_blendv_ps(runs[0], runs[1], bit3);
            if constexpr (kRuns == 4) {
                const __m256 bit4 = _mm256_castsi256_ps(_mm256_slli_epi32(offset, 27));
                picked = _mm256_blendv_ps(picked, _mm256_blendv_ps(runs[2], runs[3], bit3), bit4);
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_castps_si256(picked));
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

// Eight-bit samples of steps up to about two pixels: eight samples lie within sixteen bytes of
// the first, which one byte shuffle picks out. Whole groups while the sixteen bytes lie inside the
// row; answers how many samples it wrote.
SORVEL_TARGET_AVX2 int32_t NearestBytesAvx2(const uint8_t* src, int32_t units, uint8_t* dst, int32_t count,
                                            int32_t start, int32_t step) {
    // The last of eight samples must land within the sixteen bytes.
    if (65535 + 7 * int64_t(step) >= (int64_t(16) << 16)) return 0;
    const __m128i stepsLo = _mm_setr_epi32(0, step, 2 * step, 3 * step);
    const __m128i stepsHi = _mm_setr_epi32(4 * step, 5 * step, 6 * step, 7 * step);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const int64_t pos = start + int64_t(i) * step;
        const int32_t first = int32_t(pos >> 16);
        if (first + 16 > units) break;
        const __m128i fraction = _mm_set1_epi32(int32_t(pos & 0xFFFF));
        const __m128i lo = _mm_srli_epi32(_mm_add_epi32(fraction, stepsLo), 16);
        const __m128i hi = _mm_srli_epi32(_mm_add_epi32(fraction, stepsHi), 16);
        const __m128i offset = _mm_packs_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128());
        const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + first));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_shuffle_epi8(run, offset));
    }
    return i;
}

}  // namespace

void NearestSpan32(const uint32_t* src, int32_t units, uint32_t* dst, int32_t count, int32_t start,
                   int32_t step) {
    int32_t i = 0;
    if (GetSimdLevel() == TSimdLevel::Avx2 && step > 0 && start >= 0) {
        if (step <= 65536)
            i = NearestRunsAvx2<1>(src, units, dst, count, start, step);
        else if (step <= 131072)
            i = NearestRunsAvx2<2>(src, units, dst, count, start, step);
        else if (step <= 262144)
            i = NearestRunsAvx2<4>(src, units, dst, count, start, step);
        // The rest of the row (its last pixels, or longer steps) gathered.
        if (step > 65536 && i < count) {
            const int64_t pos = start + int64_t(i) * step;
            i += NearestGatherAvx2(src + (pos >> 16), dst + i, count - i, int32_t(pos & 0xFFFF), step);
        }
    }
    for (int64_t pos = start + int64_t(i) * step; i < count; ++i, pos += step) dst[i] = src[pos >> 16];
}

void NearestSpan8(const uint8_t* src, int32_t units, uint8_t* dst, int32_t count, int32_t start,
                  int32_t step) {
    int32_t i = 0;
    if (GetSimdLevel() == TSimdLevel::Avx2 && step > 0 && start >= 0)
        i = NearestBytesAvx2(src, units, dst, count, start, step);
    for (int64_t pos = start + int64_t(i) * step; i < count; ++i, pos += step) dst[i] = src[pos >> 16];
}

}  // namespace tavu
