// Binarising 8-bit levels through a halftone screen into 1-bit tiles: the halftone tiles that an
// 8-bit layer with a screen is shown and printed from, and the dots of halftone fills.
#pragma once

#include <cstdint>

#include "document/halftone_data.h"
#include "image/image_tile.h"

namespace tavu {

// The rectangle is clipped to dst1 and widened to whole tiles. Inside it every tile position where
// src8 has a tile is rewritten bit by bit from the screen (a tile is created only where a bit is
// set), and every other tile of dst1 is deleted. The screen is anchored at the grids' top-left
// pixel. Bits beyond the grid's size stay clear.
void BuildHalftoneTiles(const CHalftoneData& screen, CImageTile1* dst1, const CImageTile8& src8, int32_t x,
                        int32_t y, int32_t w, int32_t h);

}  // namespace tavu
