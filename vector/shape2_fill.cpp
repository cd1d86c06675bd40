/*
 * Passes all rings on in a single call, so that they are filled together and inner rings can cut
 * holes.
 */
#include "vector/shape2_fill.h"

#include "image/poly_fill_tiles8.h"

namespace tavu {

int32_t FillShape2Tiles8(CImageTile8* grid, const CShape2& shape, uint8_t value, uint8_t opacity,
                         TPolyFillParam& param) {
    return FillPolygonRingsTiles8(grid, shape.rings, value, opacity, param);
}

}  // namespace tavu
