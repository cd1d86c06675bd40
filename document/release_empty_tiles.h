// Freeing the tiles that painting or compositing left empty, so that memory stays proportional
// to the content. A 32-bit tile is empty when every alpha is 0 (its colour bytes do not matter),
// an 8-bit tile when every byte is 0, a 1-bit tile when no bit is set.
#pragma once

#include <cstdint>

#include "image/image_tile.h"

namespace tavu {

// Every tile of the grid; true when one was deleted.
bool ReleaseEmptyTiles32(CImageTile32* grid);

// The tiles of the rectangle widened to whole tiles: tile positions from (x / 128, y / 128) to
// (x / 128 + w / 128, y / 128 + h / 128) that lie inside the grid. True when one was deleted.
bool ReleaseEmptyTiles32InRect(CImageTile32* grid, int32_t x, int32_t y, int32_t w, int32_t h);
bool ReleaseEmptyTiles8InRect(CImageTile8* grid, int32_t x, int32_t y, int32_t w, int32_t h);
bool ReleaseEmptyTiles1InRect(CImageTile1* grid, int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace tavu
