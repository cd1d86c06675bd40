// Per-pixel blends of 32-bit pixels (0xAARRGGBB, not premultiplied) and 8-bit values: the end of
// every drawing path. Colours are blended by integer arithmetic with the rounding each blend
// states; unless a blend says otherwise the destination alpha is kept.
//
// Seven of the 32-bit blends have two computations: a plain one, and the vector one that the
// processor level 3 selects (GetBlendCpuLevel). They differ in divisor or rounding by a unit or
// two per channel, and stored documents were painted with both, so each is reproduced exactly.
// The templates in namespace `blends` take the computation as a parameter; the row kernels pick
// it once per span instead of once per pixel.
#pragma once

#include <algorithm>
#include <cstdint>

#include "image/runtime_info.h"

namespace tavu {

namespace blends {

constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kColourMask = 0x00FFFFFFu;

inline uint32_t Channel(uint32_t p, int shift) {
    return (p >> shift) & 0xFFu;
}
inline uint32_t AlphaOf(uint32_t p) {
    return p >> 24;
}
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
inline bool IsWhiteColour(uint32_t p) {
    return (p & kColourMask) == kColourMask;
}

// Applies f(d_c, s_c) to the three colour channels and keeps the destination alpha.
template <class F>
inline uint32_t MapColour(uint32_t d, uint32_t s, F f) {
    return (d & kAlphaMask) | (f(Channel(d, 16), Channel(s, 16)) << 16) |
           (f(Channel(d, 8), Channel(s, 8)) << 8) | f(Channel(d, 0), Channel(s, 0));
}

// floor((s_c*(w+1) + d_c*(255-w)) / 256) per colour channel, destination alpha kept. Red and blue
// share one multiply: each 16-bit half stays below 65536, so no carry crosses between them.
inline uint32_t MixNormal(uint32_t d, uint32_t s, uint32_t w) {
    const uint32_t ws = w + 1, wd = 255 - w;
    const uint32_t rb = (((s & 0x00FF00FFu) * ws + (d & 0x00FF00FFu) * wd) >> 8) & 0x00FF00FFu;
    const uint32_t g = (((s & 0x0000FF00u) * ws + (d & 0x0000FF00u) * wd) >> 8) & 0x0000FF00u;
    return (d & kAlphaMask) | rb | g;
}

// --- blends with a plain and a vector computation ---

template <bool kVector>
inline void Add(uint32_t& d, uint32_t s, uint32_t a) {
    d = MapColour(d, s, [a](uint32_t dc, uint32_t sc) {
        return std::min(255u, dc + (kVector ? (a * sc) >> 8 : a * sc / 255));
    });
}

template <bool kVector>
inline void Subtract(uint32_t& d, uint32_t s, uint32_t a) {
    d = MapColour(d, s, [a](uint32_t dc, uint32_t sc) {
        const uint32_t t = kVector ? (a * sc) >> 8 : a * sc / 255;
        return dc > t ? dc - t : 0u;
    });
}

template <bool kVector>
inline void Multiply(uint32_t& d, uint32_t s, uint32_t a) {
    if (IsWhiteColour(s)) return;
    if (kVector) {
        d = MapColour(d, s, [a](uint32_t dc, uint32_t sc) {
            const uint32_t f = std::min(255u, sc + 2 * ((255 - sc) * (255 - a) / 512));
            return (f * dc) >> 8;
        });
    } else if (a == 255) {
        d = MapColour(d, s, [](uint32_t dc, uint32_t sc) { return dc * sc / 255; });
    } else {
        d = MapColour(d, s, [a](uint32_t dc, uint32_t sc) {
            const uint32_t f = 255 - a * (255 - sc) / 255;
            return dc * f / 255;
        });
    }
}

template <bool kVector>
inline void Alpha(uint32_t& d, uint32_t s, uint32_t a) {
    const uint32_t w = a * AlphaOf(s) / 255;
    // The plain computation writes even at weight 0, which moves each channel by up to one unit.
    if (kVector && w == 0) return;
    d = MixNormal(d, s, w);
}

template <bool kVector>
inline void AddAlpha(uint32_t& d, uint32_t s, uint32_t a) {
    const uint32_t w = a * AlphaOf(s) / 255;
    if (w == 0) return;
    d = MapColour(d, s, [w](uint32_t dc, uint32_t sc) {
        return std::min(255u, dc + (kVector ? (sc * w) >> 8 : sc * w / 255));
    });
}

template <bool kVector>
inline void MultiplyAlpha(uint32_t& d, uint32_t s, uint32_t a) {
    if (IsWhiteColour(s)) return;
    const uint32_t w = a * AlphaOf(s) / 255;
    if (w == 0) return;
    if (kVector) {
        d = MapColour(d, s, [w](uint32_t dc, uint32_t sc) {
            const uint32_t f = (sc * (w + 1) + 255 * (255 - w) + 1) / 255;
            // f reaches 256 for a source channel of 255; the lanes saturate at 255.
            return std::min(255u, (f * dc + 1) / 255);
        });
    } else {
        d = MapColour(d, s, [w](uint32_t dc, uint32_t sc) {
            const uint32_t f = 255 - (255 - sc) * w / 255;
            return dc * f / 255;
        });
    }
}

// --- blends with one computation ---

inline void Normal(uint32_t& d, uint32_t s, uint32_t a) {
    d = MixNormal(d, s, a);
}

inline void Over(uint32_t& d, uint32_t s, uint32_t a) {
    const uint32_t dA = AlphaOf(d);
    const uint32_t S = AlphaOf(s) * a;
    const uint32_t sa = S / 255;
    const uint32_t T = S + 255 * dA - sa * dA;
    if (T == 0) return;
    const uint32_t W = (255 - sa) * dA;
    d = Pack(T / 255, (Channel(d, 16) * W + Channel(s, 16) * S) / T,
             (Channel(d, 8) * W + Channel(s, 8) * S) / T, (Channel(d, 0) * W + Channel(s, 0) * S) / T);
}

// The shared first steps of the two "over" blends with a colour effect: the source laid over the
// destination (o), the resulting alpha, and the weight k of the effect, which grows with how
// opaque the destination already was.
struct TOverMix {
    uint32_t S, T, W, sa, k;
};

inline bool PrepareOverMix(uint32_t d, uint32_t s, uint32_t a, TOverMix* m) {
    const uint32_t dA = AlphaOf(d);
    m->S = AlphaOf(s) * a;
    m->T = m->S + 255 * dA - (m->S / 255) * dA;
    if (m->T == 0) return false;
    m->W = dA * ((65025 - m->S) / 255);
    m->sa = m->S / 255;
    m->k = dA * (m->T / 255) / 255;
    return true;
}

inline void MultiplyOver(uint32_t& d, uint32_t s, uint32_t a) {
    TOverMix m;
    if (!PrepareOverMix(d, s, a, &m)) return;
    auto channel = [&](int shift) {
        const uint32_t dc = Channel(d, shift), sc = Channel(s, shift);
        const uint32_t o = (dc * m.W + sc * m.S) / m.T;
        uint32_t mul = ((255 - m.sa) * 255 + sc * m.sa) / 255;
        mul = dc * mul / 255;
        return (mul * m.k + (255 - m.k) * o) / 255;
    };
    d = Pack(m.T / 255, channel(16), channel(8), channel(0));
}

inline void InverseOver(uint32_t& d, uint32_t s, uint32_t a) {
    TOverMix m;
    if (!PrepareOverMix(d, s, a, &m)) return;
    auto channel = [&](int shift) {
        const uint32_t dc = Channel(d, shift), sc = Channel(s, shift);
        const uint32_t o = (dc * m.W + sc * m.S) / m.T;
        const int32_t e = int32_t((255 - sc) * m.sa / 255);
        // Signed: the inversion pulls d towards 255 - d; the quotient truncates toward zero.
        const int32_t x = int32_t(dc) + (255 - 2 * int32_t(dc)) * e / 255;
        return (uint32_t(x) * m.k + (255 - m.k) * o) / 255;
    };
    d = Pack(m.T / 255, channel(16), channel(8), channel(0));
}

// Inversion by a darkness weight e_c: d_c + (255 - 2*d_c) * e_c / 255, signed, truncated toward zero.
inline uint32_t InvertChannel(uint32_t dc, uint32_t e) {
    return uint32_t(int32_t(dc) + (255 - 2 * int32_t(dc)) * int32_t(e) / 255);
}

}  // namespace blends

inline bool UseVectorBlends() {
    return GetBlendCpuLevel() >= 3;
}

// d_c = floor((s_c*(a+1) + d_c*(255-a)) / 256), the same on every level. Opacity 0 still moves a
// channel by up to one unit (white under black becomes 254).
inline void BlendPixelNormal(uint32_t& d, uint32_t s, uint8_t a) {
    blends::Normal(d, s, a);
}

// d_c = min(255, d_c + a*s_c/255); the vector computation divides by 256.
inline void BlendPixelAdd(uint32_t& d, uint32_t s, uint8_t a) {
    UseVectorBlends() ? blends::Add<true>(d, s, a) : blends::Add<false>(d, s, a);
}
// d_c = max(0, d_c - a*s_c/255); the vector computation divides by 256.
inline void BlendPixelSubtract(uint32_t& d, uint32_t s, uint8_t a) {
    UseVectorBlends() ? blends::Subtract<true>(d, s, a) : blends::Subtract<false>(d, s, a);
}
// Multiply by the source colour faded toward white by the opacity; a white source changes nothing.
inline void BlendPixelMultiply(uint32_t& d, uint32_t s, uint8_t a) {
    UseVectorBlends() ? blends::Multiply<true>(d, s, a) : blends::Multiply<false>(d, s, a);
}
// BlendPixelNormal at the weight opacity * source alpha / 255.
inline void BlendPixelAlpha(uint32_t& d, uint32_t s, uint8_t a) {
    UseVectorBlends() ? blends::Alpha<true>(d, s, a) : blends::Alpha<false>(d, s, a);
}
// Add weighted by opacity * source alpha.
inline void BlendPixelAddAlpha(uint32_t& d, uint32_t s, uint8_t a) {
    UseVectorBlends() ? blends::AddAlpha<true>(d, s, a) : blends::AddAlpha<false>(d, s, a);
}
// Multiply weighted by opacity * source alpha.
inline void BlendPixelMultiplyAlpha(uint32_t& d, uint32_t s, uint8_t a) {
    UseVectorBlends() ? blends::MultiplyAlpha<true>(d, s, a) : blends::MultiplyAlpha<false>(d, s, a);
}

// Source over a partly transparent destination; computes the resulting alpha.
inline void BlendPixelOver(uint32_t& d, uint32_t s, uint8_t a) {
    blends::Over(d, s, a);
}
// Multiply onto a partly transparent destination; computes the resulting alpha.
inline void BlendPixelMultiplyOver(uint32_t& d, uint32_t s, uint8_t a) {
    blends::MultiplyOver(d, s, a);
}
// Inversion by the darkness of the source onto a partly transparent destination.
inline void BlendPixelInverseOver(uint32_t& d, uint32_t s, uint8_t a) {
    blends::InverseOver(d, s, a);
}

// Linear mix of the colour channels by the opacity, divided by 255; alpha kept.
inline void LerpPixelRgb(uint32_t& d, uint32_t s, uint8_t a) {
    if (a == 0) return;
    if (a == 255) {
        d = (d & blends::kAlphaMask) | (s & blends::kColourMask);
        return;
    }
    const uint32_t wa = a;
    d = blends::MapColour(d, s, [wa](uint32_t dc, uint32_t sc) { return (dc * (255 - wa) + sc * wa) / 255; });
}

// LerpPixelRgb at the weight source alpha * opacity / 255.
inline void LerpPixelRgbAlpha(uint32_t& d, uint32_t s, uint8_t a) {
    const uint32_t sA = blends::AlphaOf(s);
    if (a == 0 || sA == 0) return;
    if (sA == 255 && a == 255) {
        d = (d & blends::kAlphaMask) | (s & blends::kColourMask);
        return;
    }
    const uint32_t w = sA * a / 255;
    d = blends::MapColour(d, s, [w](uint32_t dc, uint32_t sc) { return (dc * (255 - w) + sc * w) / 255; });
}

// The exact form: weight f = source alpha * opacity / 255 rounded, then each channel
// ((255 - f) * d + f * s) / 255 rounded; alpha kept. Used where a picture is flattened for export.
inline void BlendPixelAlphaExact(uint32_t& d, uint32_t s, uint8_t a) {
    const uint32_t sA = blends::AlphaOf(s);
    if (a == 0 || sA == 0) return;
    if (sA == 255 && a == 255) {
        d = (d & blends::kAlphaMask) | (s & blends::kColourMask);
        return;
    }
    const uint32_t f = (sA * a + 127) / 255;
    d = blends::MapColour(d, s, [f](uint32_t dc, uint32_t sc) { return (dc * (255 - f) + sc * f + 127) / 255; });
}

// --- 8-bit values ---

inline void BlendValue8(uint8_t& d, uint8_t v, uint8_t a) {
    if (a == 0) return;
    if (a == 255) {
        d = v;
        return;
    }
    d = uint8_t((uint32_t(v) * a + (255u - a) * d) / 255);
}

inline void AddValue8(uint8_t& d, uint8_t v, uint8_t a) {
    d = uint8_t(std::min(255u, d + uint32_t(a) * v / 255));
}

inline void SubtractValue8(uint8_t& d, uint8_t v, uint8_t a) {
    const uint32_t t = uint32_t(a) * v / 255;
    d = uint8_t(d > t ? d - t : 0);
}

}  // namespace tavu
