// The bounds of what a layer grid shows. A 32-bit pixel of alpha 0 shows nothing whatever its
// colour bytes hold, and freeing empty tiles drops such pixels (release_empty_tiles.h): whatever
// is placed by these bounds, such as the frame a moved layer gets, must not depend on them.
#pragma once

#include "image/image_tile.h"
#include "image/rect.h"

namespace tavu {

// Bounds of the pixels whose alpha is not 0 inside the grid; empty when there are none.
NRECT GetContentBounds32(const CImageTile32& grid);

// The content bounds of a grid of any depth: non-zero levels and set bits for 8-bit and 1-bit
// grids.
template <class TGrid>
NRECT GetContentBounds(const TGrid& grid) {
    if constexpr (TGrid::kIs32)
        return GetContentBounds32(grid);
    else
        return grid.GetPixelBounds();
}

}  // namespace tavu
