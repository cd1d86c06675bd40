#include "commands/paint_growth.h"

#include <algorithm>

#include "commands/command_context.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"

namespace tavu {

bool AllowRectPaint(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                    const NRECT* painted, int64_t besides) {
    const CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return false;
    CGrowthCourse course;
    course.Take(besides);
    if (controller.undo) course.Take(LayerRectSnapshotBytes(layer, recorded, controller.undo->packMode));
    if (painted && !painted->IsEmpty()) {
        const NRECT& r = *painted;
        const int64_t across = ((int64_t(r.x) + r.width - 1) >> 7) - (r.x >> 7) + 1;
        const int64_t down = ((int64_t(r.y) + r.height - 1) >> 7) - (r.y >> 7) + 1;
        const int64_t tiles = std::min(LayerTiles(layer) + across * down, LayerTileSlots(layer));
        course.Take(LayerUseWithTiles(layer, tiles) - LayerHeldUse(layer));
        course.Take(ActiveCopyUseWithTiles(layer, tiles) - ActiveCopyUse(*doc));
        // The layer's histograms are counted again by the main window's timer, not by the stroke.
    }
    return AllowDocumentGrowth(*doc, course);
}

}  // namespace tavu
