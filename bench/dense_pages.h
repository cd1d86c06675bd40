// The pixels of two dense pages of any size, for the benchmarks that open pictures: where the comic
// page is mostly flat white paper, every pixel of these differs from its neighbours.
//   - A pencil drawing scanned in grey: paper with grain and a slow shading of the scan, sketch
//     lines that wave across the page, hatched and smudged areas, the graphite broken by the grain.
//   - A page painted in full colour: sky and ground gradients, soft blobs of colour, the streaks of
//     the brush and a grain in every channel.
// Each pixel comes from its position and one value of the caller's generator, so a page is the
// same at every run; the tables below hold the smooth parts, made once per page.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace tavu::bench {

// Smooth functions of one coordinate, sampled once: a page reads them by row and by column.
struct TPageWaves {
    std::vector<int32_t> columnWave, rowWave, columnSlow, rowSlow;
    TPageWaves(int32_t width, int32_t height) : columnWave(size_t(width)), rowWave(size_t(height)),
                                                columnSlow(size_t(width)), rowSlow(size_t(height)) {
        for (int32_t x = 0; x < width; ++x) {
            columnWave[size_t(x)] = int32_t(std::lround(40 * std::sin(x * 0.0071) + 17 * std::sin(x * 0.023 + 1.3)));
            columnSlow[size_t(x)] = int32_t(std::lround(64 * std::sin(x * 0.0011 + 0.4)));
        }
        for (int32_t y = 0; y < height; ++y) {
            rowWave[size_t(y)] = int32_t(std::lround(35 * std::sin(y * 0.0063 + 0.7) + 13 * std::sin(y * 0.019)));
            rowSlow[size_t(y)] = int32_t(std::lround(64 * std::sin(y * 0.0009 + 2.1)));
        }
    }
};

inline uint8_t ClampByte(int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// The light of the pencil scan at (x, y): 255 white paper, 0 black.
inline uint8_t PencilScanLight(int32_t x, int32_t y, uint32_t noise, int32_t width, int32_t height,
                               const TPageWaves& waves) {
    // Paper: a little darker towards one corner of the scan, its tooth in the grain.
    const int32_t tooth = int32_t(noise & 15) - 8 + ((x * 7 + y * 13) % 5 == 0 ? -4 : 0);
    int32_t light = 236 + waves.columnSlow[size_t(x)] / 16 + waves.rowSlow[size_t(y)] / 16 + tooth;
    // Sketch lines waving across the page, three pixels wide every 23 rows.
    const int32_t across = y + waves.columnWave[size_t(x)];
    const int32_t inLine = ((across % 23) + 23) % 23;
    // Lines waving down the right half.
    const int32_t down = x + waves.rowWave[size_t(y)];
    const int32_t inDown = ((down % 31) + 31) % 31;
    int32_t graphite = 0;
    if (inLine < 3) graphite = 70 - inLine * 12;
    if (x > width / 2 && inDown < 2) graphite = graphite > 80 ? graphite : 80;
    // Hatching in a band of the page, smudged shading below it.
    const int32_t band = y * 6 / height;
    if (band == 2 && (x + y) % 9 < 3) graphite += 60;
    if (band == 4) graphite += 30 + (x * 60 / width);
    // Graphite catches on the paper's tooth: where the grain is high, less of it.
    if (graphite > 0) light -= graphite * (24 - int32_t(noise >> 4 & 15)) / 24;
    return ClampByte(light);
}

// An opaque 0xAARRGGBB pixel of the painted page at (x, y).
inline uint32_t PaintedPagePixel(int32_t x, int32_t y, uint32_t noise, int32_t width, int32_t height,
                                 const TPageWaves& waves) {
    // Sky above the horizon, ground below, each a gradient.
    const int32_t horizon = height * 3 / 5 + waves.columnWave[size_t(x)] * 2;
    int32_t r, g, b;
    if (y < horizon) {
        const int32_t t = y * 256 / horizon;
        r = 70 + t * 120 / 256 + waves.columnSlow[size_t(x)] / 4;
        g = 110 + t * 90 / 256;
        b = 200 + t * 40 / 256 - waves.rowSlow[size_t(y)] / 8;
    } else {
        const int32_t t = (y - horizon) * 256 / (height - horizon + 1);
        r = 120 - t * 60 / 256 + waves.rowSlow[size_t(y)] / 4;
        g = 140 - t * 50 / 256 + waves.columnSlow[size_t(x)] / 6;
        b = 60 + t * 20 / 256;
    }
    // Soft blobs of colour on a grid of cells, each fading from its centre.
    const int32_t cell = 600;
    const int32_t cx = x % cell - cell / 2, cy = y % cell - cell / 2;
    const int32_t d2 = (cx * cx + cy * cy) / 256;
    if (d2 < 280) {
        const int32_t k = 280 - d2, kind = (x / cell + y / cell * 3) % 4;
        if (kind == 0) r += k / 3;
        if (kind == 1) g += k / 4, b -= k / 5;
        if (kind == 2) b += k / 3, r -= k / 6;
        if (kind == 3) r += k / 4, g += k / 4;
    }
    // Brush streaks along a slant, then the grain of the canvas in each channel.
    const int32_t streak = ((x * 3 + y + waves.rowWave[size_t(y)]) / 5) % 7 - 3;
    r += streak + int32_t(noise & 7) - 4;
    g += streak + int32_t(noise >> 3 & 7) - 4;
    b += streak + int32_t(noise >> 6 & 7) - 4;
    (void)width;
    return 0xFF000000u | uint32_t(ClampByte(r)) << 16 | uint32_t(ClampByte(g)) << 8 | ClampByte(b);
}

}  // namespace tavu::bench
