// Gaussian blur of an 8-bit tile grid (a grey layer, a selection mask) with a separable kernel in
// integer arithmetic: half-width trunc(3 sigma), weights trunc(64 exp(-d^2 / (2 sigma^2))), each
// result the weighted mean over the taps that fall inside the target's rectangle (clipped to the
// grid). A row pass into a private grid, then a column pass into the destination; rows and
// columns whose input is all 0 are skipped. With the target's selection mask, each tap's weight is
// scaled by the mask value under it and each result mixed with the pass's input by the mask value
// at the pixel, so unselected pixels keep their values.
#pragma once

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// Source and destination may be the same grid. Progress 0 to 50 % over the rows and 50 to 100 %
// over the columns. True; false when the callback answered false (a script's limit or Cancel; the
// program's own progress windows of blurs have no Cancel): every thread then stops within a row,
// and the destination holds part of the result.
bool GaussianBlurTiles8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                        double sigma);

}  // namespace tavu
