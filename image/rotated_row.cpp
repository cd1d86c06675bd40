#include "image/rotated_row.h"

#include <cstring>

#include "image/fixed16.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavu {

namespace {

bool g_simd = true;

struct TWeights {
    uint32_t w00, w10, w01, w11;
};

inline TWeights WeightsAt(int64_t u, int64_t v) {
    const uint32_t fx = uint32_t(u >> 8) & 255, fy = uint32_t(v >> 8) & 255;
    TWeights w;
    w.w00 = ((256 - fx) * (255 - fy)) >> 8;
    w.w10 = ((fx + 1) * (255 - fy)) >> 8;
    w.w01 = ((256 - fx) * fy) >> 8;
    w.w11 = 255 - w.w00 - w.w10 - w.w01;
    return w;
}

// The rule: each colour channel separately, alpha from the destination.
inline uint32_t MixScalar(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, const TWeights& w,
                          uint32_t dest) {
    uint32_t out = dest & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (w.w00 * ((p00 >> shift) & 255) + w.w10 * ((p10 >> shift) & 255) +
                            w.w01 * ((p01 >> shift) & 255) + w.w11 * ((p11 >> shift) & 255) + 510) >>
                           8;
        out |= c << shift;
    }
    return out;
}

void BilinearRunScalar(const TRotatedRow& row, uint32_t* dst, int64_t begin, int64_t end) {
    const int64_t stride = row.srcWidth;
    int64_t u = row.u + begin * row.du, v = row.v + begin * row.dv;
    for (int64_t i = begin; i < end; ++i, u += row.du, v += row.dv) {
        const uint32_t* top = row.src + (v >> 16) * stride + (u >> 16);
        const uint32_t* bottom = top + stride;
        const uint32_t p00 = top[0];
        // Flat areas skip the weighting.
        if (p00 == top[1] && p00 == bottom[0] && p00 == bottom[1]) {
            dst[i] = p00;
            continue;
        }
        dst[i] = MixScalar(p00, top[1], bottom[0], bottom[1], WeightsAt(u, v), dst[i]);
    }
}

#if defined(__SSE2__)
// All four channels in 16-bit lanes: the weights sum to 255, so every channel sum plus 510 stays
// within 65535 and 16-bit adds are exact. The two neighbours in a source row are adjacent and
// load as one 64-bit pair; the weights are formed in the lanes too.
void BilinearRunSse2(const TRotatedRow& row, uint32_t* dst, int64_t begin, int64_t end) {
    const int64_t stride = row.srcWidth;
    const __m128i zero = _mm_setzero_si128();
    // Lanes 0-3 take 256 - fx, lanes 4-7 take fx + 1.
    const __m128i negLow = _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1);
    const __m128i base = _mm_set_epi16(1, 1, 1, 1, 256, 256, 256, 256);
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i round = _mm_set1_epi16(510);
    int64_t u = row.u + begin * row.du, v = row.v + begin * row.dv;
    for (int64_t i = begin; i < end; ++i, u += row.du, v += row.dv) {
        const uint32_t* top = row.src + (v >> 16) * stride + (u >> 16);
        const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + stride));
        const __m128i all = _mm_unpacklo_epi64(t, b);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, _mm_shuffle_epi32(all, 0))) == 0xFFFF) {
            dst[i] = uint32_t(_mm_cvtsi128_si32(t));
            continue;
        }
        const __m128i fx = _mm_set1_epi16(short((u >> 8) & 255));
        const __m128i fy = _mm_set1_epi16(short((v >> 8) & 255));
        const __m128i a = _mm_add_epi16(base, _mm_sub_epi16(_mm_xor_si128(fx, negLow), negLow));
        const __m128i wt = _mm_srli_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(c255, fy)), 8);  // w00 | w10
        const __m128i w01 = _mm_srli_epi16(_mm_mullo_epi16(a, fy), 8);                      // w01 | -
        const __m128i w0010 = _mm_add_epi16(wt, _mm_shuffle_epi32(wt, _MM_SHUFFLE(1, 0, 3, 2)));
        const __m128i w11 = _mm_sub_epi16(_mm_sub_epi16(c255, w0010), w01);
        const __m128i wb = _mm_unpacklo_epi64(w01, w11);  // w01 | w11
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), wt),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, round), 8);
        const uint32_t rgb = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero))) & 0x00FFFFFFu;
        dst[i] = (dst[i] & 0xFF000000u) | rgb;
    }
}
#endif

}  // namespace

void DrawRotatedRowNearest(const TRotatedRow& row, uint32_t* dst, int32_t count) {
    int64_t begin = 0, end = count;
    NarrowStepRun(row.u, row.du, 0, int64_t(row.srcWidth) << 16, &begin, &end);
    NarrowStepRun(row.v, row.dv, 0, int64_t(row.srcHeight) << 16, &begin, &end);
    if (begin >= end) return;
    const int64_t stride = row.srcWidth;
    int64_t u = row.u + begin * row.du, v = row.v + begin * row.dv;
    if (row.du == 65536 && row.dv == 0) {
        // Straight and unscaled: one run of the source row.
        std::memcpy(dst + begin, row.src + (v >> 16) * stride + (u >> 16), size_t(end - begin) * sizeof(uint32_t));
        return;
    }
    for (int64_t i = begin; i < end; ++i, u += row.du, v += row.dv)
        dst[i] = row.src[(v >> 16) * stride + (u >> 16)];
}

void DrawRotatedRowBilinear(const TRotatedRow& row, uint32_t* dst, int32_t count) {
    // The block's last column and row must exist: a source narrower than two pixels gives none.
    if (row.srcWidth < 2 || row.srcHeight < 2) return;
    int64_t begin = 0, end = count;
    NarrowStepRun(row.u, row.du, 0, int64_t(row.srcWidth - 1) << 16, &begin, &end);
    NarrowStepRun(row.v, row.dv, 0, int64_t(row.srcHeight - 1) << 16, &begin, &end);
    if (begin >= end) return;
#if defined(__SSE2__)
    if (g_simd) {
        BilinearRunSse2(row, dst, begin, end);
        return;
    }
#endif
    BilinearRunScalar(row, dst, begin, end);
}

void SetRotatedRowSimdForTesting(bool enabled) {
    g_simd = enabled;
}

}  // namespace tavu
