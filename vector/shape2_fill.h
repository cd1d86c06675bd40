// Filling a multi-ring outline (a panel frame's border, the rings of a shape) into an 8-bit tile
// grid, every ring together by the even-odd rule.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/poly_fill_param.h"
#include "vector/shape2.h"

namespace tavu {

// FillPolygonRingsTiles8 over the shape's rings: rings of fewer than 3 points are ignored, and a
// shape without a usable ring fills nothing and answers 0.
int32_t FillShape2Tiles8(CImageTile8* grid, const CShape2& shape, uint8_t value, uint8_t opacity,
                         TPolyFillParam& param);

}  // namespace tavu
