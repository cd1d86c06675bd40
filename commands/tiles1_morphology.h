// Growing and shrinking the drawn area of a 1-bit tile grid by r pixels, in place: afterwards each
// pixel is the OR (grow) or the AND (shrink) of the square of (2r + 1) x (2r + 1) pixels around it,
// pixels outside the grid counting as clear. Two passes (rows, then columns) visit tiles, not pixels:
// tiles with nothing in reach are skipped, and full tiles are written whole.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/tile_neighbourhood.h"

namespace tavu {

// False when the progress callback stopped the work: in the first pass the grid is as it was; in
// the second it keeps the tile rows rebuilt so far.
bool DilateTiles1(CImageTile1* grid, int32_t r, TProgressCallback progress);
bool ErodeTiles1(CImageTile1* grid, int32_t r, TProgressCallback progress);

bool AreTilesAroundFilled(const CImageTile1& grid, int32_t column, int32_t row, int32_t c, uint8_t bit);

}  // namespace tavu
