#include "image/row_kernel32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/bit_span.h"
#include "image/blend_pixel.h"
#include "image/blend_table.h"
#include "image/mix_weights.h"
#include "image/nearest_span.h"
#include "image/normal_onto_any_simd.h"
#include "image/opacity_blends_simd.h"
#include "image/pixel_sse2.h"
#include "image/row_kernel32_simd.h"
#include "image/simd_level.h"
#include "image/simd_ops_sse2.h"
#include "image/weighted_blends_simd.h"

namespace tavu {

namespace {

using blends::AlphaOf;
using blends::Channel;
using blends::kAlphaMask;
using blends::kColourMask;
using blends::MapColour;

// ---------------------------------------------------------------------------------------------
// The per-pixel rules. The SSE2 paths below reproduce some of them four pixels at a time and fall
// back to these for the pixels they do not cover.
// ---------------------------------------------------------------------------------------------

inline uint32_t WithAlpha(uint32_t p, uint32_t alpha) {
    return (p & kColourMask) | (alpha << 24);
}
inline uint32_t TakeColour(uint32_t d, uint32_t s) {
    return (d & kAlphaMask) | (s & kColourMask);
}

// min(255, floor((s_c*(w+1) + d_c*(255-w) + 1) / 255)), alpha kept.
inline uint32_t MixRound255(uint32_t d, uint32_t s, uint32_t w) {
    return MapColour(d, s, [w](uint32_t dc, uint32_t sc) {
        return std::min(255u, (sc * (w + 1) + dc * (255 - w) + 1) / 255);
    });
}

// floor((d_c*(255-w) + s_c*w) / 255), alpha kept.
inline uint32_t Lerp255(uint32_t d, uint32_t s, uint32_t w) {
    return MapColour(d, s, [w](uint32_t dc, uint32_t sc) { return (dc * (255 - w) + sc * w) / 255; });
}

// floor((d_c*(256-k) + s_c*k) / 256), alpha kept.
inline uint32_t Lerp256(uint32_t d, uint32_t s, uint32_t k) {
    return MapColour(d, s, [k](uint32_t dc, uint32_t sc) { return (dc * (256 - k) + sc * k) >> 8; });
}

// Normal by weight w onto an opaque destination (mode 12 of the 32-bit and 8-bit sources).
inline void NormalByWeight(uint32_t& d, uint32_t s, uint32_t w) {
    if (w == 0) return;
    d = w == 255 ? TakeColour(d, s) : MixRound255(d, s, w);
}

// The vector multiply, used by mode 8 on every level: a white source changes nothing.
inline void MultiplyByOpacity(uint32_t& d, uint32_t s, uint32_t a) {
    if (blends::IsWhiteColour(s)) return;
    d = MapColour(d, s, [a](uint32_t dc, uint32_t sc) {
        const uint32_t f = std::min(255u, sc + 2 * ((255 - sc) * (255 - a) / 512));
        return (f * dc) >> 8;
    });
}

// Modes 21 and 22: lower the destination alpha by m (scaled by the opacity); m 255 clears it.
inline void EraseAlpha(uint32_t& d, uint32_t m, uint32_t a) {
    if (m == 0) return;
    if (a < 255) m = a * m / 255;
    const uint32_t dA = AlphaOf(d);
    d = WithAlpha(d, m == 255 ? 0 : (dA > m ? dA - m : 0));
}

// Mode 23 without the over flag on a 32-bit source.
inline void InverseBySource(uint32_t& d, uint32_t s, uint32_t a) {
    const uint32_t sA = AlphaOf(s);
    if (sA == 255 && a == 255) {
        d = MapColour(d, s, [](uint32_t dc, uint32_t sc) { return blends::InvertChannel(dc, 255 - sc); });
        return;
    }
    const uint32_t w = (sA + 1) * a / 256 + 1;
    d = MapColour(d, s,
                  [w](uint32_t dc, uint32_t sc) { return blends::InvertChannel(dc, (255 - sc) * w / 256); });
}

// Mode 25 of BltSpan32: normal onto a destination that may be transparent.
inline void NormalOntoAny(uint32_t& d, uint32_t s, uint32_t a) {
    const uint32_t sA = AlphaOf(s);
    if (sA == 0) return;
    const uint32_t dA = AlphaOf(d);
    if (dA == 0) {
        d = a < 255 ? WithAlpha(s, sA * a / 255) : s;
    } else if (sA == 255 && a == 255) {
        d = s;
    } else if (dA == 255) {
        d = Lerp255(d, s, sA * a / 255);
    } else {
        blends::Over(d, s, a);
    }
}

// Mode 3 of FillSpan32 once the opacity-0 and opaque-colour cases are handled.
template <bool kVector>
inline void FillOntoAny(uint32_t& d, uint32_t c, uint32_t a) {
    const uint32_t dA = AlphaOf(d);
    if (dA == 0) {
        d = a < 255 ? WithAlpha(c, AlphaOf(c) * a / 255) : c;
    } else if (dA == 255) {
        blends::Alpha<kVector>(d, c, a);
    } else {
        blends::Over(d, c, a);
    }
}

template <class F>
inline void ForEach(uint32_t* d, int n, F f) {
    for (int i = 0; i < n; ++i) f(d[i], i);
}

// Source index of destination pixel i of a scaled kernel, in 64-bit so that no step wraps.
struct TSampler {
    int64_t pos, step;
    int64_t Next() {
        const int64_t idx = pos >> 16;
        pos += step;
        return idx;
    }
};

// ---------------------------------------------------------------------------------------------
// SSE2 paths. Each handles whole groups of four pixels and answers how many it did.
// ---------------------------------------------------------------------------------------------

// The weights of the 32-bit and 8-bit normal blends, floor(a * x / 255), come from the product
// table row of the opacity; at opacity 255 the weight is x itself.
inline const uint8_t* ProductRow(uint32_t a) {
    return GetBltTable().productTable + a * 256;
}

// Mode 12 for four pixels: w0..w3 their weights. The weight table already holds the cases of
// weight 0 (destination kept) and 255 (source colour taken), and keeps the destination alpha.
inline void NormalByWeightSse2(__m128i sv, uint32_t* d, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    if ((w0 | w1 | w2 | w3) == 0) return;
    sse2::Store4(d, sse2::TableMix255<1>(sv, sse2::Load4(d), kRoundMixWeights.data(), w0, w1, w2, w3));
}

// Kept out of line: the loop then gets its own alignment, which this hot loop is sensitive to.
template <bool kFullOpacity>
[[gnu::noinline]] int Blt32NormalByAlphaSse2(const uint32_t* s, uint32_t* d, int n, const uint8_t* product) {
    auto four = [&](int i) {
        uint32_t w0 = s[i] >> 24, w1 = s[i + 1] >> 24, w2 = s[i + 2] >> 24, w3 = s[i + 3] >> 24;
        if (!kFullOpacity) {
            w0 = product[w0];
            w1 = product[w1];
            w2 = product[w2];
            w3 = product[w3];
        }
        NormalByWeightSse2(sse2::Load4(s + i), d + i, w0, w1, w2, w3);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        four(i);
        four(i + 4);
    }
    if (i + 4 <= n) {
        four(i);
        i += 4;
    }
    return i;
}

int Blt32NormalByAlphaSse2(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return a == 255 ? Blt32NormalByAlphaSse2<true>(s, d, n, nullptr)
                    : Blt32NormalByAlphaSse2<false>(s, d, n, ProductRow(a));
}

// BltSpan8To32 mode 4: the colour blended by coverage, full coverage storing the whole colour, no
// coverage leaving the pixel; the weight table holds all three cases.
[[gnu::noinline]] int Blt8To32NormalSse2(const uint8_t* s, uint32_t* d, int n, uint32_t c, uint32_t a) {
    const __m128i cv = _mm_set1_epi32(int32_t(c));
    const uint8_t* product = ProductRow(a);
    auto index = [product](uint32_t v) { return v == 0 ? 0u : product[v] + 1u; };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint32_t w0 = index(s[i]), w1 = index(s[i + 1]), w2 = index(s[i + 2]), w3 = index(s[i + 3]);
        if ((w0 | w1 | w2 | w3) == 0) continue;
        sse2::Store4(
            d + i, sse2::TableMix256(cv, sse2::Load4(d + i), kCoverageNormalWeights.data(), w0, w1, w2, w3));
    }
    return i;
}

// BltSpan8To32 mode 18: the colour by inverse coverage, destination alpha kept.
int Blt8To32InverseCoverageSse2(const uint8_t* s, uint32_t* d, int n, uint32_t c, uint32_t a) {
    const __m128i c255 = sse2::Bytes255();
    const __m128i a32 = _mm_set1_epi32(int32_t(a));
    const __m128i cv = _mm_set1_epi32(int32_t(c));
    const __m128i alpha = sse2::AlphaMask();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i v = sse2::Load4Bytes(s + i);
        const __m128i skip = _mm_cmpeq_epi32(v, c255);
        if (sse2::AllSet(skip)) continue;
        const __m128i dv = sse2::Load4(d + i);
        const __m128i w = sse2::ScaleBy(_mm_sub_epi32(c255, v), a32);
        const __m128i r = sse2::Select(alpha, dv, sse2::ApplyWeighted(cv, dv, w, sse2::MixNormal16));
        sse2::Store4(d + i, sse2::Select(skip, dv, r));
    }
    return i;
}

[[gnu::noinline]] int Blt8To32NormalByCoverageSse2(const uint8_t* s, uint32_t* d, int n, uint32_t c,
                                                   uint32_t a) {
    const __m128i cv = _mm_set1_epi32(int32_t(c));
    const uint8_t* product = ProductRow(a);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        NormalByWeightSse2(cv, d + i, product[s[i]], product[s[i + 1]], product[s[i + 2]], product[s[i + 3]]);
    }
    return i;
}

// FillSpan32 mode 3 for groups whose pixels are all transparent or all opaque.
template <bool kVector>
int FillOntoAnySse2(uint32_t* d, int n, uint32_t c, uint32_t a) {
    const __m128i z = sse2::Zero();
    const __m128i c255 = sse2::Bytes255();
    const __m128i alpha = sse2::AlphaMask();
    const uint32_t w = AlphaOf(c) * a / 255;
    const __m128i cv = _mm_set1_epi32(int32_t(c));
    const __m128i onto = _mm_set1_epi32(int32_t(a < 255 ? WithAlpha(c, w) : c));
    const __m128i w32 = _mm_set1_epi32(int32_t(w));
    const bool opaqueUnchanged = kVector && w == 0;  // the vector BlendPixelAlpha skips weight 0
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i dv = sse2::Load4(d + i);
        const __m128i dA = _mm_srli_epi32(dv, 24);
        const __m128i dNone = _mm_cmpeq_epi32(dA, z);
        const __m128i dFull = _mm_cmpeq_epi32(dA, c255);
        if (!sse2::AllSet(_mm_or_si128(dNone, dFull))) {
            for (int k = 0; k < 4; ++k) FillOntoAny<kVector>(d[i + k], c, a);
            continue;
        }
        __m128i mixed = dv;
        if (!opaqueUnchanged) {
            mixed = sse2::Select(alpha, dv, sse2::ApplyWeighted(cv, dv, w32, sse2::MixNormal16));
        }
        sse2::Store4(d + i, sse2::Select(dNone, onto, mixed));
    }
    return i;
}

// ---------------------------------------------------------------------------------------------
// Same-scale 32-bit source.
// ---------------------------------------------------------------------------------------------

template <bool kVector>
void BltSpan32Levelled(const TBltInfo32& info, const uint32_t* s, uint32_t* d, int n) {
    const uint32_t a = info.opacity;
    switch (info.mode) {
        case 6:
            ForEach(d, n, [&](uint32_t& p, int i) { blends::Add<kVector>(p, s[i], a); });
            break;
        case 13:
            if (info.over) {
                ForEach(d, n, [&](uint32_t& p, int i) {
                    if (AlphaOf(s[i]) != 0) blends::MultiplyOver(p, s[i], a);
                });
            } else {
                ForEach(d, n, [&](uint32_t& p, int i) {
                    if (AlphaOf(s[i]) != 0) blends::MultiplyAlpha<kVector>(p, s[i], a);
                });
            }
            break;
        case 14:
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (s[i] != 0) blends::AddAlpha<kVector>(p, s[i], a);
            });
            break;
    }
}

}  // namespace

int Blt32NormalSse2(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return simd::NormalByOpacityGroups<simd::TSse2Ops>(s, d, n, a);
}

int Blt32MultiplySse2(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return simd::MultiplyByOpacityGroups<simd::TSse2Ops>(s, d, n, a);
}

int Blt32NormalOntoAnySse2(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return simd::NormalOntoAnyGroups<simd::TSse2Ops>(s, d, n, a);
}

int Stretch32NormalOntoAnySse2(const uint32_t* s, uint32_t* d, int n, uint32_t a, bool keepZeroWeight) {
    return keepZeroWeight ? simd::NormalOntoAnyScaledGroups<simd::TSse2Ops, true>(s, d, n, a)
                          : simd::NormalOntoAnyScaledGroups<simd::TSse2Ops, false>(s, d, n, a);
}

int Blt32AlphaWeightedSse2(int mode, const uint32_t* s, uint32_t* d, int n, uint32_t a, bool vec) {
    using simd::TSse2Ops;
    if (mode == 14)
        return vec ? simd::AlphaWeightedGroups<TSse2Ops, true, true>(s, d, n, a)
                   : simd::AlphaWeightedGroups<TSse2Ops, false, true>(s, d, n, a);
    return vec ? simd::AlphaWeightedGroups<TSse2Ops, true, false>(s, d, n, a)
               : simd::AlphaWeightedGroups<TSse2Ops, false, false>(s, d, n, a);
}

int Coverage32Sse2(int mode, const uint8_t* v, uint32_t* d, int n, uint32_t c, uint32_t a, bool vec) {
    return vec ? simd::CoverageGroups<simd::TSse2Ops, true>(mode, v, d, n, c, a)
               : simd::CoverageGroups<simd::TSse2Ops, false>(mode, v, d, n, c, a);
}

int Bits32Sse2(int mode, const uint8_t* bits, uint32_t* d, int n, uint32_t c, uint32_t a, bool vec) {
    return vec ? simd::BitGroups<simd::TSse2Ops, true>(mode, bits, d, n, c, a)
               : simd::BitGroups<simd::TSse2Ops, false>(mode, bits, d, n, c, a);
}

void FloorQuotientsSse2(const int32_t* num, const int32_t* den, int32_t* out, int n) {
    simd::FloorQuotients<simd::TSse2Ops>(num, den, out, n);
}

void SetRowKernelSimdForTesting(bool enabled) {
    SetSimdLevelForTesting(enabled ? TSimdLevel::Avx2 : TSimdLevel::Scalar);
}
bool RowKernelSimdEnabled() {
    return GetSimdLevel() != TSimdLevel::Scalar;
}

// The bodies of BltSpan32, one per mode (and vector level where it matters), on spans that start at
// the first pixel.

namespace {

void Copy32(const TBltInfo32&, const uint32_t* s, uint32_t* d, int n) {
    // Ascending, so an overlapping span behaves the same on every build; spans apart are one
    // block copy.
    if (d + n <= s || s + n <= d) {
        std::memcpy(d, s, size_t(n) * sizeof(uint32_t));
        return;
    }
    for (int i = 0; i < n; ++i) d[i] = s[i];
}

void And32(const TBltInfo32&, const uint32_t* s, uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) d[i] &= s[i];
}

void Or32(const TBltInfo32&, const uint32_t* s, uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) d[i] |= s[i];
}

void Nothing32(const TBltInfo32&, const uint32_t*, uint32_t*, int) {}

void NormalExceptKey32(const TBltInfo32& info, const uint32_t* s, uint32_t* d, int n) {
    const uint32_t a = info.opacity, key = info.keyColor;
    for (int i = 0; i < n; ++i) {
        if (s[i] != key) blends::Normal(d[i], s[i], a);
    }
}

void EraseByAlpha32(const TBltInfo32& info, const uint32_t* s, uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) EraseAlpha(d[i], AlphaOf(s[i]), info.opacity);
}

void EraseWhereEmpty32(const TBltInfo32& info, const uint32_t* s, uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) EraseAlpha(d[i], 255 - AlphaOf(s[i]), info.opacity);
}

void InverseBySource32(const TBltInfo32& info, const uint32_t* s, uint32_t* d, int n) {
    const uint32_t a = info.opacity;
    for (int i = 0; i < n; ++i) {
        if (AlphaOf(s[i]) == 0) continue;
        if (info.over) {
            blends::InverseOver(d[i], s[i], a);
        } else {
            InverseBySource(d[i], s[i], a);
        }
    }
}

// The modes with vector paths: whole groups at the vector level, then the per-pixel rule on the
// rest of the span.
using TGroups = int (*)(const uint32_t* s, uint32_t* d, int n, uint32_t a);
using TPixelRule = void (*)(uint32_t& d, uint32_t s, uint32_t a);

template <TSimdLevel kLevel, TGroups kSse2, TGroups kAvx2, TPixelRule kRule>
void GroupsThenRule(const TBltInfo32& info, const uint32_t* s, uint32_t* d, int n) {
    const uint32_t a = info.opacity;
    int done = 0;
    if constexpr (kLevel == TSimdLevel::Avx2) done = kAvx2(s, d, n, a);
    if constexpr (kLevel == TSimdLevel::Sse2) done = kSse2(s, d, n, a);
    for (int i = done; i < n; ++i) kRule(d[i], s[i], a);
}

template <TGroups kSse2, TGroups kAvx2, TPixelRule kRule>
TBltSpan32Body ByLevel(TSimdLevel level) {
    switch (level) {
        case TSimdLevel::Avx2:
            return GroupsThenRule<TSimdLevel::Avx2, kSse2, kAvx2, kRule>;
        case TSimdLevel::Sse2:
            return GroupsThenRule<TSimdLevel::Sse2, kSse2, kAvx2, kRule>;
        default:
            return GroupsThenRule<TSimdLevel::Scalar, kSse2, kAvx2, kRule>;
    }
}

// Mode 12 per pixel: normal by the weight opacity * source alpha / 255.
inline void NormalByAlpha(uint32_t& d, uint32_t s, uint32_t a) {
    NormalByWeight(d, s, AlphaOf(s) * a / 255);
}

// Modes 13 and 14: whole groups at the vector level (mode 13 with the over flag has no vector
// path), then the per-pixel rule.
inline int AlphaWeightedGroups(TSimdLevel level, int mode, const uint32_t* s, uint32_t* d, int n, uint32_t a,
                               bool vec) {
    if (level == TSimdLevel::Avx2) return Blt32AlphaWeightedAvx2(mode, s, d, n, a, vec);
    if (level == TSimdLevel::Sse2) return Blt32AlphaWeightedSse2(mode, s, d, n, a, vec);
    return 0;
}

template <TSimdLevel kLevel, bool kVector>
void AlphaWeighted32(const TBltInfo32& info, const uint32_t* s, uint32_t* d, int n) {
    const int done = info.mode == 13 && info.over ? 0 : AlphaWeightedGroups(kLevel, info.mode, s, d, n, info.opacity, kVector);
    BltSpan32Levelled<kVector>(info, s + done, d + done, n - done);
}

template <bool kVector>
TBltSpan32Body AlphaWeightedByLevel(TSimdLevel level) {
    switch (level) {
        case TSimdLevel::Avx2:
            return AlphaWeighted32<TSimdLevel::Avx2, kVector>;
        case TSimdLevel::Sse2:
            return AlphaWeighted32<TSimdLevel::Sse2, kVector>;
        default:
            return BltSpan32Levelled<kVector>;
    }
}

}  // namespace

TBltSpan32Body ChooseBltSpan32(const TBltInfo32& info) {
    const TSimdLevel level = GetSimdLevel();
    switch (info.mode) {
        case 0:
            return Copy32;
        case 1:
            return And32;
        case 2:
            return Or32;
        default:
            break;
    }
    if (info.opacity == 0) return Nothing32;  // every other mode of this kernel draws nothing then
    switch (info.mode) {
        case 4:
            return ByLevel<Blt32NormalSse2, Blt32NormalAvx2, blends::Normal>(level);
        case 5:
            return NormalExceptKey32;
        case 8:
            return ByLevel<Blt32MultiplySse2, Blt32MultiplyAvx2, MultiplyByOpacity>(level);
        case 12:
            return ByLevel<Blt32NormalByAlphaSse2, Blt32NormalByAlphaAvx2, NormalByAlpha>(level);
        case 21:
            return EraseByAlpha32;
        case 22:
            return EraseWhereEmpty32;
        case 23:
            return InverseBySource32;
        case 25:
            // The AVX2 level goes sixteen pixels at a time where the processor has AVX-512.
            return UseAvx512()
                       ? ByLevel<Blt32NormalOntoAnySse2, Blt32NormalOntoAnyAvx512, NormalOntoAny>(level)
                       : ByLevel<Blt32NormalOntoAnySse2, Blt32NormalOntoAnyAvx2, NormalOntoAny>(level);
        case 6:
            return UseVectorBlends() ? BltSpan32Levelled<true> : BltSpan32Levelled<false>;
        case 13:
        case 14:
            return UseVectorBlends() ? AlphaWeightedByLevel<true>(level) : AlphaWeightedByLevel<false>(level);
        default:
            return Nothing32;
    }
}

void BltSpan32(const TBltInfo32& info, const uint32_t* src, int sx, uint32_t* dst, int dx, int count) {
    if (!src || !dst || count <= 0) return;
    ChooseBltSpan32(info)(info, src + sx, dst + dx, count);
}

bool BltSpan32KeepsDestinationUnderZero(int mode) {
    switch (mode) {
        case 2:   // OR
        case 6:   // add
        case 12:  // by source alpha
        case 13:
        case 14:
        case 21:
        case 23:
        case 25:
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Scaled 32-bit source.
// ---------------------------------------------------------------------------------------------

namespace {

// Mode 25 of StretchBltSpan32 per pixel.
template <bool kVector>
inline void StretchNormalOntoAny(uint32_t& p, uint32_t s, uint32_t a) {
    const uint32_t sA = AlphaOf(s);
    if (sA == 0) return;
    const uint32_t dA = AlphaOf(p);
    if (dA == 0) {
        p = a < 255 ? WithAlpha(s, sA * (a + 1) / 256) : s;
    } else if (sA == 255 && a == 255) {
        p = s;
    } else if (dA == 255) {
        blends::Alpha<kVector>(p, s, a);
    } else {
        blends::Over(p, s, a);
    }
}

// Samples gathered at once by the vector paths of the scaled kernel; a whole number of groups.
constexpr int kSampleBatch = 128;

// The next m samples of the sampler into out, through NearestSpan32 (which reads runs of the
// row, or gathers) where the samples go forward.
inline void GatherSamples(const uint32_t* src, TSampler* at, uint32_t* out, int m) {
    if (at->step > 0 && at->step <= INT32_MAX && at->pos >= 0) {
        const int32_t start = int32_t(at->pos & 0xFFFF);
        const int32_t units = int32_t((start + int64_t(m - 1) * at->step) >> 16) + 1;
        NearestSpan32(src + (at->pos >> 16), units, out, m, start, int32_t(at->step));
        at->pos += int64_t(m) * at->step;
        return;
    }
    for (int k = 0; k < m; ++k) out[k] = src[at->Next()];
}

// The next m samples of the sampler: the row itself at a step of one pixel, else gathered into
// out.
inline const uint32_t* Samples(const uint32_t* src, TSampler* at, uint32_t* out, int m) {
    if (at->step == 65536 && at->pos >= 0) {
        const uint32_t* row = src + (at->pos >> 16);
        at->pos += int64_t(m) * 65536;
        return row;
    }
    GatherSamples(src, at, out, m);
    return out;
}

template <bool kVector>
void StretchBltSpan32Levelled(const TBltInfo32& info, const uint32_t* src, uint32_t* d, int n, TSampler at) {
    const uint32_t a = info.opacity;
    if ((info.mode == 13 || info.mode == 14) && GetSimdLevel() != TSimdLevel::Scalar) {
        // The samples gathered a batch at a time, then blended a group at a time (the scaled
        // multiply never takes the over form).
        for (int i = 0; i < n; i += kSampleBatch) {
            alignas(32) uint32_t gathered[kSampleBatch];
            const int m = std::min(kSampleBatch, n - i);
            const uint32_t* samples = Samples(src, &at, gathered, m);
            const int done = AlphaWeightedGroups(GetSimdLevel(), info.mode, samples, d + i, m, a, kVector);
            for (int k = done; k < m; ++k) {
                if (AlphaOf(samples[k]) == 0) continue;
                if (info.mode == 13)
                    blends::MultiplyAlpha<kVector>(d[i + k], samples[k], a);
                else
                    blends::AddAlpha<kVector>(d[i + k], samples[k], a);
            }
        }
        return;
    }
    switch (info.mode) {
        case 13:
            ForEach(d, n, [&](uint32_t& p, int) {
                const uint32_t s = src[at.Next()];
                if (AlphaOf(s) != 0) blends::MultiplyAlpha<kVector>(p, s, a);
            });
            break;
        case 14:
            ForEach(d, n, [&](uint32_t& p, int) {
                const uint32_t s = src[at.Next()];
                if (AlphaOf(s) != 0) blends::AddAlpha<kVector>(p, s, a);
            });
            break;
        case 25:
            if (GetSimdLevel() == TSimdLevel::Scalar) {
                ForEach(d, n, [&](uint32_t& p, int) { StretchNormalOntoAny<kVector>(p, src[at.Next()], a); });
                break;
            }
            // The samples gathered a batch at a time, then blended a group at a time.
            for (int i = 0; i < n; i += kSampleBatch) {
                alignas(32) uint32_t gathered[kSampleBatch];
                const int m = std::min(kSampleBatch, n - i);
                const uint32_t* samples = Samples(src, &at, gathered, m);
                const int done = GetSimdLevel() == TSimdLevel::Avx2
                                     ? Stretch32NormalOntoAnyAvx2(samples, d + i, m, a, kVector)
                                     : Stretch32NormalOntoAnySse2(samples, d + i, m, a, kVector);
                for (int k = done; k < m; ++k) StretchNormalOntoAny<kVector>(d[i + k], samples[k], a);
            }
            break;
    }
}

// StretchBltSpan32 mode 4 for one channel: s + 2*floor((d - s)*(255-a)*128 / 65536), rounded
// toward minus infinity, limited to 0..255.
inline uint32_t StretchMixChannel(uint32_t dc, uint32_t sc, uint32_t a) {
    const int32_t diff = int32_t(dc) - int32_t(sc);
    const int32_t v = int32_t(sc) + 2 * ((diff * int32_t(255 - a) * 128) >> 16);
    return uint32_t(std::clamp(v, 0, 255));
}

}  // namespace

void StretchBltSpan32(const TBltInfo32& info, const uint32_t* src, uint32_t* dst, int dx, int count,
                      int32_t start, int32_t step) {
    if (!src || !dst || count <= 0) return;
    uint32_t* d = dst + dx;
    const int n = count;
    const uint32_t a = info.opacity;
    TSampler at{start, step};
    switch (info.mode) {
        case 0:
            for (int i = 0; i < n; ++i) d[i] = src[at.Next()];
            return;
        case 8:
            // Opacity 0 is not tested here: the multiply still darkens by the source colour.
            // The destination alpha is kept, as in the same-scale kernel; storing the whole
            // multiplied word would make every changed pixel transparent.
            for (int i = 0; i < n; ++i) MultiplyByOpacity(d[i], src[at.Next()], a);
            return;
        default:
            break;
    }
    if (a == 0) return;
    switch (info.mode) {
        case 4:
            for (int i = 0; i < n; ++i) {
                const uint32_t s = src[at.Next()];
                if (a == 255) {
                    d[i] = s;
                    continue;
                }
                d[i] = WithAlpha(
                    MapColour(d[i], s,
                              [a](uint32_t dc, uint32_t sc) { return StretchMixChannel(dc, sc, a); }),
                    AlphaOf(s));
            }
            return;
        case 12: {
            if (step == 65536) {
                // Samples one pixel apart (a row gathered before): the same-scale kernel, whose
                // mode 12 has this rule, with its wider groups.
                ChooseBltSpan32(info)(info, src + (start >> 16), d, n);
                return;
            }
            int i = 0;
            if (GetSimdLevel() != TSimdLevel::Scalar) {
                const uint8_t* product = ProductRow(a);
                for (; i + 4 <= n; i += 4) {
                    const int64_t i0 = at.Next(), i1 = at.Next(), i2 = at.Next(), i3 = at.Next();
                    const __m128i sv =
                        _mm_set_epi32(int32_t(src[i3]), int32_t(src[i2]), int32_t(src[i1]), int32_t(src[i0]));
                    NormalByWeightSse2(sv, d + i, product[src[i0] >> 24], product[src[i1] >> 24],
                                       product[src[i2] >> 24], product[src[i3] >> 24]);
                }
            }
            for (; i < n; ++i) {
                const uint32_t s = src[at.Next()];
                NormalByWeight(d[i], s, AlphaOf(s) * a / 255);
            }
            return;
        }
        case 21:
            for (int i = 0; i < n; ++i) EraseAlpha(d[i], AlphaOf(src[at.Next()]), a);
            return;
        case 22:
            for (int i = 0; i < n; ++i) EraseAlpha(d[i], 255 - AlphaOf(src[at.Next()]), a);
            return;
        case 23:
            for (int i = 0; i < n; ++i) {
                const uint32_t s = src[at.Next()];
                if (AlphaOf(s) != 0) InverseBySource(d[i], s, a);
            }
            return;
        case 13:
        case 14:
        case 25:
            UseVectorBlends() ? StretchBltSpan32Levelled<true>(info, src, d, n, at)
                              : StretchBltSpan32Levelled<false>(info, src, d, n, at);
            return;
        default:
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// 8-bit coverage painting the record's colour.
// ---------------------------------------------------------------------------------------------

namespace {

// `Coverage(i)` gives the source value of destination pixel i; `scaled` selects the differences
// of the scaled kernel (colour 0 stays transparent, modes 13, 23 and 24 simplified).
template <bool kVector, class Coverage>
void Blt8To32Rule(const TBltInfo32& info, uint32_t* d, int n, Coverage v, bool scaled) {
    const uint32_t a = info.opacity;
    const uint32_t c = (info.color == 0 && !scaled) ? 0xFF000000u : info.color;
    switch (info.mode) {
        case 4:
            ForEach(d, n, [&](uint32_t& p, int i) {
                const uint32_t cv = v(i);
                if (cv == 0) return;
                const uint32_t w = a * cv / 255;
                if (w == 255) {
                    p = c;
                } else {
                    blends::Normal(p, c, w);
                }
            });
            return;
        case 12:
            if (a == 0) return;
            ForEach(d, n, [&](uint32_t& p, int i) { NormalByWeight(p, c, a * v(i) / 255); });
            return;
        case 13:
            if (scaled && a == 0) return;
            ForEach(d, n, [&](uint32_t& p, int i) {
                const uint32_t cv = v(i);
                if (cv == 0) return;
                const uint32_t w = a * cv / 255;
                if (info.over && !scaled) {
                    blends::MultiplyOver(p, c, w);
                } else {
                    blends::MultiplyAlpha<kVector>(p, c, w);
                }
            });
            return;
        case 14:
            if (a == 0) return;
            ForEach(d, n, [&](uint32_t& p, int i) {
                const uint32_t cv = v(i);
                if (cv != 0) blends::AddAlpha<kVector>(p, c, a * cv / 255);
            });
            return;
        case 17: {
            const uint32_t* table = info.colorTable;
            if (!table) return;
            ForEach(d, n, [&](uint32_t& p, int i) { blends::Normal(p, table[v(i)], a); });
            return;
        }
        case 18:
            if (a == 0) return;
            ForEach(d, n, [&](uint32_t& p, int i) {
                const uint32_t cv = v(i);
                if (cv != 255) blends::Normal(p, c, a * (255 - cv) / 255);
            });
            return;
        case 21:
            ForEach(d, n, [&](uint32_t& p, int i) { EraseAlpha(p, v(i), a); });
            return;
        case 22:
            ForEach(d, n, [&](uint32_t& p, int i) { EraseAlpha(p, 255 - v(i), a); });
            return;
        case 23: {
            // Darkness of the colour scaled by the opacity, once per call.
            const uint32_t k[3] = {a * (255 - Channel(c, 16)) / 255, a * (255 - Channel(c, 8)) / 255,
                                   a * (255 - Channel(c, 0)) / 255};
            ForEach(d, n, [&](uint32_t& p, int i) {
                const uint32_t cv = v(i);
                if (cv == 0) return;
                if (info.over && !scaled) {
                    blends::InverseOver(p, c, a * cv / 255);
                    return;
                }
                const bool full = cv == 255 && a == 255;
                const uint32_t w = a * cv / 255 + 1;
                auto e = [&](int ch) { return full ? k[ch] : k[ch] * w / 256; };
                p = (p & kAlphaMask) | (blends::InvertChannel(Channel(p, 16), e(0)) << 16) |
                    (blends::InvertChannel(Channel(p, 8), e(1)) << 8) |
                    blends::InvertChannel(Channel(p, 0), e(2));
            });
            return;
        }
        case 24:
            if (scaled) return;
            ForEach(d, n, [&](uint32_t& p, int i) {
                const uint32_t cv = v(i);
                if (cv == 0) return;
                const uint32_t u = 127 * (cv * a / 255) / 255;
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const uint32_t b = (p >> shift) & 0xFFu;
                    out |= (b < 128 ? b + u : b - u) << shift;
                }
                p = out;
            });
            return;
        case 25:
            if (a == 0) return;
            ForEach(d, n, [&](uint32_t& p, int i) {
                const uint32_t cv = v(i);
                if (cv == 0) return;
                const uint32_t dA = AlphaOf(p);
                if (dA == 0) {
                    p = WithAlpha(c, a < 255 ? cv * (a + 1) / 256 : cv);
                } else if (AlphaOf(c) == 255 && a == 255 && cv == 255) {
                    p = c;
                } else if (dA == 255) {
                    p = Lerp256(p, c, cv * (a + 1) / 256);
                } else {
                    blends::Over(p, c, cv * (a + 1) / 256);
                }
            });
            return;
        default:
            return;
    }
}

template <class Coverage>
void Blt8To32(const TBltInfo32& info, uint32_t* d, int n, Coverage v, bool scaled) {
    UseVectorBlends() ? Blt8To32Rule<true>(info, d, n, v, scaled)
                      : Blt8To32Rule<false>(info, d, n, v, scaled);
}

// The whole groups of an 8-bit span at the vector level, c being the colour the rule paints; the
// modes without a vector path do none. The over forms of the same-scale multiply are left to the
// rule.
int Coverage8To32Groups(const TBltInfo32& info, const uint8_t* s, uint32_t* d, int n, uint32_t c, bool scaled) {
    const TSimdLevel level = GetSimdLevel();
    if (level == TSimdLevel::Scalar) return 0;
    const uint32_t a = info.opacity;
    switch (info.mode) {
        case 4:
            return Blt8To32NormalSse2(s, d, n, c, a);
        case 12:
            if (a == 0) return 0;
            return level == TSimdLevel::Avx2 ? Coverage32Avx2(12, s, d, n, c, a, UseVectorBlends())
                                             : Blt8To32NormalByCoverageSse2(s, d, n, c, a);
        case 18:
            return a != 0 ? Blt8To32InverseCoverageSse2(s, d, n, c, a) : 0;
        case 13:
            if (info.over && !scaled) return 0;
            [[fallthrough]];
        case 14:
        case 21:
        case 22:
            return level == TSimdLevel::Avx2 ? Coverage32Avx2(info.mode, s, d, n, c, a, UseVectorBlends())
                                             : Coverage32Sse2(info.mode, s, d, n, c, a, UseVectorBlends());
        default:
            return 0;
    }
}

}  // namespace

void BltSpan8To32(const TBltInfo32& info, const uint8_t* src, int sx, uint32_t* dst, int dx, int count) {
    if (!src || !dst || count <= 0) return;
    const uint8_t* s = src + sx;
    uint32_t* d = dst + dx;
    const uint32_t c = info.color == 0 ? 0xFF000000u : info.color;
    const int done = Coverage8To32Groups(info, s, d, count, c, false);
    Blt8To32(
        info, d + done, count - done, [s = s + done](int i) { return uint32_t(s[i]); }, false);
}

void StretchBltSpan8To32(const TBltInfo32& info, const uint8_t* src, uint32_t* dst, int dx, int count,
                         int32_t start, int32_t step) {
    if (!src || !dst || count <= 0) return;
    // Destination pixels are visited in ascending order, so the sampler advances one step each.
    TSampler at{start, step};
    uint32_t* d = dst + dx;
    if (GetSimdLevel() == TSimdLevel::Scalar) {
        Blt8To32(
            info, d, count, [&](int) { return uint32_t(src[at.Next()]); }, true);
        return;
    }
    // The samples gathered a batch at a time and blended as a same-scale span, whose rule is the
    // scaled one where the groups apply (the scaled kernel keeps a colour of 0 as it is). At a
    // step of one pixel the samples are the row itself.
    if (step == 65536 && start >= 0) {
        const uint8_t* s = src + (start >> 16);
        const int done = Coverage8To32Groups(info, s, d, count, info.color, true);
        Blt8To32(
            info, d + done, count - done, [&](int k) { return uint32_t(s[done + k]); }, true);
        return;
    }
    for (int i = 0; i < count; i += kSampleBatch) {
        alignas(32) uint8_t samples[kSampleBatch];
        const int m = std::min(kSampleBatch, count - i);
        for (int k = 0; k < m; ++k) samples[k] = src[at.Next()];
        const int done = Coverage8To32Groups(info, samples, d + i, m, info.color, true);
        Blt8To32(
            info, d + i + done, m - done, [&](int k) { return uint32_t(samples[done + k]); }, true);
    }
}

void BltMaskedSpan8To32(const TBltInfo32& info, const uint8_t* src, int sx, uint32_t* dst, int dx, int count,
                        const uint8_t* mask) {
    if (!src || !dst || !mask || count <= 0) return;
    const uint32_t a = info.opacity;
    if (a == 0 || (info.mode != 12 && info.mode != 25)) return;
    const uint8_t* s = src + sx;
    const uint8_t* m = mask + sx;
    uint32_t* d = dst + dx;
    const uint32_t c = info.color;
    const uint32_t cA = AlphaOf(c);
    const bool vec = UseVectorBlends();
    for (int i = 0; i < count; ++i) {
        const uint32_t v = s[i], mv = m[i];
        if (v == 0 || mv == 0) continue;
        uint32_t w = v;
        if (a < 255) w = a * w / 255;
        if (mv < 255) w = mv * w / 255;
        uint32_t& p = d[i];
        if (info.mode == 12) {
            p = w == 255 ? TakeColour(p, c) : Lerp255(p, c, cA * w / 255);
            continue;
        }
        const uint32_t dA = AlphaOf(p);
        if (cA == 255 && w == 255) {
            p = c;
        } else if (dA == 0) {
            p = w < 255 ? WithAlpha(c, cA * w / 255) : c;
        } else if (dA == 255) {
            vec ? blends::Alpha<true>(p, c, w) : blends::Alpha<false>(p, c, w);
        } else {
            blends::Over(p, c, w);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 1-bit source painting the record's colour (without the substitution of colour 0).
// ---------------------------------------------------------------------------------------------

namespace {

template <bool kVector, class Bit>
void Blt1To32Rule(const TBltInfo32& info, uint32_t* d, int n, Bit bit, bool scaled) {
    const uint32_t a = info.opacity;
    const uint32_t c = info.color;
    const uint32_t cA = AlphaOf(c);
    const int mode = info.mode;
    if (mode == 0) {
        ForEach(d, n, [&](uint32_t& p, int i) { p = bit(i) ? 0xFF000000u : 0xFFFFFFFFu; });
        return;
    }
    if (mode == 2) {
        if (scaled) return;
        ForEach(d, n, [&](uint32_t& p, int i) {
            if (bit(i)) p = 0xFF000000u;
        });
        return;
    }
    // The same-scale kernel draws nothing at opacity 0; the scaled one stops only in mode 23.
    if (a == 0 && (!scaled || mode == 23)) return;
    switch (mode) {
        case 3:
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (!bit(i)) return;
                if (a == 255) {
                    p = ~p;
                } else {
                    blends::Normal(p, ~p, a);
                }
            });
            return;
        case 12:
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (!bit(i) || AlphaOf(p) == 0) return;
                p = (cA == 255 && a == 255) ? TakeColour(p, c) : Lerp256(p, c, cA * (a + 1) / 256);
            });
            return;
        case 13:
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (!bit(i)) return;
                if (info.over && !scaled) {
                    blends::MultiplyOver(p, c, a);
                } else {
                    blends::MultiplyAlpha<kVector>(p, c, a);
                }
            });
            return;
        case 14:
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (bit(i)) blends::AddAlpha<kVector>(p, c, a);
            });
            return;
        case 21:
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (bit(i)) EraseAlpha(p, 255, a);
            });
            return;
        case 22:
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (!bit(i)) EraseAlpha(p, 255, a);
            });
            return;
        case 23: {
            const uint32_t k[3] = {a * (255 - Channel(c, 16)) / 255, a * (255 - Channel(c, 8)) / 255,
                                   a * (255 - Channel(c, 0)) / 255};
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (!bit(i)) return;
                if (info.over && !scaled) {
                    blends::InverseOver(p, c, a);
                    return;
                }
                p = (p & kAlphaMask) | (blends::InvertChannel(Channel(p, 16), k[0]) << 16) |
                    (blends::InvertChannel(Channel(p, 8), k[1]) << 8) |
                    blends::InvertChannel(Channel(p, 0), k[2]);
            });
            return;
        }
        case 25:
            ForEach(d, n, [&](uint32_t& p, int i) {
                if (!bit(i)) return;
                const uint32_t dA = AlphaOf(p);
                if (dA == 0) {
                    p = a < 255 ? WithAlpha(c, cA * (a + 1) / 256) : c;
                } else if (cA == 255 && a == 255) {
                    p = c;
                } else if (dA == 255) {
                    p = Lerp256(p, c, cA * (a + 1) / 256);
                } else {
                    blends::Over(p, c, a);
                }
            });
            return;
        default:
            return;
    }
}

template <class Bit>
void Blt1To32(const TBltInfo32& info, uint32_t* d, int n, Bit bit, bool scaled) {
    UseVectorBlends() ? Blt1To32Rule<true>(info, d, n, bit, scaled)
                      : Blt1To32Rule<false>(info, d, n, bit, scaled);
}

// Whether a 1-bit span of the record goes through the vector groups: the modes that have them, at
// an opacity above 0 (where the two kernels' rules are one), the same-scale multiply not in its
// over form.
bool BitsHaveGroups(const TBltInfo32& info, bool scaled) {
    if (GetSimdLevel() == TSimdLevel::Scalar || info.opacity == 0) return false;
    switch (info.mode) {
        case 13:
            return !info.over || scaled;
        case 12:
        case 14:
        case 21:
        case 22:
            return true;
        default:
            return false;
    }
}

// The bits of a row from bit `at` on, one byte each (0 or not), eight at a time.
struct BitReader {
    const uint8_t* row;
    int64_t at;
    void Fill(uint8_t* out, int m) {
        int k = 0;
        for (; k + 8 <= m; k += 8, at += 8) {
            const uint32_t two = uint32_t(row[at >> 3]) | (uint32_t((at & 7) ? row[(at >> 3) + 1] : 0) << 8);
            const uint64_t spread = uint64_t((two >> (at & 7)) & 0xFF) * 0x0101010101010101ull;
            const uint64_t bytes = spread & 0x8040201008040201ull;
            std::memcpy(out + k, &bytes, 8);
        }
        for (; k < m; ++k, ++at) out[k] = uint8_t(GetBitAt(row, at));
    }
};

// Samples of a scaled 1-bit row, one byte each.
struct BitSampler {
    const uint8_t* row;
    TSampler at;
    void Fill(uint8_t* out, int m) {
        for (int k = 0; k < m; ++k) out[k] = uint8_t(GetBitAt(row, at.Next()));
    }
};

// The bits of a span, one byte each, a batch at a time: whole groups at the vector level, the rule
// on the rest. The reader gives the bits of the destination pixels in turn.
template <class TReader>
void Blt1To32Batches(const TBltInfo32& info, uint32_t* d, int n, TReader reader, bool scaled) {
    const bool vec = UseVectorBlends();
    const bool avx2 = GetSimdLevel() == TSimdLevel::Avx2;
    for (int i = 0; i < n; i += kSampleBatch) {
        alignas(32) uint8_t bits[kSampleBatch];
        const int m = std::min(kSampleBatch, n - i);
        reader.Fill(bits, m);
        const int done = avx2 ? Bits32Avx2(info.mode, bits, d + i, m, info.color, info.opacity, vec)
                              : Bits32Sse2(info.mode, bits, d + i, m, info.color, info.opacity, vec);
        Blt1To32(
            info, d + i + done, m - done, [&](int k) { return bits[done + k] != 0; }, scaled);
    }
}

}  // namespace

void BltSpan1To32(const TBltInfo32& info, const uint8_t* src, int sx, uint32_t* dst, int dx, int count) {
    if (!src || !dst || count <= 0) return;
    if (BitsHaveGroups(info, false)) {
        if (GetSimdLevel() == TSimdLevel::Avx2) {
            const int done = BitsRow32Avx2(info.mode, src, sx, dst + dx, count, info.color, info.opacity,
                                           UseVectorBlends());
            Blt1To32(
                info, dst + dx + done, count - done,
                [&](int i) { return GetBitAt(src, int64_t(sx) + done + i); }, false);
            return;
        }
        Blt1To32Batches(info, dst + dx, count, BitReader{src, sx}, false);
        return;
    }
    Blt1To32(
        info, dst + dx, count, [&](int i) { return GetBitAt(src, int64_t(sx) + i); }, false);
}

void StretchBltSpan1To32(const TBltInfo32& info, const uint8_t* src, uint32_t* dst, int dx, int count,
                         int32_t start, int32_t step) {
    if (!src || !dst || count <= 0) return;
    TSampler at{start, step};
    if (BitsHaveGroups(info, true)) {
        Blt1To32Batches(info, dst + dx, count, BitSampler{src, at}, true);
        return;
    }
    Blt1To32(
        info, dst + dx, count, [&](int) { return GetBitAt(src, at.Next()); }, true);
}

// ---------------------------------------------------------------------------------------------
// Fills.
// ---------------------------------------------------------------------------------------------

void FillSpan32(const TFillInfo32& info, uint32_t* row, int x, int count) {
    if (!row || count <= 0) return;
    uint32_t* d = row + x;
    const uint32_t c = info.color;
    const uint32_t a = info.opacity;
    switch (info.mode) {
        case 0:
            std::fill_n(d, count, c);
            return;
        case 1: {
            int i = 0;
            if (GetSimdLevel() != TSimdLevel::Scalar) {
                const __m128i cv = _mm_set1_epi32(int32_t(c));
                const __m128i w = _mm_set1_epi32(int32_t(a));
                const __m128i alpha = sse2::AlphaMask();
                for (; i + 4 <= count; i += 4) {
                    const __m128i dv = sse2::Load4(d + i);
                    const __m128i r = sse2::ApplyWeighted(cv, dv, w, sse2::MixNormal16);
                    sse2::Store4(d + i, sse2::Select(alpha, dv, r));
                }
            }
            for (; i < count; ++i) blends::Normal(d[i], c, a);
            return;
        }
        case 3: {
            if (a == 0) return;
            if (AlphaOf(c) == 255 && a == 255) {
                std::fill_n(d, count, c);
                return;
            }
            const bool vec = UseVectorBlends();
            int i = 0;
            if (GetSimdLevel() != TSimdLevel::Scalar)
                i = vec ? FillOntoAnySse2<true>(d, count, c, a) : FillOntoAnySse2<false>(d, count, c, a);
            for (; i < count; ++i) vec ? FillOntoAny<true>(d[i], c, a) : FillOntoAny<false>(d[i], c, a);
            return;
        }
        default:
            return;
    }
}

void FillSpanAA32(const TFillInfo32& info, uint32_t* row, int width, double x0, double x1) {
    if (!row || width <= 0) return;
    double lo = std::min(x0, x1), hi = std::max(x0, x1);
    if (!(hi >= 0) || !(lo < width)) return;  // also refuses NaN
    lo = std::max(lo, 0.0);
    const int e0 = int(lo);
    // Past the row the end pixel is never reached; keep it out of int range trouble.
    const int e1 = hi < width ? int(hi) : width;
    const int i0 = e0, i1 = std::min(e1, width - 1);
    const double fracLo = lo - std::trunc(lo), fracHi = hi - std::trunc(hi);
    const uint32_t a = info.opacity, c = info.color;
    if (e0 == e1) {
        // Both ends inside one pixel. (A span cut at the row's end is not such a span: its last
        // pixel is covered from fracLo to the edge and is weighted below.)
        const uint32_t w = uint32_t(int((fracHi - fracLo) * 255)) * a / 255;
        blends::Over(row[i0], c, w);
        return;
    }
    for (int i = i0; i <= i1; ++i) {
        uint32_t w = a;
        if (i == e0) w = a * (255 - uint32_t(int(fracLo * 255))) / 255;
        if (i == e1) w = uint32_t(int(fracHi * 255)) * a / 255;
        if (AlphaOf(row[i]) == 255) {
            blends::Normal(row[i], c, w);
        } else {
            blends::Over(row[i], c, w);
        }
    }
}

}  // namespace tavu
