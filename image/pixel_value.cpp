/*
 * Measures lightness and colour distance on channels unpacked as signed ints, so a difference may
 * be negative before it is squared or made absolute.
 */
#include "image/pixel_value.h"

#include <algorithm>
#include <cstdlib>

namespace tavu {

namespace {
inline int SignedChannel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFFu);
}
}  // namespace

uint32_t PixelLightness(uint32_t p) {
    const int r = SignedChannel(p, 16), g = SignedChannel(p, 8), b = SignedChannel(p, 0);
    return uint32_t(std::max({r, g, b}) + std::min({r, g, b})) >> 1;
}

uint32_t ColorDistanceSq(uint32_t a, uint32_t b) {
    uint32_t sum = 0;
    for (int shift : {16, 8, 0}) {
        const int d = SignedChannel(a, shift) - SignedChannel(b, shift);
        sum += uint32_t(d * d);
    }
    return sum;
}

uint32_t ColorDistance32(uint32_t a, uint32_t b) {
    uint32_t s = 0;
    for (int shift : {24, 16, 8, 0})
        s += uint32_t(std::abs(SignedChannel(a, shift) - SignedChannel(b, shift)));
    if (s == 0) return 0;
    // A single channel off by 1 gives 1 / 3 = 0, raised to 1; four channels off by 255 give 340,
    // cut to 255.
    return std::clamp(s / 3, 1u, 255u);
}

}  // namespace tavu
