// Polygon scan conversion into 32-bit plain images: by the even-odd or the non-zero winding
// rule, with or without anti-aliasing, in a colour or with the colours of a fill list.
//
// A fill builds a side list from the points (each point joined to the next, the last to the
// first) and hands it with a row range to FillPolygonRows32 or FillPolygonRowsNZ32, which select
// the sides of each 16-row band and call the row converters. Every row is sampled on the line
// y + 0.5 (four sub-rows at y + 0.125, 0.375, 0.625 and 0.875 when `subRows` is set), each
// kScanlineOffset lower still. The options record's `touched` only ever grows.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/image8.h"
#include "image/poly_fill_param.h"
#include "image/poly_sides.h"
#include "image/vector2.h"

namespace tavu {

class CFiller;

// Even-odd fill of the closed point list. False, with nothing drawn, when it has fewer than 3
// points or lies wholly above or below the image.
bool FillPolygon32(CImage32* image, const std::vector<CVector2<double>>& points, uint32_t colour,
                   uint8_t opacity, TPolyFillParam& param);
// All rings filled together as one polygon by the even-odd rule, so inner rings cut holes. False,
// with nothing drawn, when any ring has fewer than 3 points or all lie above or below the image.
bool FillPolygons32(CImage32* image, const std::vector<std::vector<CVector2<double>>>& rings, uint32_t colour,
                    uint8_t opacity, TPolyFillParam& param);
// As FillPolygon32, by the non-zero winding rule.
bool FillPolygonNZ32(CImage32* image, const std::vector<CVector2<double>>& points, uint32_t colour,
                     uint8_t opacity, TPolyFillParam& param);

// Rows first to last (inclusive) of the side list, even-odd or non-zero. True, unless the
// 4-row coverage buffer the row converters share cannot be obtained.
bool FillPolygonRows32(CImage32* image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                       TPolyFillParam& param, int32_t first, int32_t last);
bool FillPolygonRowsNZ32(CImage32* image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                         TPolyFillParam& param, int32_t first, int32_t last);

// One row y from the band's sides (slopes computed). A row whose sample line meets an odd number
// of sides is not drawn. The coverage image is as wide as the target and 4 rows high, all 0; the
// converters leave it all 0 again.
void FillPolygonRow32(CImage32* image, int32_t y, uint32_t colour, uint8_t opacity, TPolyFillParam& param,
                      const CPolySides& band);
void FillPolygonRowAA32(CImage32* image, CImage8* coverage, int32_t y, uint32_t colour, uint8_t opacity,
                        TPolyFillParam& param, const CPolySides& band);
void FillPolygonRowNZ32(CImage32* image, CImage8* coverage, int32_t y, uint32_t colour, uint8_t opacity,
                        TPolyFillParam& param, const CPolySides& band);
void FillPolygonRowNZAA32(CImage32* image, CImage8* coverage, int32_t y, uint32_t colour, uint8_t opacity,
                          TPolyFillParam& param, const CPolySides& band);

// Pixels x0..x1 of row y (either order, limited to the image), each composited over with the
// fill list's colour at the pixel at the opacity. False when the row or the span lies outside.
bool FillHLineFiller32(CImage32* image, int32_t x0, int32_t x1, int32_t y, const CFiller* filler,
                       uint8_t opacity);
// The anti-aliased span between two fractional ends, each pixel's colour from the fill list: the
// end pixels take their covered fraction. False when the row lies outside or the span misses.
bool FillHLineFillerAA32(CImage32* image, double x0, double x1, int32_t y, const CFiller* filler,
                         uint8_t opacity);

}  // namespace tavu
