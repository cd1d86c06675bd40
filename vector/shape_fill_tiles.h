// The polygon fill service of outlines: a CShape's closed point list filled into a 32-bit or 1-bit
// tile grid by the even-odd rule, at any opacity, with or without anti-aliasing (the options'
// first two flags, set together). The comic line effects draw their strokes with it, and the
// document scripts their rectangles and ellipses. The shape is left unchanged and nothing is
// written outside the grid.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/poly_fill_param.h"
#include "vector/shape.h"

namespace tavu {

// 1 when the fill ran to its end; 0 when nothing was drawn (fewer than 3 points, the shape wholly
// above or below the grid) or a sample line had more than 255 crossings (the rows before it stay).
int32_t FillShapeTiles32(CImageTile32* image, const CShape& shape, uint32_t colour, uint8_t opacity,
                         TPolyFillParam& param);
// A pixel takes the value (0 or 1) where its coverage reaches 128.
int32_t FillShapeTiles1(CImageTile1* image, const CShape& shape, uint8_t value, uint8_t opacity,
                        TPolyFillParam& param);

}  // namespace tavu
