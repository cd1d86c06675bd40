#include "commands/selection_growth.h"

#include <algorithm>
#include <vector>

#include "commands/command_context.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
#include "image/mask_morphology.h"

namespace tavu {

int64_t TilesMet(const NRECT& rect, int64_t width, int64_t height) {
    const int64_t left = std::max<int64_t>(rect.x, 0), top = std::max<int64_t>(rect.y, 0);
    const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, width);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, height);
    if (right <= left || bottom <= top) return 0;
    return (((right - 1) >> 7) - (left >> 7) + 1) * (((bottom - 1) >> 7) - (top >> 7) + 1);
}

bool AllowSelectionStep(CMangaEvent& controller, const CMangaSelect& select, const NRECT& recorded,
                        int64_t tilesAfter, const TMemoryUse& passing, const TMemoryUse& givenFirst) {
    const CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return false;
    CGrowthCourse course;
    if (controller.undo) course.Take(PackedRectBytes(select.mask, recorded, controller.undo->packMode));
    // The mask with its levels, then the document's copy of it.
    const int64_t w = select.mask.width, h = select.mask.height, tiles = select.mask.CountTiles();
    tilesAfter = std::min(tilesAfter, TileGridSlots(w, h));
    course.Take(TileGridUse(8, w, h, tilesAfter, true) - TileGridUse(8, w, h, tiles, true));
    course.GiveTiles(givenFirst);
    course.Take(TileGridUse(8, w, h, tilesAfter, false) - TileGridUse(8, w, h, tiles, false));
    course.Hold(passing);
    return AllowDocumentGrowth(*doc, course);
}

TMemoryUse MaskMorphologyUse(const CImageTile8& mask, int32_t r, bool dilate, int64_t* made) {
    constexpr int32_t kTile = 128;
    const int32_t across = mask.tilesAcross, down = mask.tilesDown;
    const int32_t reach = dilate ? (std::max(r, 0) + kTile - 1) / kTile : 0;
    // The first pass makes, on each tile row holding tiles, the tiles of its span (widened by r for
    // a dilation); the second, down each column of those, the tiles of its span the same way.
    std::vector<uint8_t> first(size_t(across) * size_t(down), 0);
    int64_t firstTiles = 0;
    for (int32_t p = 0; p < down; ++p) {
        int32_t lo = -1, hi = -1;
        for (int32_t q = 0; q < across; ++q)
            if (mask.GetTile(q, p)) {
                if (lo < 0) lo = q;
                hi = q;
            }
        if (lo < 0) continue;
        for (int32_t q = std::max(lo - reach, 0); q <= std::min(hi + reach, across - 1); ++q) {
            first[size_t(p) * size_t(across) + size_t(q)] = 1;
            ++firstTiles;
        }
    }
    int64_t second = 0;
    for (int32_t q = 0; q < across; ++q) {
        int32_t lo = 0, hi = 0;
        if (MarkedColumnSpan(first.data(), across, down, q, &lo, &hi))
            second += std::min(hi + reach, down - 1) - std::max(lo - reach, 0) + 1;
    }
    // The second pass makes only tiles holding a pixel of the new mask: those the mask's pixels
    // widened by r meet, for a dilation, and no tile the mask did not hold, for an erosion.
    const int64_t w = mask.width, h = mask.height, tiles = mask.CountTiles();
    NRECT reached = mask.GetPixelBounds();
    if (dilate && !reached.IsEmpty()) {
        const int32_t grow = std::max(r, 0);
        reached = NRECT(reached.x - grow, reached.y - grow, reached.width + 2 * grow, reached.height + 2 * grow);
    }
    second = std::min(second, TilesMet(reached, w, h));
    if (!dilate) second = std::min(second, tiles);
    *made = second;
    // The lines of the passes: a row and its result, and the column pass's strips.
    const int64_t lines = MorphColumnPassBytes(first.data(), across, down, h, r, dilate) + 2 * w;
    // The new mask is made beside the old one: as many of its tiles as the old one holds are held
    // only until they take its place, the rest is the mask's growth.
    return TileGridUse(8, w, h, firstTiles, false) + TileGridUse(8, w, h, std::min(second, tiles), false) +
           TMemoryUse{lines};
}

}  // namespace tavu
