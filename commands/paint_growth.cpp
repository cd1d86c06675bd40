#include "commands/paint_growth.h"

#include <algorithm>

#include "commands/command_context.h"
#include "document/document_growth.h"
#include "document/effect_growth.h"
#include "document/manga_layer.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"

namespace tavu {

namespace {

// Weighs the command: its undo step of `recorded` and what it keeps beside it (the heap's, not
// tiles), the layer come to hold the tiles `made` counts with their levels and the document's copy
// of them (nothing made when null), and `work` held beside all that while it runs.
bool AllowPaintMaking(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                      const TTileCounts* made, int64_t besides, const TMemoryUse& work = {}) {
    const CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return false;
    CGrowthCourse course;
    course.Take(TMemoryUse{besides});
    if (controller.undo) course.Take(TMemoryUse{LayerRectSnapshotBytes(layer, recorded, controller.undo->packMode)});
    if (made && made->level[0] > LayerTiles(layer)) {
        course.Take(LayerGrowthWithMade(layer, *made));
        course.Take(ActiveCopyUseWithTiles(layer, made->level[0]) - ActiveCopyUse(*doc));
    }
    // The layer's histograms are counted again by the main window's timer, not by the command.
    course.Hold(work);
    return AllowDocumentGrowth(*doc, course);
}

}  // namespace

bool AllowRectPaint(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                    const NRECT* painted, int64_t besides) {
    if (!painted || painted->IsEmpty()) return AllowPaintMaking(controller, layer, recorded, nullptr, besides);
    const TTileCounts made = LayerTilesWithRect(layer, *painted);
    return AllowPaintMaking(controller, layer, recorded, &made, besides);
}

bool AllowCoveragePaint(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                        const NRECT& painted, const CImageTile8& coverage) {
    TLayerEffect effect;
    effect.filled = painted;
    effect.coverage = &coverage;
    effect.least = 1;
    const TTileCounts made = LayerTilesWithMade(layer, effect);
    return AllowPaintMaking(controller, layer, recorded, &made, 0);
}

bool AllowDrawingChange(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                        const TTileCounts& made, const TMemoryUse& work) {
    return AllowPaintMaking(controller, layer, recorded, &made, 0, work);
}

}  // namespace tavu
