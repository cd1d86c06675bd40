// Mirrors of whole tile grids, used by the canvas flips and by vector objects that hold pictures.
// Only the present tiles of the grid are read and zeros create no tile, so empty areas cost
// nothing and stay empty.
#pragma once

#include "image/image_tile.h"
#include "image/progress.h"

namespace tavu {

// Left-right: pixel (x, y) moves to (width - 1 - x, y). Progress is a step per tile row.
bool FlipTilesHorizontal32(CImageTile32* grid, TProgressCallback progress);
bool FlipTilesHorizontal8(CImageTile8* grid, TProgressCallback progress);
bool FlipTilesHorizontal1(CImageTile1* grid, TProgressCallback progress);
// Top-bottom: pixel (x, y) moves to (x, height - 1 - y).
bool FlipTilesVertical32(CImageTile32* grid, TProgressCallback progress);
bool FlipTilesVertical8(CImageTile8* grid, TProgressCallback progress);
bool FlipTilesVertical1(CImageTile1* grid, TProgressCallback progress);

}  // namespace tavu
