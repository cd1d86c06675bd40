// Normal blend by source alpha onto an opaque destination (mode 12 of BltSpan32), several pixels
// at once against the vector operations of simd_ops_sse2.h and simd_ops_avx2.h; every pixel comes
// out exactly as the per-pixel rule gives it:
//   w = floor(a * sA / 255); w = 0 keeps the pixel, w = 255 takes the source colour, otherwise
//   d = min(255, floor((s * (w + 1) + d * (255 - w) + 1) / 255)) per colour; alpha kept.
// One formula covers the three: the source weight ws is w + 1, lowered to 0 at w = 0 and to 255
// at w = 255, the destination weight 255 - w; then floor((s * ws + d * (255 - w) + 1) / 255) is d
// at w = 0 (floor((255 d + 1) / 255)) and s at w = 255. The sums stay below 65536 and the one
// result that reaches 256 (s = d = 255) saturates to 255 when narrowed.
#pragma once

#include <cstdint>

namespace tavu::simd {

// The blend for lanes w of weights 0..255.
template <class V>
inline typename V::I NormalByWeightLanes(typename V::I sv, typename V::I dv, typename V::I w) {
    using I = typename V::I;
    const I none = V::CmpEq(w, V::Zero());
    const I ws = V::Add(V::Add(w, V::Set1(1)), V::Add(none, V::CmpEq(w, V::Set1(255))));  // masks count -1
    const I wd = V::Sub(V::Set1(255), w);
    // floor((x + 1) / 255) as ((x + 2) * 257) >> 16, exact for x + 1 below 65535.
    auto mix = [&](I s16, I d16, I ws16, I wd16) {
        const I sum = V::Add16(V::Add16(V::MulLo16(s16, ws16), V::MulLo16(d16, wd16)), V::Set1_16(2));
        return V::MulHiU16(sum, V::Set1_16(257));
    };
    const I lo = mix(V::WidenLo8(sv), V::WidenLo8(dv), V::SpreadLo(ws), V::SpreadLo(wd));
    const I hi = mix(V::WidenHi8(sv), V::WidenHi8(dv), V::SpreadHi(ws), V::SpreadHi(wd));
    return V::Select(V::Set1(0xFF000000u), dv, V::Narrow16(lo, hi));
}

template <class V, bool kFullOpacity>
int NormalByAlphaGroups(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    using I = typename V::I;
    const I zero = V::Zero();
    const I opacity = V::Set1(a);
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const I sv = V::Load(s + i);
        I w = V::template Byte<3>(sv);
        // floor(a * sA / 255) as (x * 0x8081) >> 23, exact below 65536.
        if (!kFullOpacity) w = V::template Srli<7>(V::MulHiU16(V::Madd16(w, opacity), V::Set1(0x8081)));
        if (V::AllSet(V::CmpEq(w, zero))) continue;
        const I dv = V::Load(d + i);
        // Opaque paint at full opacity, the common case inside a layer's strokes: its colours.
        if (V::AllSet(V::CmpEq(w, V::Set1(255))))
            V::Store(d + i, V::Select(V::Set1(0xFF000000u), dv, sv));
        else
            V::Store(d + i, NormalByWeightLanes<V>(sv, dv, w));
    }
    return i;
}

template <class V>
int NormalByAlphaGroups(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    return a == 255 ? NormalByAlphaGroups<V, true>(s, d, n, a) : NormalByAlphaGroups<V, false>(s, d, n, a);
}

}  // namespace tavu::simd
