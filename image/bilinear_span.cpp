#include "image/bilinear_span.h"

#include <immintrin.h>

#include "image/pixel_sse2.h"
#include "image/simd_level.h"
#include "image/simd_target.h"

namespace tavu {

namespace {

// Both paths hold one pixel per 32-bit lane. The weights (at most 256 x 255) and the alpha times
// weight products (at most 255 x 255) fit the low 16 bits of a lane, so 16-bit multiplies give
// them exactly. The channel sums reach 255 x 65025 < 2^24 and are formed in single precision,
// where every such integer is exact. The quotient sum / alphaSum is then divided correctly rounded:
// when it is not whole it lies at least 1 / 65025 below the next integer, more than half a unit
// in the last place of any float below 256, so truncation gives the integer quotient. The alpha
// is alphaSum / 255 as (x + 1 + (x >> 8)) >> 8, exact for x up to 65535.

// The pixels that a group of `lanes` samples starting at column `first` reads, asked for in the
// rows of the next destination row. Rows are long, but the processor's own prefetching keeps only a
// little ahead of the samples; the next rows' lines arrive while this row is worked on.
inline int32_t Reach(const TBilinearSpan& s, int32_t lanes) {
    return s.du > 0 ? int32_t((int64_t(lanes - 1) * s.du) >> 16) + 2 : 0;
}

inline void PrefetchAhead(const TBilinearSpan& s, int32_t first, int32_t reach) {
    const uintptr_t top = reinterpret_cast<uintptr_t>(s.nextTop + first);
    const uintptr_t bottom = top + uintptr_t(s.width) * 4;
    for (int32_t b = 0; b < reach * 4; b += 64) {
        __builtin_prefetch(reinterpret_cast<const void*>(top + b));
        __builtin_prefetch(reinterpret_cast<const void*>(bottom + b));
    }
}

// --- SSE2: four pixels at a time. ---

struct TWeights4 {
    __m128i w00, w10, w01, w11;
};

inline TWeights4 Weights4(__m128i fx, __m128i fy, __m128i fyInv) {
    const __m128i c255 = _mm_set1_epi32(255);
    const __m128i left = _mm_sub_epi32(_mm_set1_epi32(256), fx);
    const __m128i right = _mm_add_epi32(fx, _mm_set1_epi32(1));
    TWeights4 w;
    w.w00 = _mm_srli_epi32(_mm_mullo_epi16(left, fyInv), 8);
    w.w10 = _mm_srli_epi32(_mm_mullo_epi16(right, fyInv), 8);
    w.w01 = _mm_srli_epi32(_mm_mullo_epi16(left, fy), 8);
    w.w11 = _mm_sub_epi32(_mm_sub_epi32(c255, w.w00), _mm_add_epi32(w.w10, w.w01));
    return w;
}

struct TSums4 {
    __m128i alpha = _mm_setzero_si128();
    __m128 b = _mm_setzero_ps(), g = _mm_setzero_ps(), r = _mm_setzero_ps();

    void Add(__m128i p, __m128i weight) {
        const __m128i low = _mm_set1_epi32(255);
        const __m128i aw = _mm_mullo_epi16(_mm_srli_epi32(p, 24), weight);
        alpha = _mm_add_epi32(alpha, aw);
        const __m128 f = _mm_cvtepi32_ps(aw);
        b = _mm_add_ps(b, _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(p, low)), f));
        g = _mm_add_ps(g, _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 8), low)), f));
        r = _mm_add_ps(r, _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 16), low)), f));
    }

    __m128i Result() const {
        // A zero alpha sum has zero colour sums; dividing them by 1 gives the required 0.
        const __m128 d = _mm_cvtepi32_ps(_mm_sub_epi32(alpha, _mm_cmpeq_epi32(alpha, _mm_setzero_si128())));
        const __m128i qb = _mm_cvttps_epi32(_mm_div_ps(b, d));
        const __m128i qg = _mm_cvttps_epi32(_mm_div_ps(g, d));
        const __m128i qr = _mm_cvttps_epi32(_mm_div_ps(r, d));
        const __m128i a = _mm_srli_epi32(
            _mm_add_epi32(_mm_add_epi32(alpha, _mm_set1_epi32(1)), _mm_srli_epi32(alpha, 8)), 8);
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(a, 24), _mm_slli_epi32(qr, 16)),
                            _mm_or_si128(_mm_slli_epi32(qg, 8), qb));
    }
};

// True when the four pixels of every block share one alpha.
inline bool OneAlpha4(__m128i p00, __m128i p10, __m128i p01, __m128i p11) {
    const __m128i differ =
        _mm_or_si128(_mm_xor_si128(p00, p10), _mm_or_si128(_mm_xor_si128(p00, p01), _mm_xor_si128(p00, p11)));
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) & 0x8888) == 0x8888;
}

// Blocks of one alpha A (opaque and empty areas, mostly) need no division: the alpha sum is 255 A,
// so each colour is sum(c_k * w_k) / 255, and the alpha, sum(A * w_k) / 255 = A, comes out of the
// same formula. With A = 0 the sample is 0. The sums stay within 255 x 255, so both byte pairs of
// a pixel are weighted at once in 16-bit fields.
inline __m128i OneAlphaMix4(__m128i p00, __m128i p10, __m128i p01, __m128i p11, const TWeights4& w) {
    const __m128i pairs = _mm_set1_epi32(0x00FF00FF);
    __m128i lo = _mm_setzero_si128(), hi = lo;
    auto add = [&](__m128i p, __m128i weight) {
        const __m128i both = _mm_or_si128(weight, _mm_slli_epi32(weight, 16));
        lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_and_si128(p, pairs), both));
        hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(p, 8), pairs), both));
    };
    add(p00, w.w00);
    add(p10, w.w10);
    add(p01, w.w01);
    add(p11, w.w11);
    const __m128i mix = _mm_or_si128(sse2::Div255(lo), _mm_slli_epi32(sse2::Div255(hi), 8));
    const __m128i empty = _mm_cmpeq_epi32(_mm_srli_epi32(p00, 24), _mm_setzero_si128());
    return _mm_andnot_si128(empty, mix);
}

// The left and right neighbours of four samples in one row: the pairs load as 64-bit words.
inline void LoadPairs4(const uint32_t* row, const int32_t* x, __m128i* left, __m128i* right) {
    const __m128i q0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x[0]));
    const __m128i q1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x[1]));
    const __m128i q2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x[2]));
    const __m128i q3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x[3]));
    const __m128 lo = _mm_castsi128_ps(_mm_unpacklo_epi64(q0, q1));
    const __m128 hi = _mm_castsi128_ps(_mm_unpacklo_epi64(q2, q3));
    *left = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
    *right = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)));
}

int32_t BilinearSpanSse2(const TBilinearSpan& s, uint32_t* dst, int32_t count) {
    const __m128i fy = _mm_set1_epi32(int32_t(s.fy)), fyInv = _mm_set1_epi32(int32_t(255 - s.fy));
    const __m128i steps = _mm_setr_epi32(0, s.du, 2 * s.du, 3 * s.du);
    const __m128i low = _mm_set1_epi32(255);
    const int32_t reach = Reach(s, 4);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const int32_t u0 = int32_t(s.u + int64_t(i) * s.du);
        const __m128i u = _mm_add_epi32(_mm_set1_epi32(u0), steps);
        alignas(16) int32_t x[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(x), _mm_srai_epi32(u, 16));
        if (s.nextTop) PrefetchAhead(s, x[0], reach);
        __m128i p00, p10, p01, p11;
        LoadPairs4(s.top, x, &p00, &p10);
        LoadPairs4(s.bottom, x, &p01, &p11);
        const TWeights4 w = Weights4(_mm_and_si128(_mm_srli_epi32(u, 8), low), fy, fyInv);
        __m128i result;
        if (OneAlpha4(p00, p10, p01, p11)) {
            result = OneAlphaMix4(p00, p10, p01, p11, w);
        } else {
            TSums4 sums;
            sums.Add(p00, w.w00);
            sums.Add(p10, w.w10);
            sums.Add(p01, w.w01);
            sums.Add(p11, w.w11);
            result = sums.Result();
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), result);
    }
    return i;
}

// --- AVX2: eight pixels at a time, the same arithmetic. ---

struct TWeights8 {
    __m256i w00, w10, w01, w11;
};

SORVEL_TARGET_AVX2 inline TWeights8 Weights8(__m256i fx, __m256i fy, __m256i fyInv) {
    const __m256i c255 = _mm256_set1_epi32(255);
    const __m256i left = _mm256_sub_epi32(_mm256_set1_epi32(256), fx);
    const __m256i right = _mm256_add_epi32(fx, _mm256_set1_epi32(1));
    TWeights8 w;
    w.w00 = _mm256_srli_epi32(_mm256_mullo_epi16(left, fyInv), 8);
    w.w10 = _mm256_srli_epi32(_mm256_mullo_epi16(right, fyInv), 8);
    w.w01 = _mm256_srli_epi32(_mm256_mullo_epi16(left, fy), 8);
    w.w11 = _mm256_sub_epi32(_mm256_sub_epi32(c255, w.w00), _mm256_add_epi32(w.w10, w.w01));
    return w;
}

SORVEL_TARGET_AVX2 inline bool OneAlpha8(__m256i p00, __m256i p10, __m256i p01, __m256i p11) {
    const __m256i differ = _mm256_or_si256(
        _mm256_xor_si256(p00, p10), _mm256_or_si256(_mm256_xor_si256(p00, p01), _mm256_xor_si256(p00, p11)));
    return _mm256_testz_si256(differ, _mm256_set1_epi32(int32_t(0xFF000000u)));
}

// OneAlphaMix4 for eight samples.
SORVEL_TARGET_AVX2 inline __m256i OneAlphaMix8(__m256i p00, __m256i p10, __m256i p01, __m256i p11,
                                               const TWeights8& w) {
    const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
    const __m256i magic = _mm256_set1_epi16(int16_t(0x8081));
    __m256i lo = _mm256_setzero_si256(), hi = lo;
    const __m256i p[4] = {p00, p10, p01, p11};
    const __m256i weights[4] = {w.w00, w.w10, w.w01, w.w11};
    for (int k = 0; k < 4; ++k) {
        const __m256i both = _mm256_or_si256(weights[k], _mm256_slli_epi32(weights[k], 16));
        lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_and_si256(p[k], pairs), both));
        hi = _mm256_add_epi16(hi,
                              _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p[k], 8), pairs), both));
    }
    // x / 255 = (x * 0x8081) >> 23 for 16-bit x.
    lo = _mm256_srli_epi16(_mm256_mulhi_epu16(lo, magic), 7);
    hi = _mm256_srli_epi16(_mm256_mulhi_epu16(hi, magic), 7);
    const __m256i mix = _mm256_or_si256(lo, _mm256_slli_epi32(hi, 8));
    const __m256i empty = _mm256_cmpeq_epi32(_mm256_srli_epi32(p00, 24), _mm256_setzero_si256());
    return _mm256_andnot_si256(empty, mix);
}

// Byte 4 j of pixel j in the low byte of its lane, the other three bytes cleared (0x80).
SORVEL_TARGET_AVX2 inline __m256i ChannelPicker() {
    return _mm256_setr_epi32(int32_t(0x80808000u), int32_t(0x80808004u), int32_t(0x80808008u),
                             int32_t(0x8080800Cu), int32_t(0x80808000u), int32_t(0x80808004u),
                             int32_t(0x80808008u), int32_t(0x8080800Cu));
}

// Integer sums: each channel is moved into its own lane by a byte shuffle and multiplied by the
// alpha-weight product in 32 bits; only the quotients are formed in single precision.
struct TSums8 {
    __m256i alpha, b, g, r;

    SORVEL_TARGET_AVX2 TSums8() : alpha(_mm256_setzero_si256()), b(alpha), g(alpha), r(alpha) {}

    SORVEL_TARGET_AVX2 void Add(__m256i p, __m256i weight) {
        // Byte shuffles index within each 128-bit half: pixel j's channel c is byte 4 j + c.
        const __m256i toB = _mm256_add_epi32(ChannelPicker(), _mm256_set1_epi32(0));
        const __m256i toG = _mm256_add_epi32(ChannelPicker(), _mm256_set1_epi32(1));
        const __m256i toR = _mm256_add_epi32(ChannelPicker(), _mm256_set1_epi32(2));
        const __m256i aw = _mm256_mullo_epi16(_mm256_srli_epi32(p, 24), weight);
        alpha = _mm256_add_epi32(alpha, aw);
        b = _mm256_add_epi32(b, _mm256_mullo_epi32(_mm256_shuffle_epi8(p, toB), aw));
        g = _mm256_add_epi32(g, _mm256_mullo_epi32(_mm256_shuffle_epi8(p, toG), aw));
        r = _mm256_add_epi32(r, _mm256_mullo_epi32(_mm256_shuffle_epi8(p, toR), aw));
    }

    SORVEL_TARGET_AVX2 __m256i Result() const {
        const __m256 d = _mm256_cvtepi32_ps(_mm256_max_epi32(alpha, _mm256_set1_epi32(1)));
        const __m256i qb = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(b), d));
        const __m256i qg = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(g), d));
        const __m256i qr = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(r), d));
        const __m256i a = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_add_epi32(alpha, _mm256_set1_epi32(1)), _mm256_srli_epi32(alpha, 8)), 8);
        return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(a, 24), _mm256_slli_epi32(qr, 16)),
                               _mm256_or_si256(_mm256_slli_epi32(qg, 8), qb));
    }
};

// The left and right neighbours of eight samples, each pair at its own address at(k): each pair
// loads as one 64-bit word, four pairs to a 128-bit half, and an in-lane shuffle separates lefts
// from rights.
template <class TAt>
SORVEL_TARGET_AVX2 inline void LoadPairsAt8(TAt at, __m256i* left, __m256i* right) {
    auto pairs = [](const uint32_t* a, const uint32_t* b) {
        const __m128i q = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(q), reinterpret_cast<const double*>(b)));
    };
    // Halves hold samples 0 1 4 5 and 2 3 6 7, which the shuffle puts back in order.
    const __m256 lo = _mm256_castsi256_ps(
        _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(at(0), at(1))), pairs(at(4), at(5)), 1));
    const __m256 hi = _mm256_castsi256_ps(
        _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(at(2), at(3))), pairs(at(6), at(7)), 1));
    *left = _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
    *right = _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)));
}

// The pairs of eight samples in one row, at pixel offsets x[k].
SORVEL_TARGET_AVX2 inline void LoadPairs8(const uint32_t* row, const int32_t* x, __m256i* left,
                                          __m256i* right) {
    LoadPairsAt8([row, x](int k) { return row + x[k]; }, left, right);
}

// The samples of eight 2 x 2 blocks at the 16.16 positions u, v, whose fractions weigh them.
SORVEL_TARGET_AVX2 inline __m256i Bilinear8(__m256i p00, __m256i p10, __m256i p01, __m256i p11, __m256i u,
                                            __m256i v) {
    const __m256i low = _mm256_set1_epi32(255);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(v, 8), low);
    const TWeights8 w =
        Weights8(_mm256_and_si256(_mm256_srli_epi32(u, 8), low), fy, _mm256_sub_epi32(low, fy));
    if (OneAlpha8(p00, p10, p01, p11)) return OneAlphaMix8(p00, p10, p01, p11, w);
    TSums8 sums;
    sums.Add(p00, w.w00);
    sums.Add(p10, w.w10);
    sums.Add(p01, w.w01);
    sums.Add(p11, w.w11);
    return sums.Result();
}

// When eight samples span at most eight source pixels (a step of at most one pixel), two
// contiguous loads and a permute give their neighbours.
SORVEL_TARGET_AVX2 inline void LoadNear8(const uint32_t* row, int32_t first, __m256i offset, __m256i* left,
                                         __m256i* right) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first + 1));
    *left = _mm256_permutevar8x32_epi32(a, offset);
    *right = _mm256_permutevar8x32_epi32(b, offset);
}

SORVEL_TARGET_AVX2 int32_t BilinearSpanAvx2(const TBilinearSpan& s, uint32_t* dst, int32_t count) {
    const __m256i fy = _mm256_set1_epi32(int32_t(s.fy)), fyInv = _mm256_set1_epi32(int32_t(255 - s.fy));
    const __m256i steps =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(s.du));
    const __m256i low = _mm256_set1_epi32(255);
    const bool near = s.du > 0 && s.du <= 65536;
    const int32_t reach = Reach(s, 8);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const int32_t u0 = int32_t(s.u + int64_t(i) * s.du);
        const __m256i u = _mm256_add_epi32(_mm256_set1_epi32(u0), steps);
        const __m256i x = _mm256_srai_epi32(u, 16);
        const int32_t first = u0 >> 16;
        if (s.nextTop) PrefetchAhead(s, first, reach);
        __m256i p00, p10, p01, p11;
        // The contiguous loads read pixels first to first + 8, which must lie inside the row.
        if (near && first + 8 < s.width) {
            const __m256i offset = _mm256_sub_epi32(x, _mm256_set1_epi32(first));
            LoadNear8(s.top, first, offset, &p00, &p10);
            LoadNear8(s.bottom, first, offset, &p01, &p11);
        } else {
            int32_t xs[8];
            for (int k = 0; k < 8; ++k) xs[k] = int32_t(s.u + int64_t(i + k) * s.du) >> 16;
            LoadPairs8(s.top, xs, &p00, &p10);
            LoadPairs8(s.bottom, xs, &p01, &p11);
        }
        const TWeights8 w = Weights8(_mm256_and_si256(_mm256_srli_epi32(u, 8), low), fy, fyInv);
        __m256i result;
        if (OneAlpha8(p00, p10, p01, p11)) {
            result = OneAlphaMix8(p00, p10, p01, p11, w);
        } else {
            TSums8 sums;
            sums.Add(p00, w.w00);
            sums.Add(p10, w.w10);
            sums.Add(p01, w.w01);
            sums.Add(p11, w.w11);
            result = sums.Result();
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), result);
    }
    return i;
}

// A turned row: each sample has its own two source rows and vertical fraction. The neighbours of
// a sample are the pixel pairs at its offset into the source and one row further.
SORVEL_TARGET_AVX2 int32_t BilinearTurnedSpanAvx2(const TTurnedSpan& s, uint32_t* dst, int32_t count) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepsU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s.du));
    const __m256i stepsV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s.dv));
    const __m256i width = _mm256_set1_epi32(s.width);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i u = _mm256_add_epi32(_mm256_set1_epi32(int32_t(s.u + int64_t(i) * s.du)), stepsU);
        const __m256i v = _mm256_add_epi32(_mm256_set1_epi32(int32_t(s.v + int64_t(i) * s.dv)), stepsV);
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                           _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, 16), width),
                                            _mm256_srai_epi32(u, 16)));
        __m256i p00, p10, p01, p11;
        LoadPairs8(s.src, at, &p00, &p10);
        LoadPairs8(s.src + s.width, at, &p01, &p11);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Bilinear8(p00, p10, p01, p11, u, v));
    }
    return i;
}

// A turned row over tiles. Most groups of eight samples fall inside one tile, whose pixels are
// then read as one image 128 pixels wide; a group spread over several tiles reads each lane's
// pairs in its own tile, and a lane whose block straddles two tiles has its four pixels gathered
// one by one into a pair of words standing in for its two rows.
SORVEL_TARGET_AVX2 int32_t BilinearTileTurnedSpanAvx2(const TTileTurnedSpan& s, uint32_t* dst, int32_t count,
                                                      uint32_t* any) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i du = _mm256_set1_epi32(s.du), dv = _mm256_set1_epi32(s.dv);
    const __m256i stepsU = _mm256_mullo_epi32(lanes, du), stepsV = _mm256_mullo_epi32(lanes, dv);
    const __m256i last = _mm256_set1_epi32(127), across = _mm256_set1_epi32(s.across);
    const __m256i zero = _mm256_setzero_si256();
    auto pixel = [&s](int32_t x, int32_t y) -> uint64_t {
        return s.tiles[(y >> 7) * s.across + (x >> 7)][((y & 127) << 7) | (x & 127)];
    };
    __m256i seen = zero;
    for (int32_t i = 0; i < count; i += 8) {
        const int32_t n = count - i < 8 ? count - i : 8;
        __m256i offsetU = stepsU, offsetV = stepsV;
        if (n < 8) {
            // The lanes past the run repeat its last sample, so every position stays inside.
            const __m256i clamped = _mm256_min_epi32(lanes, _mm256_set1_epi32(n - 1));
            offsetU = _mm256_mullo_epi32(clamped, du);
            offsetV = _mm256_mullo_epi32(clamped, dv);
        }
        const __m256i u = _mm256_add_epi32(_mm256_set1_epi32(int32_t(s.u + int64_t(i) * s.du)), offsetU);
        const __m256i v = _mm256_add_epi32(_mm256_set1_epi32(int32_t(s.v + int64_t(i) * s.dv)), offsetV);
        const __m256i x = _mm256_srai_epi32(u, 16), y = _mm256_srai_epi32(v, 16);
        const __m256i tx = _mm256_and_si256(x, last), ty = _mm256_and_si256(y, last);
        const __m256i slot =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(y, 7), across), _mm256_srli_epi32(x, 7));
        const __m256i straddles = _mm256_or_si256(_mm256_cmpeq_epi32(tx, last), _mm256_cmpeq_epi32(ty, last));
        const __m256i sameSlot = _mm256_cmpeq_epi32(slot, _mm256_permutevar8x32_epi32(slot, zero));
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_or_si256(_mm256_slli_epi32(ty, 7), tx));
        __m256i p00, p10, p01, p11, result;
        if (_mm256_testz_si256(straddles, straddles) && _mm256_movemask_epi8(sameSlot) == -1) {
            const uint32_t* tile = s.tiles[_mm256_cvtsi256_si32(slot)];
            if (tile == s.zeros) {
                result = zero;
            } else {
                LoadPairs8(tile, at, &p00, &p10);
                LoadPairs8(tile + 128, at, &p01, &p11);
                result = Bilinear8(p00, p10, p01, p11, u, v);
            }
        } else {
            alignas(32) int32_t slots[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(slots), slot);
            const int straddling = _mm256_movemask_ps(_mm256_castsi256_ps(straddles));
            const uint32_t* top[8];
            const uint32_t* bottom[8];
            uint64_t pairs[8][2];
            for (int k = 0; k < 8; ++k) {
                top[k] = s.tiles[slots[k]] + at[k];
                bottom[k] = top[k] + 128;
            }
            if (straddling) {
                alignas(32) int32_t xs[8], ys[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(xs), x);
                _mm256_store_si256(reinterpret_cast<__m256i*>(ys), y);
                for (int k = 0; k < 8; ++k) {
                    if (!(straddling >> k & 1)) continue;
                    const int32_t x0 = xs[k], y0 = ys[k];
                    pairs[k][0] = pixel(x0, y0) | pixel(x0 + 1, y0) << 32;
                    pairs[k][1] = pixel(x0, y0 + 1) | pixel(x0 + 1, y0 + 1) << 32;
                    top[k] = reinterpret_cast<const uint32_t*>(&pairs[k][0]);
                    bottom[k] = reinterpret_cast<const uint32_t*>(&pairs[k][1]);
                }
            }
            LoadPairsAt8([&top](int k) { return top[k]; }, &p00, &p10);
            LoadPairsAt8([&bottom](int k) { return bottom[k]; }, &p01, &p11);
            result = Bilinear8(p00, p10, p01, p11, u, v);
        }
        seen = _mm256_or_si256(seen, result);
        if (n == 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), result);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i),
                                   _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes), result);
    }
    const __m128i half = _mm_or_si128(_mm256_castsi256_si128(seen), _mm256_extracti128_si256(seen, 1));
    const __m128i quarter = _mm_or_si128(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(1, 0, 3, 2)));
    *any |= uint32_t(
        _mm_cvtsi128_si32(_mm_or_si128(quarter, _mm_shuffle_epi32(quarter, _MM_SHUFFLE(2, 3, 0, 1)))));
    return count;
}

}  // namespace

int32_t BilinearTurnedSpan(const TTurnedSpan& span, uint32_t* dst, int32_t count) {
    return GetSimdLevel() == TSimdLevel::Avx2 && count >= 8 ? BilinearTurnedSpanAvx2(span, dst, count) : 0;
}

int32_t BilinearTileTurnedSpan(const TTileTurnedSpan& span, uint32_t* dst, int32_t count, uint32_t* any) {
    return GetSimdLevel() == TSimdLevel::Avx2 && count > 0 ? BilinearTileTurnedSpanAvx2(span, dst, count, any)
                                                           : 0;
}

int32_t BilinearSpan(const TBilinearSpan& span, uint32_t* dst, int32_t count) {
    // Below one group nothing is done; from one group on, every lane's position lies in the run,
    // so the lane offsets fit 32 bits.
    switch (GetSimdLevel()) {
        case TSimdLevel::Avx2:
            return count < 8 ? 0 : BilinearSpanAvx2(span, dst, count);
        case TSimdLevel::Sse2:
            return count < 4 ? 0 : BilinearSpanSse2(span, dst, count);
        default:
            return 0;
    }
}

}  // namespace tavu
