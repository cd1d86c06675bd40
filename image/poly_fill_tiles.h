// Anti-aliased polygon fill into tile grids of 32, 8 and 1 bits: one scan converter written once
// over the grid type, by the non-zero winding rule for one closed point list and by the even-odd
// rule for a list of outlines. Anti-aliasing comes from four sub-rows per row (`subRows`) and from
// fractional span ends (`fractional`), gathered in a coverage buffer of four rows; rows with an
// odd index are skipped with `halfRows`. At most 255 crossings are taken on one sample line.
//
// The colour has the type of the depth: a colour 0xAARRGGBB, an ink level, or a bit. The brush's
// shape drawing, the editing commands' shape fills, the comic line effects and the document scripts
// share these.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image_tile.h"
#include "image/poly_fill_param.h"
#include "image/poly_sides.h"
#include "image/vector2.h"

namespace tavu {

// False when the list has fewer than 3 points, lies wholly above or below the grid, or a sample
// line meets more than 255 sides or the options' progress callback answers false (rows resolved
// before stay drawn).
template <class TTiles>
bool FillPolygonNonZero(TTiles* target, const std::vector<CVector2<double>>& points, typename TTiles::Value colour,
                        uint8_t opacity, TPolyFillParam* param);
// One closed point list by the even-odd rule: the scan converter's front end for 32-bit and 1-bit
// grids beside FillPolygonTiles8 (image/poly_fill_tiles8.h). Sides wholly above or below the grid
// are left out and the rows from one above the top point to one below the bottom one are scanned.
// 1 when the fill ran to its end; 0 when there was nothing to draw (fewer than 3 points, a point
// that is not finite, everything above or below the grid) or a sample line had too many crossings.
int32_t FillPolygonTiles32(CImageTile32* target, const std::vector<CVector2<double>>& points, uint32_t colour,
                           uint8_t opacity, TPolyFillParam& param);
// 1 bit: a pixel takes the value where its coverage is at least 128.
int32_t FillPolygonTiles1(CImageTile1* target, const std::vector<CVector2<double>>& points, uint8_t value,
                          uint8_t opacity, TPolyFillParam& param);
// Outlines of fewer than 3 points are ignored; false only when a sample line has too many
// crossings.
template <class TTiles>
bool FillOutlinesEvenOdd(TTiles* target, const std::vector<std::vector<CVector2<double>>>& outlines,
                         typename TTiles::Value colour, uint8_t opacity, TPolyFillParam* param);

// Rows first to last (inclusive) of the side list.
template <class TTiles>
bool ScanPolygonNonZero(TTiles* target, const CPolySides& sides, typename TTiles::Value colour, uint8_t opacity,
                        TPolyFillParam* param, int32_t first, int32_t last);
template <class TTiles>
bool ScanPolygonEvenOdd(TTiles* target, const CPolySides& sides, typename TTiles::Value colour, uint8_t opacity,
                        TPolyFillParam* param, int32_t first, int32_t last);

}  // namespace tavu
