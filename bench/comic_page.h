// The pixels of an inked comic page of any size, for the benchmarks that save and open pictures:
// white paper, panels in a 3 x 4 grid with black borders, and inside them a sky gradient, a screen
// tone of dots, hatching with a little noise in the paper, or skin-like shading.
#pragma once

#include <cstdint>

namespace tavu::bench {

inline uint32_t ComicPagePixel(int32_t x, int32_t y, uint32_t noise, int32_t width, int32_t height) {
    const int32_t col = x * 3 / width, row = y * 4 / height;
    const int32_t px = x - col * width / 3, py = y - row * height / 4;
    if (px < 60 || py < 60 || px > width / 3 - 60 || py > height / 4 - 60) return 0xFFFFFFFFu;
    if (px < 66 || py < 66 || px > width / 3 - 66 || py > height / 4 - 66) return 0xFF000000u;
    switch ((row * 3 + col) % 4) {
        case 0: {  // sky gradient
            const uint32_t v = uint32_t(py * 255 / (height / 4));
            return 0xFF000000u | (v / 2 + 100) << 16 | (v / 2 + 140) << 8 | 255u;
        }
        case 1:  // screen tone
            return ((px / 6 + py / 6) & 1) && (px % 6 < 3) ? 0xFF000000u : 0xFFFFFFFFu;
        case 2:  // hatching with a little noise in the paper
            return (px + py) % 17 < 2 ? 0xFF202020u : 0xFFFFFFFFu - (noise & 0x030303u);
        default: {  // skin-like shading
            const uint32_t v = uint32_t((px * 7 + py * 3) / 40 % 64);
            return 0xFF000000u | (250 - v) << 16 | (220 - v) << 8 | (200 - v);
        }
    }
}

}  // namespace tavu::bench
