/*
 * Forwards the shape's points to the polygon filler matching the grid's depth and returns its
 * answer; param carries the options in and the touched rectangle back out.
 */
#include "vector/shape_fill_tiles.h"

#include "image/poly_fill_tiles.h"

namespace tavu {

int32_t FillShapeTiles32(CImageTile32* image, const CShape& shape, uint32_t colour, uint8_t opacity,
                         TPolyFillParam& param) {
    return FillPolygonTiles32(image, shape.points, colour, opacity, param);
}

int32_t FillShapeTiles1(CImageTile1* image, const CShape& shape, uint8_t value, uint8_t opacity,
                        TPolyFillParam& param) {
    return FillPolygonTiles1(image, shape.points, value, opacity, param);
}

}  // namespace tavu
