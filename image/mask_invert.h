// Inverting a selection mask over its whole tile grid.
#pragma once

#include "image/image_tile.h"

namespace tavu {

// Every tile position gets a tile (absent ones start at 0) and every byte v becomes 255 - v, the
// bytes past the image's edge included. Tiles are kept even where they end up all 0. False when a
// tile could not be made (the tiles done so far stay inverted).
bool InvertMaskTiles(CImageTile8* grid);

}  // namespace tavu
