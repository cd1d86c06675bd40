// What an effect on the pixels of one raster layer holds, weighed before it changes anything (a
// filter, a pattern fill, a line effect): the undo step of the tiles it may change, as the history
// packs them; the tiles it may make and keep, with the reduced levels, halftone dots and the copy of
// the active layer that follow them; and the work it holds only while it runs. The weighing goes
// through the document's own (document/document_growth.h): a refused effect shows "Not enough
// memory" with its need and leaves the document as it was.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_tile.h"
#include "image/rect.h"
#include "vector/manga_vector.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;

struct TLayerEffect {
    // The rectangle (layer pixels) whose tiles the undo step records; empty records nothing.
    NRECT recorded;
    // The rectangle (layer pixels) in which the effect may make tiles and keep them; empty makes none.
    NRECT filled;
    // Bytes held only while the effect runs: work buffers, tiles made and dropped again.
    int64_t work = 0;
};

// The undo step of the layer's tiles meeting the rectangle at its largest: a tile of one colour and
// an absent one take a few bytes, any other tile its pixels and what packing adds to pixels that do
// not pack.
int64_t TileRecordBytes(const CMangaLayer& layer, const NRECT& rect);
// The same for the tiles of a grid.
int64_t TileRecordBytes(const CImageTile32& grid, const NRECT& rect);
int64_t TileRecordBytes(const CImageTile8& grid, const NRECT& rect);
int64_t TileRecordBytes(const CImageTile1& grid, const NRECT& rect);
// The undo step of the whole layer: the packed tiles of a raster layer with the copy of its
// properties and previews, the copies of a vector layer's objects with their rasters.
int64_t LayerRecordBytes(const CMangaLayer& layer);
// The undo step of the whole document: every layer's, and the packed masks of its selections.
int64_t DocumentRecordBytes(const CMangaEngine& doc);

// What the layer, with its reduced levels and halftone dots and the document's copy of it, comes to
// hold beyond what it holds now once every absent tile meeting the rectangle is made.
int64_t LayerFillBytes(const CMangaLayer& layer, const NRECT& rect);

// What the effect keeps (its undo step, the tiles it makes) and holds beside that at its most: the
// undo step is packed into a stream and then copied into one of its exact size, and the effect's work
// comes after.
struct TEffectNeed {
    int64_t grows = 0;
    int64_t passing = 0;
};
TEffectNeed LayerEffectNeed(const CMangaLayer& layer, const TLayerEffect& effect);

// Empty when the document may hold the effect; otherwise the memory message (DocumentGrowthRefusal).
std::string LayerEffectRefusal(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect);
// The same, telling the user when it refuses: true when the effect may go on.
bool AllowLayerEffect(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect);

// What a text object's raster laid out anew (CMangaVector::MeasureTextLayout) keeps beyond the
// raster of the object it replaces (null for a new object): the raster whole with its reduced levels.
int64_t TextLayoutGrowth(const CMangaVector::TTextLayout& layout, const CMangaVector* replaced);
// Whether the document may hold texts laid out anew: `grows` (their TextLayoutGrowth, and any undo
// step taken with them) and the largest work of laying one out beside it. Tells the user when not.
bool AllowTextLayout(const CMangaEngine& doc, int64_t grows, int64_t work);

// Empty when the program can still have the bytes that something held only while a command runs
// takes, nothing of it staying with a document (the preview of a filter dialog, the images of a
// script); otherwise "Not enough memory", the need, and that `what` ("The preview") would need more
// than the program can still have, and how much that is.
std::string PassingRefusal(int64_t bytes, const std::string& what);
// The same, telling the user when it refuses: true when the command may go on.
bool AllowPassing(int64_t bytes, const std::string& what);

// The most an effect weighed since the last reset asked for beside the document, refused or not:
// what the tests set beside the memory the effect then held.
void ResetEffectWeighing();
int64_t LargestEffectWeighing();

}  // namespace tavu
