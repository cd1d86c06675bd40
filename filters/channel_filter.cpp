/*
 * Scales red, green and blue by separate percentages, through one lookup table for each channel.
 */
#include "filters/channel_filter.h"

#include <algorithm>

#include "filters/lut_tiles.h"

namespace tavu {

void BuildChannelLut(uint8_t* table, int32_t percent) {
    // Negative percentages count as 0, and 64 bits keep i * p from overflowing; 200 at 150 percent
    // gives 300, stored as 255.
    const int64_t p = std::max(0, percent);
    for (int32_t i = 0; i < 256; ++i) table[i] = uint8_t(std::min<int64_t>(255, i * p / 100));
}

void ChannelTiles32(const TFilterTarget& target, CImageTile32* grid, int32_t red, int32_t green, int32_t blue) {
    uint8_t r[256], g[256], b[256];
    BuildChannelLut(r, red);
    BuildChannelLut(g, green);
    BuildChannelLut(b, blue);
    ApplyLutTiles32(target, grid, r, g, b);
}

}  // namespace tavu
