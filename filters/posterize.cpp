#include "filters/posterize.h"

#include <algorithm>

#include "filters/lut_tiles.h"

namespace tavu {

void BuildPosterLut(uint8_t* table, int32_t levels) {
    const int32_t n = std::clamp(levels, 2, 256);
    // The level width and the level step as doubles: where 255 / n rounds upward, an input that is
    // an exact multiple of it lands in the level below.
    const double s1 = 255.0 / n;
    const double s2 = 255.0 / (n - 1);
    for (int32_t i = 0; i < 256; ++i) {
        // The quotient in extended precision, truncated.
        const int32_t q = int32_t(static_cast<long double>(i) / static_cast<long double>(s1));
        // The top level is white: the rounded step times n - 1 can fall just short of 255.
        if (q >= n - 1) {
            table[i] = 255;
            continue;
        }
        table[i] = uint8_t(std::min(255.0, q * s2));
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
