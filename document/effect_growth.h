// What an effect on the pixels of one raster layer holds, weighed before it changes anything (a
// filter, a pattern fill, a line effect): the undo step of the tiles it may change, as the history
// packs them; the tiles it may make and keep, with the reduced levels, halftone dots and the copy of
// the active layer that follow them; and the work it holds only while it runs. The weighing goes
// through the document's own (document/document_growth.h): a refused effect shows "Not enough
// memory" with its need and leaves the document as it was. Text objects laid out anew and what
// is held only while a dialog is open are weighed here too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/tile_packer.h"
#include "image/image_tile.h"
#include "image/rect.h"
#include "vector/manga_vector.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;

struct TLayerEffect {
    // The rectangle (layer pixels) whose tiles the undo step records; empty records nothing.
    NRECT recorded;
    // How the history packs them (CMangaUndo::packMode).
    int32_t packMode = kPackFastLz;
    // The rectangle (layer pixels) in which the effect may make tiles and keep them; empty makes none.
    NRECT filled;
    // When the effect paints through a coverage it has drawn already (canvas pixels, the layer at
    // its offset on it): tiles are made only under the coverage's tiles, within `filled`.
    const CImageTile8* coverage = nullptr;
    // When above 0, a tile of the coverage makes tiles only over its pixels of at least this value
    // (the drawn strokes that paint), and with `selection`, only where the selection's pixels reach
    // it too: a selection's edge and the strokes' faint rims outside it make no tile.
    uint8_t least = 0;
    const CImageTile8* selection = nullptr;
    // Bytes held only while the effect runs: work buffers, tiles made and dropped again.
    int64_t work = 0;
    // The same, held beside `work`, with the tiles of the grids it makes named: they come from the
    // tile memory's large blocks.
    TMemoryUse workUse;
};

// Calls `absent(column, row)` for each absent tile of the grid that the rectangle (pixels, not
// clipped to the grid) meets.
template <class Grid, class Visit>
void VisitAbsentTiles(const Grid& grid, const NRECT& rect, Visit&& absent) {
    if (rect.width <= 0 || rect.height <= 0 || grid.tileSlots <= 0) return;
    const auto tileOf = [](int64_t v) { return v >= 0 ? v >> Grid::kTileShift : -((-v + Grid::kTileMask) >> Grid::kTileShift); };
    const int64_t c0 = std::max<int64_t>(tileOf(rect.x), 0), r0 = std::max<int64_t>(tileOf(rect.y), 0);
    const int64_t c1 = std::min<int64_t>(tileOf(int64_t(rect.x) + rect.width - 1), grid.tilesAcross - 1);
    const int64_t r1 = std::min<int64_t>(tileOf(int64_t(rect.y) + rect.height - 1), grid.tilesDown - 1);
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c)
            if (grid.GetTile(int32_t(c), int32_t(r)) == nullptr) absent(c, r);
}

// The absent tiles of the grid that the rectangle (pixels, not clipped to the grid) meets.
template <class Grid>
int64_t AbsentTiles(const Grid& grid, const NRECT& rect) {
    int64_t absent = 0;
    VisitAbsentTiles(grid, rect, [&](int64_t, int64_t) { ++absent; });
    return absent;
}

// The rectangle (canvas pixels) of the coverage's tile at (tx, ty) over which it paints: the whole
// tile when `least` is 0, otherwise the bounds of its pixels of at least `least`, where the
// selection's pixels (same canvas, same tiles) reach it too when one is given.
inline NRECT PaintedPartOfTile(const CImageTile8& coverage, int32_t tx, int32_t ty, uint8_t least,
                               const CImageTile8* selection) {
    const NRECT whole(tx * 128, ty * 128, 128, 128);
    if (least == 0) return whole;
    const CImage8* tile = coverage.GetTile(tx, ty);
    const CImage8* chosen = selection ? selection->GetTile(tx, ty) : nullptr;
    if (!tile || (selection && !chosen)) return NRECT();
    int32_t x0 = 128, y0 = 128, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < 128; ++y) {
        const uint8_t* row = CImageTile8::TileRow(tile, y);
        const uint8_t* sel = chosen ? CImageTile8::TileRow(chosen, y) : nullptr;
        for (int32_t x = 0; x < 128; ++x) {
            if (row[x] < least || (sel && sel[x] < least)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    if (x1 < 0) return NRECT();
    return NRECT(whole.x + x0, whole.y + y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Calls `absent(column, row)` for each absent tile of the grid, within the rectangle (grid pixels),
// that a tile of the coverage meets (only its painted part when `least` is above 0, see
// PaintedPartOfTile), the coverage's origin at (-offsetX, -offsetY) of the grid.
template <class Grid, class Visit>
void VisitAbsentTilesUnder(const Grid& grid, const CImageTile8& coverage, int32_t offsetX, int32_t offsetY,
                           const NRECT& within, Visit&& absent, uint8_t least = 0,
                           const CImageTile8* selection = nullptr) {
    if (grid.tileSlots <= 0 || within.width <= 0 || within.height <= 0) return;
    std::vector<uint8_t> counted(size_t(grid.tileSlots), 0);
    for (int32_t ty = 0; ty < coverage.tilesDown; ++ty)
        for (int32_t tx = 0; tx < coverage.tilesAcross; ++tx) {
            if (!coverage.GetTile(tx, ty)) continue;
            NRECT part = PaintedPartOfTile(coverage, tx, ty, least, selection);
            if (part.IsEmpty()) continue;
            part.x -= offsetX;
            part.y -= offsetY;
            NRECT r;
            r.Intersect(part, within);
            if (r.IsEmpty()) continue;
            const int64_t c0 = std::max<int64_t>(r.x >> Grid::kTileShift, 0);
            const int64_t r0 = std::max<int64_t>(r.y >> Grid::kTileShift, 0);
            const int64_t c1 = std::min<int64_t>((int64_t(r.x) + r.width - 1) >> Grid::kTileShift, grid.tilesAcross - 1);
            const int64_t r1 = std::min<int64_t>((int64_t(r.y) + r.height - 1) >> Grid::kTileShift, grid.tilesDown - 1);
            for (int64_t row = r0; row <= r1; ++row)
                for (int64_t col = c0; col <= c1; ++col) {
                    uint8_t& seen = counted[size_t(row * grid.tilesAcross + col)];
                    if (seen) continue;
                    seen = 1;
                    if (grid.GetTile(int32_t(col), int32_t(row)) == nullptr) absent(col, row);
                }
        }
}

// The number of those tiles.
template <class Grid>
int64_t AbsentTilesUnder(const Grid& grid, const CImageTile8& coverage, int32_t offsetX, int32_t offsetY,
                         const NRECT& within, uint8_t least = 0, const CImageTile8* selection = nullptr) {
    int64_t absent = 0;
    VisitAbsentTilesUnder(grid, coverage, offsetX, offsetY, within, [&](int64_t, int64_t) { ++absent; }, least,
                          selection);
    return absent;
}

// The tiles a raster layer and its reduced levels hold once the effect has made its tiles: a
// reduced tile stands for the tiles below it, so where the new tiles lie tells how many of the
// levels' tiles they add.
TTileCounts LayerTilesWithMade(const CMangaLayer& layer, const TLayerEffect& effect);
// The same once the rectangle (the layer's grid's pixels) is painted; an empty one gives those of
// the tiles it holds now.
TTileCounts LayerTilesWithRect(const CMangaLayer& layer, const NRECT& filled);
// What the layer then holds beyond what it holds now: pixels, levels, halftone dots, previews.
TMemoryUse LayerGrowthWithMade(const CMangaLayer& layer, const TTileCounts& made);

// The effect's course on the layer of the document: its undo step packed first, then the tiles it
// makes, with the work it holds meanwhile.
CGrowthCourse LayerEffectCourse(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect);
// Whether the document may hold it; tells the user when it may not.
bool AllowLayerEffect(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect);

// What drawing the visible objects of a vector layer into a new 32-bit layer of the canvas holds
// (Layer > Rasterize): the tiles their drawing can touch (VectorTileMarks), made in a
// grid of their own that then becomes the new layer's, beside a band of rows being drawn; the new
// layer's reduced levels, and the document's copy of it as the active layer.
CGrowthCourse RasterizeLayerCourse(const CMangaEngine& doc, const CMangaLayer& vectorLayer);

// What a text object's raster laid out anew (CMangaVector::MeasureTextLayout) holds, taken on the
// course: the object with its raster whole and the raster's reduced levels, the layout's work beside
// them, and the object it replaces (null for a new object) given back.
void TakeTextLayout(const CMangaVector::TTextLayout& layout, const CMangaVector* replaced, CGrowthCourse* course);

// Empty when the program can still have the bytes that something held only while a command runs
// takes, nothing of it staying with a document (the preview of a filter dialog, the images of a
// script); otherwise "Not enough memory", the need, and that `what` ("The preview") would need more
// than the program can still have, and how much that is.
std::string PassingRefusal(int64_t bytes, const std::string& what);
// The same, telling the user when it refuses: true when the command may go on.
bool AllowPassing(int64_t bytes, const std::string& what);

}  // namespace tavu
