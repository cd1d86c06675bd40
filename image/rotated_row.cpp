#include "image/rotated_row.h"

#include <cstring>

#include "image/fixed16.h"
#include "image/simd_level.h"
#include "image/simd_target.h"

#include <immintrin.h>

namespace tavu {

namespace {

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

// The positions of eight samples from the i-th on, as 32-bit lanes: inside the run they lie in the
// source, which is narrower and lower than 32768 pixels, and seven steps fit 32 bits.
inline bool FitsLanes(const TRotatedRow& row) {
    constexpr int64_t kStepLimit = int64_t(1) << 27;
    return row.srcWidth < 32768 && row.srcHeight < 32768 && row.du > -kStepLimit && row.du < kStepLimit &&
           row.dv > -kStepLimit && row.dv < kStepLimit;
}

// Offsets into the source of eight samples from position (u, v), and their fractions.
struct TLanes8 {
    __m256i at, fx, fy;
};

SORVEL_TARGET_AVX2 inline TLanes8 Lanes8(const TRotatedRow& row, int64_t u, int64_t v, __m256i stepsU,
                                         __m256i stepsV) {
    const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)), stepsU);
    const __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(int32_t(v)), stepsV);
    TLanes8 l;
    l.at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), _mm256_set1_epi32(row.srcWidth)),
                            _mm256_srai_epi32(uu, 16));
    l.fx = _mm256_and_si256(_mm256_srli_epi32(uu, 8), _mm256_set1_epi32(255));
    l.fy = _mm256_and_si256(_mm256_srli_epi32(vv, 8), _mm256_set1_epi32(255));
    return l;
}

// Nearest: eight samples gathered at once.
SORVEL_TARGET_AVX2 int64_t NearestRunAvx2(const TRotatedRow& row, uint32_t* dst, int64_t begin, int64_t end) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepsU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int32_t(row.du)));
    const __m256i stepsV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int32_t(row.dv)));
    int64_t i = begin;
    for (; i + 8 <= end; i += 8) {
        const TLanes8 l = Lanes8(row, row.u + i * row.du, row.v + i * row.dv, stepsU, stepsV);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(row.src), l.at, 4));
    }
    return i;
}

// Eight pairs of neighbours, samples 0-3 in a and 4-7 in b, split into the left and the right ones.
SORVEL_TARGET_AVX2 inline void SplitPairs8(__m256 a, __m256 b, __m256i* left, __m256i* right) {
    // Within each half the shuffle takes samples 0 1 4 5 and 2 3 6 7; the permute puts them in order.
    const __m256i l = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256i r = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    *left = _mm256_permute4x64_epi64(l, _MM_SHUFFLE(3, 1, 2, 0));
    *right = _mm256_permute4x64_epi64(r, _MM_SHUFFLE(3, 1, 2, 0));
}

// The two neighbours in one row of eight samples, each pair gathered as one 64-bit word.
SORVEL_TARGET_AVX2 inline void GatherPairs8(const uint32_t* row, __m256i at, __m256i* left, __m256i* right) {
    const auto* words = reinterpret_cast<const long long*>(row);
    SplitPairs8(_mm256_castsi256_ps(_mm256_i32gather_epi64(words, _mm256_castsi256_si128(at), 4)),
                _mm256_castsi256_ps(_mm256_i32gather_epi64(words, _mm256_extracti128_si256(at, 1), 4)), left, right);
}

// Adds w times the channels of p to the 16-bit fields: blue and red to lo, green and alpha to hi.
SORVEL_TARGET_AVX2 inline void AddWeighted8(__m256i p, __m256i w, __m256i* lo, __m256i* hi) {
    const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
    const __m256i both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    *lo = _mm256_add_epi16(*lo, _mm256_mullo_epi16(_mm256_and_si256(p, pairs), both));
    *hi = _mm256_add_epi16(*hi, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), pairs), both));
}

// Eight pixels mixed from their four neighbours with the weights of three of them (the fourth takes
// what remains of 255), the colour channels written over dst with its alpha kept; flat blocks are
// copied whole, alpha included.
SORVEL_TARGET_AVX2 inline void StoreBilinear8(__m256i p00, __m256i p10, __m256i p01, __m256i p11, __m256i w00,
                                             __m256i w10, __m256i w01, uint32_t* dst) {
    const __m256i c255 = _mm256_set1_epi32(255);
    const __m256i pairs = _mm256_set1_epi32(0x00FF00FF), round = _mm256_set1_epi16(510);
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i w11 = _mm256_sub_epi32(_mm256_sub_epi32(c255, w00), _mm256_add_epi32(w10, w01));
    __m256i lo = round, hi = round;
    AddWeighted8(p00, w00, &lo, &hi);
    AddWeighted8(p10, w10, &lo, &hi);
    AddWeighted8(p01, w01, &lo, &hi);
    AddWeighted8(p11, w11, &lo, &hi);
    const __m256i mix = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(lo, 8), pairs),
                                        _mm256_andnot_si256(pairs, hi));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    const __m256i mixed = _mm256_blendv_epi8(mix, d, alpha);
    const __m256i flat = _mm256_and_si256(_mm256_cmpeq_epi32(p00, p10),
                                          _mm256_and_si256(_mm256_cmpeq_epi32(p00, p01), _mm256_cmpeq_epi32(p00, p11)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_blendv_epi8(mixed, p00, flat));
}

// Bilinear, eight at a time, as the SSE2 path: the channels in 16-bit fields (blue and red in one
// multiply, green and alpha in another), each sum at most 255 * 255 + 510.
SORVEL_TARGET_AVX2 int64_t BilinearRunAvx2(const TRotatedRow& row, uint32_t* dst, int64_t begin, int64_t end) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepsU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int32_t(row.du)));
    const __m256i stepsV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int32_t(row.dv)));
    const __m256i c255 = _mm256_set1_epi32(255), c256 = _mm256_set1_epi32(256), one = _mm256_set1_epi32(1);
    int64_t i = begin;
    for (; i + 8 <= end; i += 8) {
        const TLanes8 l = Lanes8(row, row.u + i * row.du, row.v + i * row.dv, stepsU, stepsV);
        __m256i p00, p10, p01, p11;
        GatherPairs8(row.src, l.at, &p00, &p10);
        GatherPairs8(row.src + row.srcWidth, l.at, &p01, &p11);
        const __m256i left = _mm256_sub_epi32(c256, l.fx), right = _mm256_add_epi32(l.fx, one);
        const __m256i fyInv = _mm256_sub_epi32(c255, l.fy);
        const __m256i w00 = _mm256_srli_epi32(_mm256_mullo_epi32(left, fyInv), 8);
        const __m256i w10 = _mm256_srli_epi32(_mm256_mullo_epi32(right, fyInv), 8);
        const __m256i w01 = _mm256_srli_epi32(_mm256_mullo_epi32(left, l.fy), 8);
        StoreBilinear8(p00, p10, p01, p11, w00, w10, w01, dst + i);
    }
    return i;
}

// The two neighbours at x and x + 1 of four samples, loaded as 64-bit words.
SORVEL_TARGET_AVX2 inline __m256i LoadPairs4(const uint32_t* row, int64_t x0, int64_t x1, int64_t x2, int64_t x3) {
    const __m128i a = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x0)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x1)));
    const __m128i b = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x2)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x3)));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

// The pairs of eight samples of one source row at columns x[0..7], loaded rather than gathered.
SORVEL_TARGET_AVX2 inline void LoadPairs8(const uint32_t* row, const int64_t* x, __m256i* left, __m256i* right) {
    SplitPairs8(_mm256_castsi256_ps(LoadPairs4(row, x[0], x[1], x[2], x[3])),
                _mm256_castsi256_ps(LoadPairs4(row, x[4], x[5], x[6], x[7])), left, right);
}

// Bilinear along a straight row (no vertical step): every sample reads the same two source rows
// with the same vertical fraction, so the rows are fixed once, the pairs are loaded directly
// rather than gathered, and the weights (products below 65536) are formed in 16-bit multiplies.
// The mix after the weights is StoreBilinear8's, as in BilinearRunAvx2.
SORVEL_TARGET_AVX2 int64_t BilinearStraightRunAvx2(const TRotatedRow& row, uint32_t* dst, int64_t begin,
                                                    int64_t end) {
    const uint32_t* top = row.src + (row.v >> 16) * int64_t(row.srcWidth);
    const uint32_t* bottom = top + row.srcWidth;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepsU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int32_t(row.du)));
    const int32_t fy = int32_t(row.v >> 8) & 255;
    const __m256i fyv = _mm256_set1_epi32(fy), fyInv = _mm256_set1_epi32(255 - fy);
    const __m256i c255 = _mm256_set1_epi32(255), c256 = _mm256_set1_epi32(256), one = _mm256_set1_epi32(1);
    int64_t i = begin;
    for (; i + 8 <= end; i += 8) {
        const int64_t u = row.u + i * row.du;
        int64_t x[8];
        for (int k = 0; k < 8; ++k) x[k] = (u + k * row.du) >> 16;
        const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)), stepsU);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, 8), c255);
        __m256i p00, p10, p01, p11;
        LoadPairs8(top, x, &p00, &p10);
        LoadPairs8(bottom, x, &p01, &p11);
        const __m256i left = _mm256_sub_epi32(c256, fx), right = _mm256_add_epi32(fx, one);
        const __m256i w00 = _mm256_srli_epi32(_mm256_mullo_epi16(left, fyInv), 8);
        const __m256i w10 = _mm256_srli_epi32(_mm256_mullo_epi16(right, fyInv), 8);
        const __m256i w01 = _mm256_srli_epi32(_mm256_mullo_epi16(left, fyv), 8);
        StoreBilinear8(p00, p10, p01, p11, w00, w10, w01, dst + i);
    }
    return i;
}

}  // namespace

void DrawRotatedRowNearest(const TRotatedRow& row, uint32_t* dst, int32_t count) {
    int64_t begin = 0, end = count;
    NarrowStepRun(row.u, row.du, 0, int64_t(row.srcWidth) << 16, &begin, &end);
    NarrowStepRun(row.v, row.dv, 0, int64_t(row.srcHeight) << 16, &begin, &end);
    if (begin >= end) return;
    if (GetSimdLevel() == TSimdLevel::Avx2 && FitsLanes(row) && !(row.du == 65536 && row.dv == 0))
        begin = NearestRunAvx2(row, dst, begin, end);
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
    switch (GetSimdLevel()) {
        case TSimdLevel::Avx2:
            if (FitsLanes(row)) begin = row.dv == 0 ? BilinearStraightRunAvx2(row, dst, begin, end)
                                                    : BilinearRunAvx2(row, dst, begin, end);
            [[fallthrough]];
        case TSimdLevel::Sse2:
            BilinearRunSse2(row, dst, begin, end);
            return;
        default:
            BilinearRunScalar(row, dst, begin, end);
            return;
    }
}

}  // namespace tavu
