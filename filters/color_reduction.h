// Colour reduction of a whole 32-bit tile grid, as if the grid were one picture (absent tiles
// black): a median-cut palette of at most the given number of colours (7 bits per channel), each
// pixel mapped to its nearest palette colour through the coarse grid, and the colours written into
// the grid's existing tiles (alpha kept, absent tiles left absent).
#pragma once

#include <cstdint>

#include "filters/filter_work.h"
#include "image/image_tile.h"
#include "image/progress.h"

namespace tavu {

// False for a missing or empty grid.
bool ReduceColorsTiles32(CImageTile32* grid, int32_t colours, TProgressCallback progress);

// What a reduction of the grid holds while it runs (filters/filter_work.h): the histogram of the
// colour space, one for each thread that counts, and the palette's search grid.
int64_t ReduceColorsWorkBytes(const TFilterGrid& grid);

}  // namespace tavu
