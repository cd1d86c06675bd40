#include "filters/cloud_noise.h"

#include "image/plot_tile_pixel.h"
#include "image/progress.h"

namespace tavu {

namespace {

uint32_t g_seed = 1;

constexpr int kOctaves = 6;

// The lattice value of one octave at a cell corner: the program's generator (x 22695477 + 1) run
// from a state mixed from the position, octave and seed.
uint32_t Lattice(int32_t ix, int32_t iy, int32_t octave) {
    uint32_t s = g_seed ^ (uint32_t(ix) * 73856093u) ^ (uint32_t(iy) * 19349663u) ^ (uint32_t(octave) * 83492791u);
    for (int i = 0; i < 3; ++i) s = s * 22695477u + 1u;
    return (s >> 16) & 255;
}

// Noise 0 .. 255 at a pixel: octave k has cells of 128 >> k pixels, smoothly interpolated.
uint8_t Noise(int32_t x, int32_t y, bool halving) {
    int64_t sum = 0, weight = 0;
    int32_t amplitude = 32;
    for (int k = 0; k < kOctaves; ++k) {
        const int32_t cell = 128 >> k;
        const int32_t ix = x >= 0 ? x / cell : (x - cell + 1) / cell, iy = y >= 0 ? y / cell : (y - cell + 1) / cell;
        const int64_t fx = int64_t(x - ix * cell) * 256 / cell, fy = int64_t(y - iy * cell) * 256 / cell;
        const int64_t top = Lattice(ix, iy, k) * (256 - fx) + Lattice(ix + 1, iy, k) * fx;
        const int64_t bottom = Lattice(ix, iy + 1, k) * (256 - fx) + Lattice(ix + 1, iy + 1, k) * fx;
        sum += (top * (256 - fy) + bottom * fy) / 65536 * amplitude;
        weight += amplitude;
        if (halving) amplitude /= 2;
    }
    return uint8_t(sum / weight);
}

template <class Plot>
bool Walk(const TFilterTarget& t, bool halving, Plot plot) {
    const NRECT& r = t.rect;
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            const uint8_t coverage = t.mask ? t.mask->GetPixel(x + t.offsetX, y + t.offsetY) : 255;
            if (coverage) plot(x, y, Noise(x, y, halving), coverage);
        }
        if (!ReportProgressRatio(t.progress, y - r.y + 1, r.height)) return false;
    }
    return true;
}

bool Fill32(const TFilterTarget& t, CImageTile32* grid, uint32_t fore, uint32_t back, bool halving) {
    return Walk(t, halving, [&](int32_t x, int32_t y, uint8_t n, uint8_t coverage) {
        const auto mix = [&](int shift) {
            return ((((fore >> shift) & 255) * n + ((back >> shift) & 255) * (255 - n)) / 255) << shift;
        };
        PlotTilePixelOnTransparent32(grid, x, y, 0xff000000u | mix(16) | mix(8) | mix(0), coverage);
    });
}

bool Fill8(const TFilterTarget& t, CImageTile8* grid, uint8_t fore, uint8_t back, bool halving) {
    return Walk(t, halving, [&](int32_t x, int32_t y, uint8_t n, uint8_t coverage) {
        PlotTilePixelNormal8(grid, x, y, uint8_t((fore * n + back * (255 - n)) / 255), coverage);
    });
}

}  // namespace

void SetCloudSeed(uint32_t seed) {
    g_seed = seed;
}

bool CloudNoise(const TFilterTarget& target, CImageTile32* grid, uint32_t fore, uint32_t back) {
    return Fill32(target, grid, fore, back, true);
}

bool SandNoise(const TFilterTarget& target, CImageTile32* grid, uint32_t fore, uint32_t back) {
    return Fill32(target, grid, fore, back, false);
}

bool CloudNoise8(const TFilterTarget& target, CImageTile8* grid, uint8_t foreInk, uint8_t backInk) {
    return Fill8(target, grid, foreInk, backInk, true);
}

bool SandNoise8(const TFilterTarget& target, CImageTile8* grid, uint8_t foreInk, uint8_t backInk) {
    return Fill8(target, grid, foreInk, backInk, false);
}

}  // namespace tavu
