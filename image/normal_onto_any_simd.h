// Normal blend onto a destination that may be transparent (mode 25 of BltSpan32), several
// pixels at once, written once against the vector operations of simd_ops_sse2.h and
// simd_ops_avx2.h. Every pixel comes out exactly as the per-pixel rule gives it.
//
// The rule has three branches that matter (a transparent source changes nothing in all of them):
//   transparent destination:  the source colour with alpha floor(sA * a / 255);
//   opaque destination:       floor((d * (255 - w) + s * w) / 255) with w = floor(sA * a / 255);
//   otherwise:                S = sA * a, sa = floor(S / 255), W = (255 - sa) * dA, T = S + W,
//                             d = floor((d * W + s * S) / T) per colour, alpha floor(T / 255).
// The third is the general one: with dA = 0 it gives the first (W = 0, so d = s and T = S), and
// with S replaced by 255 * sa it gives the second (T = 65025, so the quotient is the /255 mix).
// A transparent source keeps the pixel as it was in every branch.
//
// The quotients are exact in single precision. T = 255 * sa + r + dA * (255 - sa) with r = S mod
// 255, so T <= 65025 + 254 < 65536; the numerator is at most 255 * T, below 2^24, so both are exact
// floats and the division returns the true quotient rounded to the nearest float. A true
// quotient k + j/T (k <= 255, 0 <= j < T) rounds to k itself when j = 0, and otherwise to a float
// in [k, k + 1): it lies at least 1/T > 2^-16 below k + 1, while the floats below 256 are at most
// 2^-16 apart, so there is a float between it and k + 1. Truncating the rounded quotient therefore
// gives floor(N / T) for every pixel.
#pragma once

#include <cstdint>
#include <type_traits>

namespace tavu::simd {

// floor(numerator / denominator) for integer-valued floats with numerator < 2^24 and
// 0 < denominator < 65536, numerator <= 255 * denominator (the proof above).
template <class V>
inline typename V::I FloorQuotient(typename V::F numerator, typename V::F denominator) {
    return V::Truncate(V::Div(numerator, denominator));
}

// FloorQuotient over arrays, the rest of a group by integer division.
template <class V>
void FloorQuotients(const int32_t* num, const int32_t* den, int32_t* out, int n) {
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const auto q = FloorQuotient<V>(V::ToFloat(V::Load(reinterpret_cast<const uint32_t*>(num + i))),
                                        V::ToFloat(V::Load(reinterpret_cast<const uint32_t*>(den + i))));
        V::Store(reinterpret_cast<uint32_t*>(out + i), q);
    }
    for (; i < n; ++i) out[i] = num[i] / den[i];
}

// floor(x / 255) for lanes holding 0..65535 in their low 16 bits (and 0 above):
// (x * 0x8081) >> 23 is exact there.
template <class V>
inline typename V::I Div255(typename V::I x) {
    return V::template Srli<7>(V::MulHiU16(x, V::Set1(0x8081)));
}

// Source over a translucent destination for every lane: colours floor((d * W + s * Sx) / T),
// alpha floor(T / 255), T = Sx + W. Lanes where T is 0 (a transparent source onto a transparent
// destination) divide 0 by 0 and must be replaced by the caller.
template <class V>
inline typename V::I OverLanes(typename V::I sv, typename V::I dv, typename V::I W, typename V::I Sx) {
    using I = typename V::I;
    using F = typename V::F;
    const I T = V::Add(Sx, W);
    const F Tf = V::ToFloat(T), Wf = V::ToFloat(W), Sf = V::ToFloat(Sx);
    // Both forms are exact: every product and sum stays below 2^24.
    auto numerator = [&](I dc, I sc) {
        if constexpr (V::kHasMulLo32) {
            return V::ToFloat(V::Add(V::MulLo32(dc, W), V::MulLo32(sc, Sx)));
        } else {
            return V::AddF(V::Mul(V::ToFloat(dc), Wf), V::Mul(V::ToFloat(sc), Sf));
        }
    };
    auto channel = [&](auto byte) {
        constexpr int k = decltype(byte)::value;
        return FloorQuotient<V>(numerator(V::template Byte<k>(dv), V::template Byte<k>(sv)), Tf);
    };
    const I b = channel(std::integral_constant<int, 0>());
    const I g = channel(std::integral_constant<int, 1>());
    const I r = channel(std::integral_constant<int, 2>());
    return V::PackBgra(b, g, r, Div255<V>(T));
}

// The /255 mix of a group over an opaque destination by the weights ws (source) and 255 - ws, in
// 16-bit lanes; alpha stays 255.
template <class V>
inline typename V::I OpaqueMix(typename V::I sv, typename V::I dv, typename V::I ws) {
    using I = typename V::I;
    const I wd = V::Sub(V::Set1(255), ws);
    auto mix = [&](I s16, I d16, I w16s, I w16d) {
        const I sum = V::Add16(V::MulLo16(s16, w16s), V::MulLo16(d16, w16d));
        return V::template Srli16<7>(V::MulHiU16(sum, V::Set1_16(0x8081)));
    };
    const I lo = mix(V::WidenLo8(sv), V::WidenLo8(dv), V::SpreadLo(ws), V::SpreadLo(wd));
    const I hi = mix(V::WidenHi8(sv), V::WidenHi8(dv), V::SpreadHi(ws), V::SpreadHi(wd));
    return V::Or(V::Narrow16(lo, hi), V::Set1(0xFF000000u));
}

// At full opacity S = 255 sA and sa = sA, and the general branch gives the pixels of the others
// too: onto a transparent destination and with an opaque source W = 0 and the source is taken
// whole, onto an opaque one T = 65025 and the quotient is the /255 mix, and a transparent source
// gives the destination back. Only a transparent source over a transparent destination (T = 0)
// must be kept out of it. Groups wholly of one kind still take their shortcuts.
template <class V>
int NormalOntoAnyFullGroups(const uint32_t* s, uint32_t* d, int n) {
    using I = typename V::I;
    const I zero = V::Zero();
    const I c255 = V::Set1(255);
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const I sv = V::Load(s + i);
        if (V::AlphaNone(sv)) continue;
        if (V::AlphaFull(sv)) {
            V::Store(d + i, sv);
            continue;
        }
        const I dv = V::Load(d + i);
        const I sA = V::template Byte<3>(sv);
        // One test sends the groups of mixed destinations on; the rest are opaque or empty.
        if (V::AlphaNoneOrFull(dv)) {
            if (V::AlphaFull(dv))
                V::Store(d + i, OpaqueMix<V>(sv, dv, sA));
            else
                V::Store(d + i, V::Select(V::CmpEq(sA, zero), dv, sv));
            continue;
        }
        const I S = V::Madd16(sA, c255);
        const I W = V::Madd16(V::Sub(c255, sA), V::template Byte<3>(dv));
        const I T = V::Add(S, W);
        V::Store(d + i, V::Select(V::CmpEq(T, zero), dv, OverLanes<V>(sv, dv, W, S)));
    }
    return i;
}

// Handles whole groups of V::kLanes pixels and answers how many it did; the caller runs the rule
// on the rest.
template <class V>
int NormalOntoAnyGroups(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    if (a == 255) return NormalOntoAnyFullGroups<V>(s, d, n);
    using I = typename V::I;
    const I zero = V::Zero();
    const I c255 = V::Set1(255);
    const I opacity = V::Set1(a);
    const I colourMask = V::Set1(0x00FFFFFFu);
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const I sv = V::Load(s + i);
        const I sA = V::template Byte<3>(sv);
        const I sNone = V::CmpEq(sA, zero);
        if (V::AllSet(sNone)) continue;
        const I dv = V::Load(d + i);
        const I dA = V::template Byte<3>(dv);
        const I S = V::Madd16(sA, opacity);
        const I sa = Div255<V>(S);
        const I dFull = V::CmpEq(dA, c255);
        if (V::AllSet(dFull)) {
            // Painting onto a filled layer: the /255 mix in 16-bit lanes, alpha staying 255.
            V::Store(d + i, OpaqueMix<V>(sv, dv, sa));
            continue;
        }
        const I dNone = V::CmpEq(dA, zero);
        if (V::AllSet(dNone)) {
            // Onto an empty layer: the source colour at the scaled alpha.
            const I onto = V::Or(V::And(sv, colourMask), V::template Slli<24>(sa));
            V::Store(d + i, V::Select(sNone, dv, onto));
            continue;
        }
        const I W = V::Madd16(V::Sub(c255, sa), dA);
        const I Sx = V::Select(dFull, V::Madd16(sa, c255), S);
        // T is 0 only where the source is transparent; those lanes are replaced by the old pixel.
        V::Store(d + i, V::Select(sNone, dv, OverLanes<V>(sv, dv, W, Sx)));
    }
    return i;
}

// Mode 25 of the scaled kernel (StretchBltSpan32) on samples already gathered into s. Its rule
// differs from the same-scale one in two branches:
//   transparent destination:  the source colour with alpha floor(sA * (a + 1) / 256);
//   opaque destination:       floor((s * (w + 1) + d * (255 - w)) / 256) with w = floor(sA * a / 255),
//                             alpha kept; with kKeepZeroWeight (the vector blend computation) a
//                             weight of 0 leaves the pixel as it is.
// Otherwise the source goes over the destination as above (the rule's shortcut for an opaque
// source at full opacity gives the same pixels as these branches).
template <class V, bool kKeepZeroWeight>
int NormalOntoAnyScaledGroups(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    using I = typename V::I;
    const I zero = V::Zero();
    const I c255 = V::Set1(255);
    const I opacity = V::Set1(a), opacity1 = V::Set1(a + 1);
    const I opacity16 = V::Set1_16(uint16_t(a)), one16 = V::Set1_16(1), c255x16 = V::Set1_16(255);
    const I by8081 = V::Set1_16(0x8081);
    const I colourMask = V::Set1(0x00FFFFFFu);
    const I alphaMask = V::Set1(0xFF000000u);
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const I sv = V::Load(s + i);
        const I sA = V::template Byte<3>(sv);
        const I sNone = V::CmpEq(sA, zero);
        if (V::AllSet(sNone)) continue;
        // Opaque paint at full opacity is stored as it is, whatever lies under it.
        if (a == 255 && V::AllSet(V::CmpEq(sA, c255))) {
            V::Store(d + i, sv);
            continue;
        }
        const I dv = V::Load(d + i);
        const I dA = V::template Byte<3>(dv);
        const I dFull = V::CmpEq(dA, c255);
        // The opaque branch in 16-bit lanes, the weight formed there too: both sums stay below
        // 65536 (at most 255 * 256), alpha lanes included, which the alpha mask then sets back to
        // 255. A transparent source has weight 0 and keeps the pixel either way.
        auto opaque = [&] {
            auto half = [&](I s16, I d16, I alpha16) {
                I w16 = alpha16;
                if (a != 255)
                    w16 = V::template Srli16<7>(V::MulHiU16(V::MulLo16(alpha16, opacity16), by8081));
                const I keep = V::CmpEq16(kKeepZeroWeight ? w16 : alpha16, zero);
                const I sum =
                    V::Add16(V::MulLo16(s16, V::Add16(w16, one16)), V::MulLo16(d16, V::Sub16(c255x16, w16)));
                return V::Select(keep, d16, V::template Srli16<8>(sum));
            };
            const I lo = half(V::WidenLo8(sv), V::WidenLo8(dv), V::SpreadAlphaLo(sv));
            const I hi = half(V::WidenHi8(sv), V::WidenHi8(dv), V::SpreadAlphaHi(sv));
            return V::Or(V::Narrow16(lo, hi), alphaMask);
        };
        if (V::AllSet(dFull)) {
            V::Store(d + i, opaque());
            continue;
        }
        const I onto =
            V::Or(V::And(sv, colourMask), V::template Slli<24>(V::template Srli<8>(V::Madd16(sA, opacity1))));
        const I dNone = V::CmpEq(dA, zero);
        if (V::AllSet(dNone)) {
            V::Store(d + i, V::Select(sNone, dv, onto));
            continue;
        }
        const I S = V::Madd16(sA, opacity);
        const I over = OverLanes<V>(sv, dv, V::Madd16(V::Sub(c255, Div255<V>(S)), dA), S);
        const I result = V::Select(dFull, opaque(), V::Select(dNone, onto, over));
        V::Store(d + i, V::Select(sNone, dv, result));
    }
    return i;
}

}  // namespace tavu::simd
