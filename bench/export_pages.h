// The three A4 pages at 600 dpi that the export benchmarks write, as 0xAARRGGBB pixels of any size:
//   - line art: four tones (paper, two greys, ink), waving strokes and flat shading, as a drawn page
//     is once inked and toned;
//   - photo: the painted page of bench/dense_pages.h, gradients with a little noise in each channel;
//   - noise: every pixel from the program's generator, which hardly compresses.
// Each pixel comes from its position and one value of the caller's generator, so a page is the same
// at every run.
#pragma once

#include <cstdint>

#include "bench/dense_pages.h"

namespace tavu::bench {

enum class EExportPage { kLineArt, kPhoto, kNoise };

inline const char* ExportPageName(EExportPage page) {
    return page == EExportPage::kLineArt ? "line_art" : page == EExportPage::kPhoto ? "photo" : "noise";
}

inline uint32_t LineArtPixel(int32_t x, int32_t y, const TPageWaves& waves) {
    static const uint32_t kTones[4] = {0xFFFFFFFFu, 0xFFC8C8C8u, 0xFF787878u, 0xFF000000u};
    // Strokes waving across and down the page, two or three pixels wide.
    const int32_t across = ((y + waves.columnWave[size_t(x)]) % 41 + 41) % 41;
    const int32_t down = ((x + waves.rowWave[size_t(y)]) % 67 + 67) % 67;
    if (across < 3 || down < 2) return kTones[3];
    // Flat tones in cells of the page, most of it paper.
    const int32_t cell = (x / 300 + (y / 420) * 7) % 5;
    return kTones[cell < 2 ? 0 : cell - 1];
}

inline uint32_t ExportPagePixel(EExportPage page, int32_t x, int32_t y, uint32_t noise, int32_t width, int32_t height,
                                const TPageWaves& waves) {
    switch (page) {
        case EExportPage::kLineArt: return LineArtPixel(x, y, waves);
        case EExportPage::kPhoto: return PaintedPagePixel(x, y, noise, width, height, waves);
        default: return 0xFF000000u | (noise & 0xFFFFFFu);
    }
}

}  // namespace tavu::bench
