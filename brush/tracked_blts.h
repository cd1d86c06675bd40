// Tile-to-tile blits of the brush's scratch results into the layer.
#pragma once

#include <cstdint>

#include "image/blt_info.h"
#include "image/image_tile.h"

namespace tavu {

// Tile-to-tile blits that empty the global update rectangle first and grow it by every row they
// blend; false when the clipped rectangle is empty.
bool BltTileRect32ToTile32Tracked(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy,
                                  CImageTile32* src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTileRect1ToTile1Tracked(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, CImageTile1* src,
                                int32_t sx, int32_t sy, int32_t w, int32_t h);

}  // namespace tavu
