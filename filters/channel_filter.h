// The channel filter: red, green and blue each scaled by a percentage of 0 to 300.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// entry i = min(255, i x percent / 100) in integers.
void BuildChannelLut(uint8_t* table, int32_t percent);
void ChannelTiles32(const TFilterTarget& target, CImageTile32* grid, int32_t red, int32_t green, int32_t blue);

}  // namespace tavu
