// Reversing a tile grid, whole or inside a rectangle: left to right row by row, or top to bottom
// column by column. Reads outside the grid give 0 and writes outside it are dropped; progress is
// reported per row or column but cannot stop the work.
#pragma once

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

void MirrorTiles32(CImageTile32* grid, TProgressCallback progress);
void MirrorTiles8(CImageTile8* grid, TProgressCallback progress);
void MirrorTiles1(CImageTile1* grid, TProgressCallback progress);
void MirrorTilesRect32(CImageTile32* grid, const NRECT& r, TProgressCallback progress);
void MirrorTilesRect8(CImageTile8* grid, const NRECT& r, TProgressCallback progress);
void MirrorTilesRect1(CImageTile1* grid, const NRECT& r, TProgressCallback progress);
void UpsideDownTiles32(CImageTile32* grid, TProgressCallback progress);
void UpsideDownTiles8(CImageTile8* grid, TProgressCallback progress);
void UpsideDownTiles1(CImageTile1* grid, TProgressCallback progress);
void UpsideDownTilesRect32(CImageTile32* grid, const NRECT& r, TProgressCallback progress);
void UpsideDownTilesRect8(CImageTile8* grid, const NRECT& r, TProgressCallback progress);
void UpsideDownTilesRect1(CImageTile1* grid, const NRECT& r, TProgressCallback progress);

}  // namespace tavu
