// Mosaic: a lattice of cells of cw x ch pixels anchored at the grid's pixel (0, 0), each filled with
// the mean of the pixels it covers (at 32 bits colour weighted by opacity, alpha the plain mean).
// Inside a selection the cells are mixed with the unfiltered pixels pixel by pixel (mode 0, by the
// mask value at the pixel) or cell by cell (mode 1: a cell whose mean mask is not 0 is filled
// whole). Only the target's rectangle is written, so the undo step of that rectangle restores
// every change.
#pragma once

#include <cstdint>

#include "filters/filter_work.h"
#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// The source is read, the destination written; they may be the same grid (every cell's mean is
// taken before anything is written). True.
bool MosaicTiles32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination, int32_t cw,
                   int32_t ch, int32_t mixMode);
bool MosaicTiles8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination, int32_t cw,
                  int32_t ch, int32_t mixMode);

// What a mosaic of the target on the grid holds while it runs (filters/filter_work.h): the means of
// its cells and each thread's sums of a row of them.
int64_t MosaicWorkBytes(const TFilterTarget& target, const TFilterGrid& grid, int32_t cw, int32_t ch,
                        int32_t mixMode);

}  // namespace tavu
