#include "filters/posterize.h"

#include <algorithm>

#include "filters/lut_tiles.h"

namespace tavu {

void BuildPosterLut(uint8_t* table, int32_t levels) {
    const int32_t n = std::clamp(levels, 2, 256);
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t q = i * n / 255;
        table[i] = uint8_t(std::min(255, q * 255 / (n - 1)));
    }
}

void PosterTiles32(const TFilterTarget& target, CImageTile32* grid, int32_t levels) {
    uint8_t t[256];
    BuildPosterLut(t, levels);
    ApplyLutTiles32(target, grid, t, t, t);
}

void PosterTiles8(const TFilterTarget& target, CImageTile8* grid, int32_t levels) {
    uint8_t t[256];
    BuildPosterLut(t, levels);
    ApplyLutTiles8(target, grid, t);
}

}  // namespace tavu
