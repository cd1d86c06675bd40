// A document grows only while the machine can hold it as it will be. What a command adds to a
// document (a layer, a copy of one, a pasted picture, a larger canvas) and what it holds beside that
// while it works are weighed before anything changes, against the memory the program can still have
// (platform/memory_room.h). A command that would go beyond is refused with "Not enough memory", the
// document as it was. Nothing more is kept back for saving the document afterwards: the program's
// own formats save in a small working set of their own, and an export that needs a copy of the page
// is weighed when it is asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/memory_budget.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;
class CMangaVector;

// What the document holds, counted as an open of it counts (document/layer_memory.h): its canvas,
// every layer with the tiles it holds and their reduced levels, and the active layer's copy. The
// functions that answer a TMemoryUse name the tiles among the bytes, for a CGrowthCourse to count
// them as the tile memory takes them.
int64_t DocumentHeldBytes(const CMangaEngine& doc);
// One layer of it.
int64_t LayerHeldBytes(const CMangaLayer& layer);
TMemoryUse LayerHeldUse(const CMangaLayer& layer);
// One object of a vector layer with its raster: what a copy of it holds.
int64_t ObjectHeldBytes(const CMangaVector& object);
TMemoryUse ObjectHeldUse(const CMangaVector& object);
// The layer as a raster layer of the kind holding the tiles it holds now with their levels (every tile
// it can hold, when asked): what a conversion makes of it.
int64_t LayerBytesAs(const CMangaLayer& layer, uint8_t kind, bool everyTile);
TMemoryUse LayerUseAs(const CMangaLayer& layer, uint8_t kind, bool everyTile);
// The layer in a grid of its kind of width x height (its own size when 0) holding `tiles` tiles
// with their levels, as a change that moves or adds pixels may leave it.
int64_t LayerBytesWithTiles(const CMangaLayer& layer, int64_t tiles, int64_t width = 0, int64_t height = 0);
TMemoryUse LayerUseWithTiles(const CMangaLayer& layer, int64_t tiles, int64_t width = 0, int64_t height = 0);
// The tiles the layer's grid of its kind holds, and can hold.
int64_t LayerTiles(const CMangaLayer& layer);
int64_t LayerTileSlots(const CMangaLayer& layer);
// The document's private copy of its active layer, when the layer is of the kind with those tiles.
int64_t ActiveCopyBytesAs(const CMangaLayer& layer, uint8_t kind, bool everyTile);
TMemoryUse ActiveCopyUseAs(const CMangaLayer& layer, uint8_t kind, bool everyTile);
// The same, the layer of its own kind holding `tiles` tiles.
int64_t ActiveCopyBytesWithTiles(const CMangaLayer& layer, int64_t tiles);
TMemoryUse ActiveCopyUseWithTiles(const CMangaLayer& layer, int64_t tiles);
// The active selection's mask with its levels and the document's copy of it, as they are and as they
// come to hold `tiles` tiles of the mask.
int64_t SelectionBytes(const CMangaEngine& doc);
int64_t SelectionBytesWithTiles(const CMangaEngine& doc, int64_t tiles);
TMemoryUse SelectionUse(const CMangaEngine& doc);
TMemoryUse SelectionUseWithTiles(const CMangaEngine& doc, int64_t tiles);
// The copy as the document holds it now.
int64_t ActiveCopyBytes(const CMangaEngine& doc);
TMemoryUse ActiveCopyUse(const CMangaEngine& doc);
// A picture object of width x height at bitsPerPixel (32, 8 or 1) on a vector layer: the object,
// its raster whole and the raster's reduced levels.
int64_t PictureObjectBytes(int bitsPerPixel, int64_t width, int64_t height);
TMemoryUse PictureObjectUse(int bitsPerPixel, int64_t width, int64_t height);

// Empty when the document may keep `grows` more bytes, holding `passing` more while it grows;
// otherwise "Not enough memory", the need in MB, and how much the program can still have.
std::string DocumentGrowthRefusal(const CMangaEngine& doc, int64_t grows, int64_t passing);
// The same, telling the user when it refuses: true when the command may go on.
bool AllowDocumentGrowth(const CMangaEngine& doc, int64_t grows, int64_t passing);

// The blocks of the tiles a layer holds (its pixels, then their levels; a screen's dots left out) or
// the document's copy of its active layer, of each size of tile, in the order they are given back:
// a course counts exactly the large blocks giving them back empties.
struct TTileBlocks {
    std::vector<const void*> of[3];
};
TTileBlocks LayerTileBlocks(const CMangaLayer& layer);
TTileBlocks ActiveCopyTileBlocks(const CMangaEngine& doc);

// A command's memory over its course, counted from what the program holds before it: what it makes
// and keeps for a while or to the end (Take), what it frees (Give), and what it holds only for a
// moment beside what it has made so far (Hold).
class CGrowthCourse {
public:
    void Take(int64_t bytes) {
        now_ += bytes;
        if (now_ > peak_) peak_ = now_;
    }
    void Give(int64_t bytes) { now_ -= bytes; }
    // Tiles given back free only the large blocks they alone hold: other tiles may still share the
    // blocks at either end of a run of them (image/tile_memory.h).
    void GiveTiles(int64_t bytes);
    void Hold(int64_t bytes) {
        if (now_ + bytes > peak_) peak_ = now_ + bytes;
    }
    // The same of grids with their tiles (document/layer_memory.h). The tiles are counted as the
    // tile memory will take them at this moment: in the room its large blocks have left first, then
    // in large blocks of their own, each taken whole where a huge page backs it (TileBlocksGrowth);
    // given back, they free the large blocks they alone hold, and their places serve the tiles made
    // after them.
    void Take(const TMemoryUse& use);
    void GiveTiles(const TMemoryUse& use);
    void Hold(const TMemoryUse& use);
    // The tiles of the use given back, known by their blocks: the grids keep the first of them for
    // later, and of the rest exactly the large blocks they leave empty (with those given before in
    // the course) go back.
    void GiveTiles(const TMemoryUse& use, const TTileBlocks& blocks);
    // What it has made beyond what it freed at the end, and the most it held on the way.
    int64_t Kept() const { return now_ > 0 ? now_ : 0; }
    int64_t Peak() const { return peak_; }
    // Whether its tiles were counted as the tile memory takes them: its weighing then keeps nothing
    // more for the large blocks they begin.
    bool CountsBlocks() const { return countsBlocks_; }

private:
    // What the tiles of the use cost now beyond the tiles made before them, the tiles the grids
    // keep for later and places given back first; `keep` keeps them made.
    int64_t TilesCost(const TMemoryUse& use, bool keep);

    int64_t now_ = 0;
    int64_t peak_ = 0;
    bool countsBlocks_ = false;
    // Reads what the grids keep of each size of tile for later, once.
    void KnowSpares();
    // Of `tiles` tiles of size k given back, how many the grids keep for later, now counted kept.
    int64_t KeepSpares(int k, int64_t tiles);

    // Of each size of tile (32-bit, 8-bit, 1-bit): the tiles the grids keep for later (made tiles
    // take them first, given ones go back to them while they have room) and the most they keep,
    // those made in large blocks, and the places of those given back in blocks still held.
    bool sparesKnown_ = false;
    int64_t spare_[3] = {};
    int64_t spareLimit_[3] = {};
    int64_t made_[3] = {};
    int64_t freed_[3] = {};
    // The blocks given back by their place so far, not kept by the grids, and what they returned.
    std::vector<const void*> given_[3];
    int64_t returned_[3] = {};
};
// A raster layer counting its histograms again holds a counter of each worker thread for a moment;
// a vector layer or a 1-bit one counts none.
int64_t HistogramCountBytes(const CMangaLayer& layer);
// The document's active layer changing to one whose copy is `newCopy` (ActiveCopyUseWithTiles): the
// copy of the layer left is given back and the new one made, and the layer left counts its
// histograms again when it changed since they were counted.
void ActiveLayerChanges(const CMangaEngine& doc, const TMemoryUse& newCopy, CGrowthCourse* course);
// A new empty layer of the kind (CMangaLayer::kKind1 .. kKindVector), `halftone` an 8-bit one's
// screen on, as adding it makes it: its tables and previews, its histograms counted, and the
// document's copy of it as the active layer's; a vector layer with `drawingBytes`, what the window
// takes to draw it. It holds no tile until painted, and painting is weighed as it is done.
CGrowthCourse NewLayerCourse(const CMangaEngine& doc, uint8_t kind, bool halftone = false, int64_t drawingBytes = 0);
// A new document of width x height as File > New makes it: its canvas, its first layer of the kind
// empty (a vector layer for kKindVector) and `backgroundLayers` vector layers of one object each,
// with what its window takes as the page first shows (`windowBytes`), the drawings of its vector
// layers at the view among it.
CGrowthCourse NewDocumentCourse(int64_t width, int64_t height, uint8_t kind, int backgroundLayers, int64_t windowBytes);

// The course weighed: what it keeps grows the document, the rest of its peak passes.
bool AllowDocumentGrowth(const CMangaEngine& doc, const CGrowthCourse& course);
// The same without a word to the user: empty when the document may hold it, otherwise the refusal.
std::string DocumentGrowthRefusal(const CMangaEngine& doc, const CGrowthCourse& course);

// What one weighing asks the room for: the command's own need, what it adds and what it holds beside
// that only while it works, at its most.
struct TGrowthNeed {
    int64_t need = 0;
};
// Called with every weighing just before the room is read: the tests hold the room to the need
// there and count what the command then really holds. Null removes it.
using TGrowthWatch = void (*)(const TGrowthNeed& need);
void SetGrowthWatch(TGrowthWatch watch);

}  // namespace tavu
