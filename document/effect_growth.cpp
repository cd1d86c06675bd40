#include "document/effect_growth.h"

#include <algorithm>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/layer_memory.h"
#include "document/undo_snapshot_weight.h"
#include "document/vector_layer_render.h"
#include "image/progress_display.h"
#include "image/user_notices.h"
#include "platform/memory_room.h"
#include "support/memory_budget.h"

namespace tavu {

namespace {

// The tiles the layer's grid and its reduced levels come to hold once the effect has made its
// tiles: a reduced tile stands for the tiles below it, so that where the new tiles lie tells how
// many of the levels' tiles they add. A 1-bit layer's levels are 8-bit coverage, eight times the
// bytes of its own tiles: counted as full as that many tiles could make them, they would weigh a
// few lines of a line effect as a layer of half the page.
template <class Grid>
TTileCounts TilesWithMade(const Grid& grid, const TTileCounts& held, const CMangaLayer& layer, const TLayerEffect& effect) {
    CTileLayout layout(grid.tilesAcross, grid.tilesDown);
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c)
            if (grid.GetTile(c, r)) layout.Mark(c, r);
    const auto mark = [&](int64_t c, int64_t r) { layout.Mark(c, r); };
    if (effect.coverage)
        VisitAbsentTilesUnder(grid, *effect.coverage, layer.prop.ofsx, layer.prop.ofsy, effect.filled, mark,
                              effect.least, effect.selection);
    else
        VisitAbsentTiles(grid, effect.filled, mark);
    TTileCounts counts = layout.Counts();
    // Levels the layer holds already stay as they are.
    for (int k = 0; k < 8; ++k) counts.level[k] = std::max(counts.level[k], held.level[k]);
    return counts;
}

template <class Grid, class Mipmap>
TTileCounts HeldTiles(const Grid& grid, const Mipmap& mipmap) {
    TTileCounts held;
    held.level[0] = grid.CountTiles();
    for (int k = 1; k < 8; ++k) held.level[k] = mipmap.levels[k] ? mipmap.levels[k]->CountTiles() : 0;
    return held;
}

// The size of the layer's grid of its kind.
NRECT LayerGridRect(const CMangaLayer& layer) {
    if (layer.kind == CMangaLayer::kKind32) return NRECT(0, 0, layer.tiles32.width, layer.tiles32.height);
    if (layer.kind == CMangaLayer::kKind8) return NRECT(0, 0, layer.tiles8.width, layer.tiles8.height);
    return NRECT(0, 0, layer.tiles1.width, layer.tiles1.height);
}

}  // namespace

TTileCounts LayerTilesWithMade(const CMangaLayer& layer, const TLayerEffect& effect) {
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            return TilesWithMade(layer.tiles32, HeldTiles(layer.tiles32, layer.mipmap32), layer, effect);
        case CMangaLayer::kKind8:
            return TilesWithMade(layer.tiles8, HeldTiles(layer.tiles8, layer.mipmap8), layer, effect);
        default: return TilesWithMade(layer.tiles1, HeldTiles(layer.tiles1, layer.mipmap1), layer, effect);
    }
}

TTileCounts LayerTilesWithRect(const CMangaLayer& layer, const NRECT& filled) {
    TLayerEffect effect;
    effect.filled = filled;
    return LayerTilesWithMade(layer, effect);
}

TMemoryUse LayerGrowthWithMade(const CMangaLayer& layer, const TTileCounts& made) {
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    const NRECT grid = LayerGridRect(layer);
    return RasterLayerUse(layer.kind, grid.width, grid.height, made, halftone) - LayerHeldUse(layer);
}

CGrowthCourse LayerEffectCourse(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect) {
    CGrowthCourse course;
    course.Take(TMemoryUse{LayerRectSnapshotBytes(layer, effect.recorded, effect.packMode)});
    // Every effect runs under the progress display, whose first showing stays made.
    course.Take(TMemoryUse{ProgressFirstShowBytes()});
    int64_t tiles = LayerTiles(layer);
    // The work paints the new tiles; their levels and the document's copy of the layer are made once
    // it is done and its memory given back.
    TMemoryUse afterWork;
    if (layer.IsRaster() && (effect.filled.width > 0 && effect.filled.height > 0)) {
        const TTileCounts made = LayerTilesWithMade(layer, effect);
        if (made.level[0] > tiles) {
            const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
            const NRECT grid = LayerGridRect(layer);
            const int bits = BitsOfLayerKind(layer.kind);
            const TMemoryUse pixels = TileGridUse(bits, grid.width, grid.height, made.level[0], false) -
                                      TileGridUse(bits, grid.width, grid.height, tiles, false);
            course.Take(pixels);
            afterWork = RasterLayerUse(layer.kind, grid.width, grid.height, made, halftone) - LayerHeldUse(layer) - pixels;
            tiles = made.level[0];
            // The document's copy of the active layer takes them too.
            if (&layer == doc.GetActiveLayer()) afterWork += ActiveCopyUseWithTiles(layer, tiles) - ActiveCopyUse(doc);
        }
    }
    course.Hold(TMemoryUse{effect.work} + effect.workUse);
    course.Take(afterWork);
    // The changed layer's histograms are counted later by the main window's timer, which gives up
    // its count when memory has run out: the effect does not hold them.
    return course;
}

bool AllowLayerEffect(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect) {
    return AllowDocumentGrowth(doc, LayerEffectCourse(doc, layer, effect));
}

CGrowthCourse RasterizeLayerCourse(const CMangaEngine& doc, const CMangaLayer& vectorLayer) {
    const int64_t w = doc.width, h = doc.height;
    const std::vector<uint8_t> marks = VectorTileMarks(vectorLayer, int32_t(w), int32_t(h));
    const int64_t across = (w + 127) / 128;
    CTileLayout layout(across, (h + 127) / 128);
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) layout.Mark(int64_t(i) % across, int64_t(i) / across);
    const TTileCounts tiles = layout.Counts();
    const TMemoryUse grid = TileGridUse(32, w, h, tiles.level[0], false);
    CGrowthCourse course;
    course.Take(grid);
    course.Hold(TMemoryUse{w * kVectorBandRows * 4});
    course.Take(RasterLayerUse(CMangaLayer::kKind32, w, h, tiles) - grid);
    ActiveLayerChanges(doc, ActiveLayerCopyUse(CMangaLayer::kKind32, w, h, tiles.level[0]), &course);
    // The new layer is counted empty as it is added; its drawn histograms are the timer's.
    return course;
}

void TakeTextLayout(const CMangaVector::TTextLayout& layout, const CMangaVector* replaced, CGrowthCourse* course) {
    // The lines are drawn before the raster's tiles are made, but the heap keeps most of what their
    // work gave back (its blocks are reused, not returned), so the tiles come beside it.
    course->Take(PictureObjectUse(layout.bits, layout.width, layout.height));
    course->Hold(TMemoryUse{layout.work});
    if (replaced) course->GiveTiles(ObjectHeldUse(*replaced));
}

std::string PassingRefusal(int64_t bytes, const std::string& what) {
    bytes = std::max<int64_t>(bytes, 0);
    const int64_t room = platform::MemoryRoom();
    if (bytes <= room) return std::string();
    return NotEnoughMemoryBytesText(bytes) + "\n\n" + what + " would need more than the program can still have (" +
           std::to_string(room / 1024 / 1024) + " MB).";
}

bool AllowPassing(int64_t bytes, const std::string& what) {
    const std::string why = PassingRefusal(bytes, what);
    if (why.empty()) return true;
    WarnUser(why);
    return false;
}

}  // namespace tavu
