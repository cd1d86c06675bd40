// Growing and shrinking an 8-bit mask (a selection, the bucket's or the magic wand's region, the
// ink of an 8-bit layer) by a radius r: every pixel becomes the largest (DilateMask) or the
// smallest (ErodeMask) value of the (2r + 1) x (2r + 1) square around it. Pixels outside the image
// count as 0, so a dilated mask never takes values from beyond the canvas (not even from what an
// edge tile holds past it) and an eroded one also shrinks away from the border.
//
// Both work in place in two passes over 128-pixel tiles: a horizontal pass into a private grid,
// then a vertical pass. Each pass keeps a running maximum or minimum per row or column (blocks of
// 2r + 1 values with their prefix and suffix extremes), so the cost per pixel does not grow with
// the radius; only tile rows and columns that can hold a non-zero result are visited, and only
// tiles holding a non-zero value are created.
//
// Progress is reported per tile row of the horizontal pass (0 to 50 %) and per tile column of the
// vertical pass (50 to 100 %). A stop asked by the callback answers false and leaves the mask as
// it was; true when the mask was rebuilt. A radius of 0 or less only drops the all-zero tiles.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/tile_neighbourhood.h"

namespace tavu {

bool DilateMask(CImageTile8* mask, int32_t r, TProgressCallback progress);
bool ErodeMask(CImageTile8* mask, int32_t r, TProgressCallback progress);

// The first and last rows of column q that `marks` (across x down, row by row) marks; false, with
// neither set, when it marks none.
bool MarkedColumnSpan(const uint8_t* marks, int32_t across, int32_t down, int32_t q, int32_t* first, int32_t* last);
// The bytes the vertical pass holds beside the grids: a strip of tile columns from the first to the
// last tile of a column of the horizontal pass's grid (`firstPass` marks its tiles, across x down,
// row by row), widened by r for a dilation, with its result and the running extremes' two buffers
// over it widened by r on both sides; the tallest strip sets them.
int64_t MorphColumnPassBytes(const uint8_t* firstPass, int32_t across, int32_t down, int64_t height, int32_t r,
                             bool dilate);

// How many tiles a window of radius r reaches on each side: 1 below 128, 2 below 256, else 3.
int32_t TileReachOfRadius(int32_t r);
// Whether every position of that neighbourhood lies in the grid and holds a tile whose pixels are
// all `value`.
bool AreTilesAroundFilled(const CImageTile8& grid, int32_t column, int32_t row, int32_t c, uint8_t value);

}  // namespace tavu
