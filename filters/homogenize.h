// Evening out an 8-bit layer: every non-zero pixel takes one value, zeros stay 0 (under a
// selection mask value m the value is mixed in by m / 255). Tiles left all 0 are released.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

void HomogenizeTiles8(const TFilterTarget& target, CImageTile8* grid, uint8_t value);

}  // namespace tavu
