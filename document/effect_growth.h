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

#include "document/document_growth.h"
#include "document/tile_packer.h"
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
    // Bytes held only while the effect runs: work buffers, tiles made and dropped again.
    int64_t work = 0;
};

// The absent tiles of the grid that the rectangle (pixels, not clipped to the grid) meets.
template <class Grid>
int64_t AbsentTiles(const Grid& grid, const NRECT& rect) {
    if (rect.width <= 0 || rect.height <= 0 || grid.tileSlots <= 0) return 0;
    const auto tileOf = [](int64_t v) { return v >= 0 ? v >> Grid::kTileShift : -((-v + Grid::kTileMask) >> Grid::kTileShift); };
    const int64_t c0 = std::max<int64_t>(tileOf(rect.x), 0), r0 = std::max<int64_t>(tileOf(rect.y), 0);
    const int64_t c1 = std::min<int64_t>(tileOf(int64_t(rect.x) + rect.width - 1), grid.tilesAcross - 1);
    const int64_t r1 = std::min<int64_t>(tileOf(int64_t(rect.y) + rect.height - 1), grid.tilesDown - 1);
    int64_t absent = 0;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) absent += grid.GetTile(int32_t(c), int32_t(r)) == nullptr;
    return absent;
}

// The effect's course on the layer of the document: its undo step packed first, then the tiles it
// makes, with the work it holds meanwhile.
CGrowthCourse LayerEffectCourse(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect);
// Whether the document may hold it; tells the user when it may not.
bool AllowLayerEffect(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect);

// What a text object's raster laid out anew (CMangaVector::MeasureTextLayout) keeps beyond the
// object it replaces (null for a new object): the object with its raster whole and the raster's
// reduced levels.
int64_t TextLayoutGrowth(const CMangaVector::TTextLayout& layout, const CMangaVector* replaced);

// Empty when the program can still have the bytes that something held only while a command runs
// takes, nothing of it staying with a document (the preview of a filter dialog, the images of a
// script); otherwise "Not enough memory", the need, and that `what` ("The preview") would need more
// than the program can still have, and how much that is.
std::string PassingRefusal(int64_t bytes, const std::string& what);
// The same, telling the user when it refuses: true when the command may go on.
bool AllowPassing(int64_t bytes, const std::string& what);

}  // namespace tavu
