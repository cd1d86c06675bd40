// Small measures of one pixel or two, used by fills, filters and the magic wand.
#pragma once

#include <cstdint>

namespace tavu {

// (R*19595 + G*38469 + B*7471) / 65535: 0 to 255, white gives 255.
inline uint32_t PixelLuminance(uint32_t p) {
    return (((p >> 16) & 0xFFu) * 19595 + ((p >> 8) & 0xFFu) * 38469 + (p & 0xFFu) * 7471) / 65535;
}

// (R + G + B) / 3.
inline uint32_t PixelAverage(uint32_t p) {
    return (((p >> 16) & 0xFFu) + ((p >> 8) & 0xFFu) + (p & 0xFFu)) / 3;
}

// (largest + smallest of R, G, B) / 2.
uint32_t PixelLightness(uint32_t p);

// Exchanges the blue and red bytes in place: BGRA order to RGBA and back.
inline void SwapRedBlue(uint32_t& p) {
    p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

// Squared distance of the colour channels; alpha ignored.
uint32_t ColorDistanceSq(uint32_t a, uint32_t b);

// A 0..255 distance over all four channels: the sum of absolute differences / 3, but never 0 for
// two different pixels (at least 1) and at most 255.
uint32_t ColorDistance32(uint32_t a, uint32_t b);

inline uint32_t ColorDistance8(uint8_t a, uint8_t b) {
    return a > b ? a - b : b - a;
}

// 255 when bit 0 of the two values differs, else 0.
inline uint32_t ColorDistance1(uint8_t a, uint8_t b) {
    return ((a ^ b) & 1) ? 255 : 0;
}

}  // namespace tavu
