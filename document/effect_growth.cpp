#include "document/effect_growth.h"

#include <algorithm>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/undo_snapshot_weight.h"
#include "image/user_notices.h"
#include "platform/memory_room.h"
#include "support/memory_budget.h"

namespace tavu {

namespace {

int64_t AbsentLayerTiles(const CMangaLayer& layer, const NRECT& rect) {
    switch (layer.kind) {
        case CMangaLayer::kKind32: return AbsentTiles(layer.tiles32, rect);
        case CMangaLayer::kKind8: return AbsentTiles(layer.tiles8, rect);
        case CMangaLayer::kKind1: return AbsentTiles(layer.tiles1, rect);
        default: return 0;
    }
}

}  // namespace

CGrowthCourse LayerEffectCourse(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect) {
    CGrowthCourse course;
    course.Take(LayerRectSnapshotBytes(layer, effect.recorded, effect.packMode));
    if (const int64_t made = AbsentLayerTiles(layer, effect.filled); made > 0) {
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
