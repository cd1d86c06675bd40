// Gaussian blur of a 32-bit tile grid, the colour form of GaussianBlurTiles8: the same separable
// integer kernel (half-width trunc(3 sigma), weights trunc(64 exp(-d^2 / (2 sigma^2)))) applied to
// each of the four channels, each result the weighted mean over the taps inside the target's
// rectangle. With the target's selection mask, taps are weighted by the mask and each result mixed
// with the pass's input by the mask value at the pixel.
#pragma once

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// Source and destination may be the same grid. True; false when the target's progress callback
// answered false, as for GaussianBlurTiles8.
bool GaussianBlurTiles32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                         double sigma);

}  // namespace tavu
