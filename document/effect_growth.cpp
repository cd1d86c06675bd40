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
    course.Take(LayerRectSnapshotBytes(layer, effect.recorded, effect.packMode));
    if (const int64_t made = AbsentLayerTiles(layer, effect); made > 0) {
        const int64_t tiles = LayerTiles(layer) + made;
        course.Take(LayerBytesWithTiles(layer, tiles) - LayerHeldBytes(layer));
        // The document's copy of the active layer takes them too.
        if (&layer == doc.GetActiveLayer()) course.Take(ActiveCopyBytesWithTiles(layer, tiles) - ActiveCopyBytes(doc));
    }
    course.Hold(effect.work);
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
    // The new layer's histograms are counted as it is shown.
    course.Hold(TMemoryUse{LayerHistogramBytes(CMangaLayer::kKind32, tiles.level[0])});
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
