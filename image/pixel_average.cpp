/*
 * Averages 2 x 2 blocks by summing the four samples in 32-bit integers and dividing once at the
 * end, rounding down.
 */
#include "image/pixel_average.h"

#include <cstddef>

namespace tavu {

namespace {
inline uint32_t Ch(uint32_t p, int shift) {
    return (p >> shift) & 0xFFu;
}
}  // namespace

uint32_t AveragePixels2x2Alpha(const uint32_t* p, int stride) {
    const uint32_t q[4] = {p[0], p[1], p[ptrdiff_t(stride)], p[ptrdiff_t(stride) + 1]};
    uint32_t e = 0, r = 0, g = 0, b = 0;
    for (uint32_t v : q) {
        const uint32_t a = v >> 24;
        e += a;
        r += Ch(v, 16) * a;
        g += Ch(v, 8) * a;
        b += Ch(v, 0) * a;
    }
    if (e == 0) return 0;
    // One opaque pixel with red 200 beside three transparent ones gives e = 255 and r = 51000, so
    // red stays 200 while alpha falls to 255 / 4 = 63. The test above keeps e from being zero
    // here.
    return ((e / 4) << 24) | ((r / e) << 16) | ((g / e) << 8) | (b / e);
}

uint32_t AveragePixels2x2(const uint32_t* p, int stride) {
    const uint32_t q[4] = {p[0], p[1], p[ptrdiff_t(stride)], p[ptrdiff_t(stride) + 1]};
    uint32_t r = 0, g = 0, b = 0;
    for (uint32_t v : q) {
        r += Ch(v, 16);
        g += Ch(v, 8);
        b += Ch(v, 0);
    }
    return 0xFF000000u | ((r / 4) << 16) | ((g / 4) << 8) | (b / 4);
}

uint8_t AverageValues2x2(const uint8_t* p, int stride) {
    const ptrdiff_t s = stride;
    return uint8_t((uint32_t(p[0]) + p[1] + p[s] + p[s + 1]) / 4);
}

}  // namespace tavu
