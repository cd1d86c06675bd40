// Shapes drawn into the brush's current target (the polygons and rectangles of brush scripts and
// the marks of the renderer). With a selection mask or alpha protection the shape goes into a
// scratch grid first, which is limited by the mask and then composited, so the shape's own
// anti-aliasing and the mask combine once.
#include <algorithm>

#include "brush/manga_brush.h"
#include "brush/tracked_blts.h"
#include "image/poly_fill_tiles.h"
#include "image/safe_math.h"
#include "image/tile_blit.h"
#include "support/lua_sandbox.h"

namespace tavu {

namespace {

template <class TTiles>
TTiles* Scratch(TTiles*& scratch, const TTiles& like) {
    if (!scratch) scratch = new TTiles;
    if (scratch->width != like.width || scratch->height != like.height)
        scratch->Resize(int32_t(like.width), int32_t(like.height));
    return scratch;
}

NRECT PointsArea(const std::vector<CVector2<double>>& points, NRECT area) {
    for (const CVector2<double>& p : points) {
        const NRECT one(TruncToInt32(p.x), TruncToInt32(p.y), 1, 1);
        if (area.IsEmpty()) {
            area = one;
        } else {
            area.Union(one);
        }
    }
    return area;
}

}  // namespace

// draw(grid, value, opacity) draws the shape into a grid of the target's depth; 32-bit grids take a
// colour, 8-bit an ink level, 1-bit a bit.
template <class TDraw>
static void DrawShapeIntoTarget(CMangaBrush& b, const NRECT& area, uint32_t colour, uint8_t opacity, TDraw draw) {
    if (b.layer32) {
        if (!b.mask32 && !b.protectAlpha) {
            draw(b.layer32, colour, opacity);
        } else {
            CImageTile32* scratch = Scratch(b.scratch32, *b.layer32);
            draw(scratch, colour, opacity);
            if (b.mask32) {
                TBltInfo32 m;
                m.mode = 22;
                BltTileRect8ToTile32(m, scratch, area.x, area.y, b.mask32, area.x + b.layerOffsetX,
                                     area.y + b.layerOffsetY, area.width, area.height);
            }
            TBltInfo32 over;
            over.mode = b.protectAlpha ? 12 : 25;
            BltTileRect32ToTile32Tracked(over, b.layer32, area.x, area.y, scratch, area.x, area.y, area.width,
                                         area.height);
            scratch->DeleteTiles();
        }
    } else if (b.layer8) {
        const uint8_t level = ColorToDensity8(colour);
        if (!b.mask8) {
            draw(b.layer8, level, opacity);
        } else {
            CImageTile8* scratch = Scratch(b.scratch8, *b.layer8);
            draw(scratch, uint8_t(255), uint8_t(255));
            TBltInfo8 m;
            m.mode = 11;
            BltTileRect8ToTile8Tracked(m, scratch, area.x, area.y, b.mask8, area.x + b.layerOffsetX,
                                       area.y + b.layerOffsetY, area.width, area.height);
            TBltInfo8 paint;
            paint.mode = 15;
            paint.paintValue = level;
            paint.opacity = opacity;
            BltTileRect8ToTile8(b.layer8, paint, area.x, area.y, scratch, area.x, area.y, area.width, area.height);
            scratch->DeleteTiles();
        }
    } else if (b.layer1) {
        const uint8_t bit = uint8_t(ColorIsDark(colour));
        if (!b.mask1) {
            draw(b.layer1, bit, opacity);
        } else {
            CImageTile1* scratch = Scratch(b.scratch1, *b.layer1);
            draw(scratch, uint8_t(1), opacity);
            TBltInfo8 m;
            m.mode = 11;
            BltTiles8ToTiles1(m, scratch, area.x, area.y, b.mask1, area.x + b.layerOffsetX, area.y + b.layerOffsetY,
                              area.width, area.height);
            TBltInfo8 put;
            put.mode = bit ? 2 : 7;
            BltTileRect1ToTile1Tracked(put, b.layer1, area.x, area.y, scratch, area.x, area.y, area.width,
                                       area.height);
            scratch->DeleteTiles();
        }
    }
    b.dabRect.Union(area);
}

void CMangaBrush::FillPolygon(const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity) {
    NRECT area = PointsArea(points, NRECT());
    area.Inflate(2, 2);
    TPolyFillParam param;
    param.fractional = param.subRows = scriptAntiAlias != 0;
    // A script's fill stops at the row where its limits break.
    param.progress = CLuaSandbox::HostWorkProgress;
    DrawShapeIntoTarget(*this, area, colour, opacity, [&](auto* grid, auto value, uint8_t a) {
        FillPolygonNonZero(grid, points, value, a, &param);
    });
}

void CMangaBrush::FillOutlines(const std::vector<std::vector<CVector2<double>>>& outlines, uint32_t colour,
                               uint8_t opacity) {
    NRECT area;
    for (const auto& outline : outlines) area = PointsArea(outline, area);
    area.Inflate(2, 2);
    TPolyFillParam param;
    param.fractional = param.subRows = scriptAntiAlias != 0;
    // A script's fill stops at the row where its limits break.
    param.progress = CLuaSandbox::HostWorkProgress;
    DrawShapeIntoTarget(*this, area, colour, opacity, [&](auto* grid, auto value, uint8_t a) {
        FillOutlinesEvenOdd(grid, outlines, value, a, &param);
    });
}

void CMangaBrush::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint8_t opacity) {
    const NRECT area(x, y, w, h);
    DrawShapeIntoTarget(*this, area, colour, opacity, [&](auto* grid, auto value, uint8_t a) {
        using TTiles = std::remove_pointer_t<decltype(grid)>;
        typename TTiles::FillInfo fill;
        fill.mode = TTiles::kIs1 ? 0 : 3;
        fill.opacity = a;
        if constexpr (TTiles::kIs32) {
            fill.color = value;
        } else {
            fill.value = uint8_t(value);
        }
        grid->FillRectOp(fill, x, y, w, h);
    });
}

}  // namespace tavu
