// The tone-curve filter's kernels: each channel mapped through a curve of 256 outputs.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// entry i = the curve's i-th output truncated, kept within 0 to 255.
void BuildCurveLut(uint8_t* table, const double* curve);
void CurveTiles32(const TFilterTarget& target, CImageTile32* grid, const double* red, const double* green,
                  const double* blue);
void CurveTiles8(const TFilterTarget& target, CImageTile8* grid, const double* curve);

}  // namespace tavu
