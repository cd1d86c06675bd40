// The 32-bit blends by a fixed opacity, several pixels at once against the vector operations of
// simd_ops_sse2.h and simd_ops_avx2.h; every pixel comes out exactly as the per-pixel rule gives
// it, the destination alpha kept:
//   mode 4, normal:    d = floor((s * (a + 1) + d * (255 - a)) / 256) per colour;
//   mode 8, multiply:  a white source colour keeps the pixel, otherwise
//                      f = min(255, s + 2 * floor((255 - s) * (255 - a) / 512)), d = floor(f * d / 256).
// All products fit 16-bit lanes.
#pragma once

#include <cstdint>

namespace tavu::simd {

// Applies f(s16, d16) to the pixels widened to 16-bit lanes and keeps the destination where
// `keep` is set (alpha bytes always).
template <class V, class TMix>
inline typename V::I MixWide(typename V::I sv, typename V::I dv, typename V::I keep, TMix f) {
    const typename V::I lo = f(V::WidenLo8(sv), V::WidenLo8(dv));
    const typename V::I hi = f(V::WidenHi8(sv), V::WidenHi8(dv));
    return V::Select(keep, dv, V::Narrow16(lo, hi));
}

template <class V>
int NormalByOpacityGroups(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    using I = typename V::I;
    const I ws = V::Set1_16(uint16_t(a + 1)), wd = V::Set1_16(uint16_t(255 - a));
    const I alphaMask = V::Set1(0xFF000000u);
    auto mix = [&](I s16, I d16) {
        return V::template Srli16<8>(V::Add16(V::MulLo16(s16, ws), V::MulLo16(d16, wd)));
    };
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const I dv = V::Load(d + i);
        V::Store(d + i, MixWide<V>(V::Load(s + i), dv, alphaMask, mix));
    }
    return i;
}

template <class V>
int MultiplyByOpacityGroups(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    using I = typename V::I;
    const I inv = V::Set1_16(uint16_t(255 - a)), c255 = V::Set1_16(255);
    const I alphaMask = V::Set1(0xFF000000u), colourMask = V::Set1(0x00FFFFFFu);
    auto mix = [&](I s16, I d16) {
        const I spread = V::template Srli16<9>(V::MulLo16(V::Sub16(c255, s16), inv));
        const I f = V::Min16(c255, V::Add16(s16, V::Add16(spread, spread)));
        return V::template Srli16<8>(V::MulLo16(f, d16));
    };
    int i = 0;
    for (; i + V::kLanes <= n; i += V::kLanes) {
        const I sv = V::Load(s + i), dv = V::Load(d + i);
        const I white = V::CmpEq(V::And(sv, colourMask), colourMask);
        V::Store(d + i, MixWide<V>(sv, dv, V::Or(white, alphaMask), mix));
    }
    return i;
}

}  // namespace tavu::simd
