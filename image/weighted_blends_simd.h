// The 32-bit blends that weigh each pixel by its own weight (source alpha times opacity, coverage
// times colour alpha, or one weight for every set bit of a 1-bit source), several pixels at once
// against the vector operations of simd_ops_sse2.h and simd_ops_avx2.h. Every pixel comes out
// exactly as the per-pixel rule (image/blend_pixel.h, image/row_kernel32.cpp) gives it, with both
// blend computations (kVector: the one processor level 3 selects):
//   multiply (mode 13): a white source colour or weight 0 keeps the pixel; otherwise per colour
//     vector: f = (255 - w) + floor((s * (w + 1) + 1) / 255), d = min(255, floor((f * d + 1) / 255))
//     plain:  f = 255 - floor((255 - s) * w / 255),           d = floor(f * d / 255)
//     (the vector f is floor((s * (w + 1) + 255 * (255 - w) + 1) / 255) with the part that divides
//     evenly taken out, so that every sum fits 16 bits);
//   add (mode 14): weight 0 keeps the pixel; otherwise d = min(255, d + floor(s * w / 256)) (vector)
//     or d + floor(s * w / 255) (plain);
//   erase alpha (modes 21, 22): the alpha less m, never below 0;
//   normal by a weight k of 256 (1-bit sources): d = floor((s * k + d * (256 - k)) / 256).
// The destination alpha is kept except by the erasing modes. All products fit 16-bit lanes: f is
// at most 256 and every sum at most 65282.
#pragma once

#include <cstdint>

#include "image/normal_by_alpha_simd.h"

namespace tavu::simd {

// floor(x / 255) for 16-bit lanes below 65536; floor((x + 1) / 255) for x + 1 below 65535.
template <class V>
inline typename V::I Div255x16(typename V::I x) {
    return V::template Srli16<7>(V::MulHiU16(x, V::Set1_16(0x8081)));
}
template <class V>
inline typename V::I Div255Plus1x16(typename V::I x) {
    return V::MulHiU16(V::Add16(x, V::Set1_16(2)), V::Set1_16(257));
}

// floor(a * x / 255) for 32-bit lanes x and a of 0..255.
template <class V>
inline typename V::I Weigh(typename V::I x, typename V::I a) {
    return V::template Srli<7>(V::MulHiU16(V::Madd16(x, a), V::Set1(0x8081)));
}

// f(s16, d16, w16) on the pixels widened to 16-bit lanes, each pixel's weight spread over its
// channels; the destination where `keep` is set, and its alpha bytes always.
template <class V, class TMix>
inline typename V::I MixWeighted(typename V::I sv, typename V::I dv, typename V::I w, typename V::I keep,
                                 TMix f) {
    const typename V::I lo = f(V::WidenLo8(sv), V::WidenLo8(dv), V::SpreadLo(w));
    const typename V::I hi = f(V::WidenHi8(sv), V::WidenHi8(dv), V::SpreadHi(w));
    return V::Select(V::Or(keep, V::Set1(0xFF000000u)), dv, V::Narrow16(lo, hi));
}

template <class V, bool kVector>
inline typename V::I MultiplyLanes(typename V::I sv, typename V::I dv, typename V::I w) {
    using I = typename V::I;
    const I colourMask = V::Set1(0x00FFFFFFu);
    const I keep = V::Or(V::CmpEq(w, V::Zero()), V::CmpEq(V::And(sv, colourMask), colourMask));
    const I c255 = V::Set1_16(255), one = V::Set1_16(1);
    return MixWeighted<V>(sv, dv, w, keep, [&](I s, I d, I w16) {
        if constexpr (kVector) {
            const I f = V::Add16(V::Sub16(c255, w16), Div255Plus1x16<V>(V::MulLo16(s, V::Add16(w16, one))));
            return Div255Plus1x16<V>(V::MulLo16(f, d));
        } else {
            const I f = V::Sub16(c255, Div255x16<V>(V::MulLo16(V::Sub16(c255, s), w16)));
            return Div255x16<V>(V::MulLo16(f, d));
        }
    });
}

template <class V, bool kVector>
inline typename V::I AddLanes(typename V::I sv, typename V::I dv, typename V::I w) {
    using I = typename V::I;
    return MixWeighted<V>(sv, dv, w, V::CmpEq(w, V::Zero()), [&](I s, I d, I w16) {
        const I p = V::MulLo16(s, w16);
        return V::Add16(d, kVector ? V::template Srli16<8>(p) : Div255x16<V>(p));
    });
}

// The alpha of each pixel less m (32-bit lanes of 0..255), never below 0; colours kept.
template <class V>
inline typename V::I EraseAlphaLanes(typename V::I dv, typename V::I m) {
    const typename V::I alpha = V::template Srli<24>(dv);
    const typename V::I left = V::Sub(alpha, V::Min16(alpha, m));
    return V::Or(V::And(dv, V::Set1(0x00FFFFFFu)), V::template Slli<24>(left));
}

// floor((s * k + d * (256 - k)) / 256) per colour for one k of 0..256; alpha kept.
template <class V>
inline typename V::I MixBy256Lanes(typename V::I sv, typename V::I dv, uint32_t k) {
    using I = typename V::I;
    const I ws = V::Set1_16(uint16_t(k)), wd = V::Set1_16(uint16_t(256 - k));
    const I lo =
        V::template Srli16<8>(V::Add16(V::MulLo16(V::WidenLo8(sv), ws), V::MulLo16(V::WidenLo8(dv), wd)));
    const I hi =
        V::template Srli16<8>(V::Add16(V::MulLo16(V::WidenHi8(sv), ws), V::MulLo16(V::WidenHi8(dv), wd)));
    return V::Select(V::Set1(0xFF000000u), dv, V::Narrow16(lo, hi));
}

// Mode 13 (without the over flag) and mode 14 of BltSpan32, weight floor(a * sA / 255).
template <class V, bool kVector, bool kAdd>
int AlphaWeightedGroups(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    using I = typename V::I;
    const I opacity = V::Set1(a);
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const I sv = V::Load(s + i);
        const I w = Weigh<V>(V::template Byte<3>(sv), opacity);
        if (V::AllSet(V::CmpEq(w, V::Zero()))) continue;
        const I dv = V::Load(d + i);
        V::Store(d + i, kAdd ? AddLanes<V, kVector>(sv, dv, w) : MultiplyLanes<V, kVector>(sv, dv, w));
    }
    return i;
}

// Modes 12, 13 (without the over flag), 14, 21 and 22 of an 8-bit coverage v painting the colour
// c at opacity a: the normal blend (mode 12 of the 32-bit kernel) weighs by floor(a * v / 255),
// the multiply and add by floor(floor(a * v / 255) * cA / 255), the erasing modes take away
// floor(a * v / 255) (of 255 - v for mode 22), v itself at full opacity.
template <class V, bool kVector>
int CoverageGroups(int mode, const uint8_t* v, uint32_t* d, int n, uint32_t c, uint32_t a) {
    using I = typename V::I;
    const I opacity = V::Set1(a), colourAlpha = V::Set1(c >> 24), cv = V::Set1(c);
    const I c255 = V::Set1(255);
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        I x = V::LoadBytes(v + i);
        if (mode == 22) x = V::Sub(c255, x);
        if (V::AllSet(V::CmpEq(x, V::Zero()))) continue;
        const I dv = V::Load(d + i);
        const I w = a == 255 ? x : Weigh<V>(x, opacity);
        switch (mode) {
            case 12:
                V::Store(d + i, NormalByWeightLanes<V>(cv, dv, w));
                break;
            case 13:
                V::Store(d + i, MultiplyLanes<V, kVector>(cv, dv, Weigh<V>(w, colourAlpha)));
                break;
            case 14:
                V::Store(d + i, AddLanes<V, kVector>(cv, dv, Weigh<V>(w, colourAlpha)));
                break;
            default:
                V::Store(d + i, EraseAlphaLanes<V>(dv, w));
                break;
        }
    }
    return i;
}

// Modes 12, 13 (without the over flag), 14, 21 and 22 of a 1-bit source given as one byte per
// pixel (0 or not), painting the colour c at opacity a:
//   12: where the bit is set and the pixel is not transparent, the colour's own colours at full
//       colour alpha and opacity, otherwise the mix by k = floor(cA * (a + 1) / 256);
//   13, 14: the multiply or add of the colour at the weight floor(a * cA / 255) where the bit is set;
//   21, 22: the alpha less a (255 at full opacity) where the bit is set, or is not.
// `unsetAt(i)` gives the lanes of pixels i.. whose bit is clear.
template <class V, bool kVector, class TUnsetAt>
int BitGroupsWith(int mode, TUnsetAt unsetAt, uint32_t* d, int n, uint32_t c, uint32_t a) {
    using I = typename V::I;
    const I zero = V::Zero();
    const I cv = V::Set1(c);
    const uint32_t cA = c >> 24;
    const I w = V::Set1(a * cA / 255);
    const I m = V::Set1(a);
    const uint32_t k = cA * (a + 1) / 256;
    const bool take = cA == 255 && a == 255;
    const I colourMask = V::Set1(0x00FFFFFFu);
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const I unset = unsetAt(i);
        const I skip = mode == 22 ? V::CmpEq(unset, zero) : unset;
        if (V::AllSet(skip)) continue;
        const I dv = V::Load(d + i);
        I r;
        switch (mode) {
            case 12:
                r = take ? V::Or(V::And(dv, V::Set1(0xFF000000u)), V::And(cv, colourMask))
                         : MixBy256Lanes<V>(cv, dv, k);
                r = V::Select(V::CmpEq(V::template Srli<24>(dv), zero), dv, r);
                break;
            case 13:
                r = MultiplyLanes<V, kVector>(cv, dv, w);
                break;
            case 14:
                r = AddLanes<V, kVector>(cv, dv, w);
                break;
            default:
                r = EraseAlphaLanes<V>(dv, m);
                break;
        }
        V::Store(d + i, V::Select(skip, dv, r));
    }
    return i;
}

template <class V, bool kVector>
int BitGroups(int mode, const uint8_t* bits, uint32_t* d, int n, uint32_t c, uint32_t a) {
    const typename V::I zero = V::Zero();
    return BitGroupsWith<V, kVector>(
        mode, [&](int i) { return V::CmpEq(V::LoadBytes(bits + i), zero); }, d, n, c, a);
}

}  // namespace tavu::simd
