#include "commands/selection_growth.h"

#include <algorithm>

#include "commands/command_context.h"
#include "document/document_growth.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"

namespace tavu {

int64_t TilesMet(const NRECT& rect, int64_t width, int64_t height) {
    const int64_t left = std::max<int64_t>(rect.x, 0), top = std::max<int64_t>(rect.y, 0);
    const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, width);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, height);
    if (right <= left || bottom <= top) return 0;
    return (((right - 1) >> 7) - (left >> 7) + 1) * (((bottom - 1) >> 7) - (top >> 7) + 1);
}

bool AllowSelectionStep(CMangaEvent& controller, const CMangaSelect& select, const NRECT& recorded,
                        int64_t tilesAfter, int64_t passing) {
    const CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return false;
    CGrowthCourse course;
    if (controller.undo) course.Take(PackedRectBytes(select.mask, recorded, controller.undo->packMode));
    course.Take(SelectionUseWithTiles(*doc, tilesAfter) - SelectionUse(*doc));
    course.Hold(passing);
    return AllowDocumentGrowth(*doc, course);
}

}  // namespace tavu
