// Polygon scan conversion into 8-bit tile grids: the coverage masks of the shape fills and the
// selection shapes. A grid pixel (i, j) covers [i, i + 1) x [j, j + 1). Whole rows are sampled on
// the line y (plus kScanlineOffset); with `subRows` each row is sampled on four sub-rows at
// y + 0.125, 0.375, 0.625 and 0.875 and the coverage averaged; with `fractional` span ends take
// their covered fraction. Every written pixel is blended towards `value` at `opacity` (or, with
// sub-rows, at the averaged coverage); opacity 255 stores the value. A row only read and written
// back where a span lies, and all-zero tile columns create no tile, so untouched tiles stay absent.
//
// Each fill answers 1 when rows were scanned and 0 when there was nothing to do (fewer than 3
// points, or everything above or below the grid) or the options' progress callback stopped it. A line crossing many sides keeps all its
// crossings (see CPolyCrossings), so no row is given up. `touched` is grown by the drawn spans.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image_tile.h"
#include "image/poly_fill_param.h"
#include "image/poly_sides.h"
#include "image/vector2.h"

namespace tavu {

// Even-odd rule.
int32_t FillPolygonTiles8(CImageTile8* grid, const std::vector<CVector2<double>>& points, uint8_t value,
                          uint8_t opacity, TPolyFillParam& param);
// Non-zero winding rule.
int32_t FillPolygonWindingTiles8(CImageTile8* grid, const std::vector<CVector2<double>>& points, uint8_t value,
                                 uint8_t opacity, TPolyFillParam& param);
// Several closed rings filled together by the even-odd rule, so an inner ring cuts a hole. Rings
// of fewer than 3 points are ignored; 0 when none is left.
int32_t FillPolygonRingsTiles8(CImageTile8* grid, const std::vector<std::vector<CVector2<double>>>& rings,
                               uint8_t value, uint8_t opacity, TPolyFillParam& param);

// The row scanners: rows yFirst to yLast (inclusive) of the side list. 1; 0 when the progress
// callback stopped them.
int32_t FillPolygonRows8(CImageTile8* grid, const CPolySides& sides, uint8_t value, uint8_t opacity,
                         TPolyFillParam& param, int32_t yFirst, int32_t yLast);
int32_t FillPolygonRowsWinding8(CImageTile8* grid, const CPolySides& sides, uint8_t value, uint8_t opacity,
                                TPolyFillParam& param, int32_t yFirst, int32_t yLast);

}  // namespace tavu
