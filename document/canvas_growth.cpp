#include "document/canvas_growth.h"

#include <algorithm>
#include <cmath>

#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tile_landing.h"
#include "image/safe_math.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

// Where a grid of width x height lands, and the size of the grid it lands in.
struct TLanded {
    int64_t width = 0, height = 0;
    TLanding land;
};

// A layer's or a selection's grid of width x height in the change.
TLanded LandingOf(const TCanvasChange& change, const CMangaEngine& doc, int64_t width, int64_t height,
                  int32_t ofsx, int32_t ofsy) {
    switch (change.kind) {
        case TCanvasChange::kResample: {
            // Scaled by the canvas's factors, each side rounded as the layer rounds it.
            const double sx = double(change.width) / double(std::max(doc.width, 1));
            const double sy = double(change.height) / double(std::max(doc.height, 1));
            return {int64_t(RoundHalfAway(double(width) * sx)), int64_t(RoundHalfAway(double(height) * sy)),
                    ScaledLanding(sx, sy)};
        }
        case TCanvasChange::kReframe:
            // The grid takes the canvas's size, its pixels where they stood on the canvas.
            return {change.width, change.height, ShiftedLanding(double(ofsx) - change.x, double(ofsy) - change.y)};
        default: {
            const bool quarter = change.turn == 0 || change.turn == 1;
            return {quarter ? height : width, quarter ? width : height, TurnedLanding(change.turn, width, height)};
        }
    }
}

// A grid rebuilt in the change, what it held and what it comes to hold: its tiles with their tables
// (`grid`), and all of it with its reduced levels and what else follows the grid (`whole`).
struct TRebuilt {
    int64_t gridBefore = 0, wholeBefore = 0;
    int64_t gridAfter = 0, wholeAfter = 0;
};

// The grid built in its new place: resampling and a new canvas size copy it first and build the new
// grid in the old one's place, freeing the copy once the levels are made again; a turn builds the
// turned grid beside it and frees it after.
void Rebuild(const TRebuilt& r, TCanvasChange::TKind kind, CGrowthCourse* course) {
    if (kind == TCanvasChange::kTurn) {
        course->Take(r.gridAfter);
        course->Give(r.gridBefore);
        course->Take((r.wholeAfter - r.gridAfter) - (r.wholeBefore - r.gridBefore));
        return;
    }
    course->Take(r.gridBefore);
    course->Take(r.gridAfter - r.gridBefore);
    course->Take((r.wholeAfter - r.gridAfter) - (r.wholeBefore - r.gridBefore));
    course->Give(r.gridBefore);
}

int64_t LayerGridBytes(const CMangaLayer& layer, int64_t width, int64_t height, const TTileCounts& tiles) {
    return TileGridBytes(BitsOfLayerKind(layer.kind), width, height, tiles, false);
}

template <class Grid>
int64_t LandedGridBytes(const Grid& grid, const TLanded& to, bool levels) {
    return TileGridBytes(Grid::kBitsPerPixel, to.width, to.height, LandedTiles(grid, to.width, to.height, to.land),
                         levels);
}

// A picture object's raster turned with the canvas: each grid turned beside itself.
template <class Grid>
void TurnRaster(const Grid& grid, const TCanvasChange& change, CGrowthCourse* course) {
    if (grid.tileSlots == 0) return;
    const TLanded to{int64_t(grid.width), int64_t(grid.height), TurnedLanding(change.turn, grid.width, grid.height)};
    course->Hold(LandedGridBytes(grid, to, false));
}

void LayerCourse(const CMangaEngine& doc, const CMangaLayer& layer, const TCanvasChange& change,
                 CGrowthCourse* course, int64_t* activeCopy) {
    if (!layer.IsRaster()) {
        // Objects keep their rasters (turned with the canvas); the layer's drawing follows the canvas.
        course->Take(VectorLayerBytes(change.width, change.height) - VectorLayerBytes(doc.width, doc.height));
        if (change.kind == TCanvasChange::kTurn)
            for (int32_t i = 0; i < layer.objects.Count(); ++i) {
                const CMangaVector* object = layer.objects.Get(i);
                TurnRaster(object->tiles32, change, course);
                TurnRaster(object->tiles8, change, course);
                TurnRaster(object->tiles1, change, course);
            }
        return;
    }
    const int64_t w = layer.GetWidth(), h = layer.GetHeight();
    const TLanded to = LandingOf(change, doc, w, h, layer.prop.ofsx, layer.prop.ofsy);
    const TTileCounts tiles = LandedTiles(layer, to.width, to.height, to.land);
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    TRebuilt r;
    r.gridBefore = LayerGridBytes(layer, w, h, TileCountsUpTo(w, h, LayerTiles(layer)));
    r.wholeBefore = LayerHeldBytes(layer);
    r.gridAfter = LayerGridBytes(layer, to.width, to.height, tiles);
    r.wholeAfter = RasterLayerBytes(layer.kind, to.width, to.height, tiles, halftone);
    Rebuild(r, change.kind, course);
    if (&layer == doc.GetActiveLayer())
        *activeCopy = ActiveLayerCopyBytes(layer.kind, to.width, to.height, tiles.level[0]);
}

void SelectionCourse(const CMangaEngine& doc, const CMangaSelect& select, const TCanvasChange& change,
                     CGrowthCourse* course) {
    const CImageTile8& mask = select.mask;
    if (!mask.HasTiles()) return;
    const int64_t w = mask.width, h = mask.height;
    TLanded to = LandingOf(change, doc, w, h, 0, 0);
    if (change.kind != TCanvasChange::kTurn) {
        // The mask takes the canvas's size.
        to.width = change.width;
        to.height = change.height;
    }
    const TTileCounts tiles = LandedTiles(mask, to.width, to.height, to.land);
    TRebuilt r;
    r.gridBefore = TileGridBytes(8, w, h, mask.CountTiles(), false);
    r.wholeBefore = TileGridBytes(8, w, h, mask.CountTiles(), true);
    r.gridAfter = TileGridBytes(8, to.width, to.height, tiles, false);
    r.wholeAfter = TileGridBytes(8, to.width, to.height, tiles, true);
    Rebuild(r, change.kind, course);
}

}  // namespace

TCanvasChange ResampledCanvas(int64_t width, int64_t height) {
    TCanvasChange change;
    change.kind = TCanvasChange::kResample;
    change.width = width;
    change.height = height;
    return change;
}

TCanvasChange ReframedCanvas(const NRECT& rect) {
    TCanvasChange change;
    change.kind = TCanvasChange::kReframe;
    change.width = rect.width;
    change.height = rect.height;
    change.x = rect.x;
    change.y = rect.y;
    return change;
}

TCanvasChange TurnedCanvas(const CMangaEngine& doc, int32_t turn) {
    TCanvasChange change;
    change.kind = TCanvasChange::kTurn;
    const bool quarter = turn == 0 || turn == 1;
    change.width = quarter ? doc.height : doc.width;
    change.height = quarter ? doc.width : doc.height;
    change.turn = turn;
    return change;
}

CGrowthCourse CanvasChangeCourse(const CMangaEngine& doc, const TCanvasChange& change, int64_t kept) {
    CGrowthCourse course;
    course.Take(kept);
    // Resampling and a new size set the canvas first, which empties the copy of the active layer; a
    // turn sets it after the layers, holding the copy until then.
    const bool turn = change.kind == TCanvasChange::kTurn;
    auto setCanvas = [&] {
        course.Take(CanvasBytes(change.width, change.height) - CanvasBytes(doc.width, doc.height));
        course.Give(ActiveCopyBytes(doc));
    };
    if (!turn) setCanvas();
    int64_t activeCopy = 0;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = doc.GetLayerAt(i)) LayerCourse(doc, *layer, change, &course, &activeCopy);
    for (int32_t i = 0; i < doc.GetSelectCount(); ++i)
        if (const CMangaSelect* select = doc.GetSelectAt(i)) SelectionCourse(doc, *select, change, &course);
    if (turn) setCanvas();
    // The active layer made active again copies its pixels.
    course.Take(activeCopy);
    return course;
}

bool AllowCanvasGrowth(const CMangaEngine& doc, const TCanvasChange& change, int64_t kept) {
    return AllowDocumentGrowth(doc, CanvasChangeCourse(doc, change, kept));
}

}  // namespace tavu
