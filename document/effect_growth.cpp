#include "document/effect_growth.h"

#include <algorithm>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/layer_memory.h"
#include "document/undo_snapshot_weight.h"
#include "document/vector_layer_render.h"
#include "image/user_notices.h"
#include "platform/memory_room.h"
#include "support/memory_budget.h"

namespace tavu {

namespace {

template <class Grid>
int64_t AbsentTilesOf(const Grid& grid, const CMangaLayer& layer, const TLayerEffect& effect) {
    if (!effect.coverage) return AbsentTiles(grid, effect.filled);
    return AbsentTilesUnder(grid, *effect.coverage, layer.prop.ofsx, layer.prop.ofsy, effect.filled);
}

int64_t AbsentLayerTiles(const CMangaLayer& layer, const TLayerEffect& effect) {
    switch (layer.kind) {
        case CMangaLayer::kKind32: return AbsentTilesOf(layer.tiles32, layer, effect);
        case CMangaLayer::kKind8: return AbsentTilesOf(layer.tiles8, layer, effect);
        case CMangaLayer::kKind1: return AbsentTilesOf(layer.tiles1, layer, effect);
        default: return 0;
    }
}

}  // namespace

CGrowthCourse LayerEffectCourse(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect) {
    CGrowthCourse course;
    course.Take(TMemoryUse{LayerRectSnapshotBytes(layer, effect.recorded, effect.packMode)});
    int64_t tiles = LayerTiles(layer);
    if (const int64_t made = AbsentLayerTiles(layer, effect); made > 0) {
        tiles = std::min(tiles + made, LayerTileSlots(layer));
        course.Take(LayerUseWithTiles(layer, tiles) - LayerHeldUse(layer));
        // The document's copy of the active layer takes them too.
        if (&layer == doc.GetActiveLayer()) course.Take(ActiveCopyUseWithTiles(layer, tiles) - ActiveCopyUse(doc));
    }
    course.Hold(TMemoryUse{effect.work});
    // Once the layer has changed its histograms are counted again.
    course.Hold(TMemoryUse{LayerHistogramBytes(layer.kind, tiles)});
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
    const int64_t grid = TileGridBytes(32, w, h, tiles.level[0], false);
    CGrowthCourse course;
    course.Take(grid);
    course.Hold(w * kVectorBandRows * 4);
    course.Take(RasterLayerBytes(CMangaLayer::kKind32, w, h, tiles) - grid);
    course.GiveTiles(ActiveCopyBytes(doc));
    course.Take(ActiveLayerCopyBytes(CMangaLayer::kKind32, w, h, tiles.level[0]));
    return course;
}

int64_t TextLayoutGrowth(const CMangaVector::TTextLayout& layout, const CMangaVector* replaced) {
    return PictureObjectBytes(layout.bits, layout.width, layout.height) - (replaced ? ObjectHeldBytes(*replaced) : 0);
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
