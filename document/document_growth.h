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

namespace tavu {

class CMangaEngine;
class CMangaLayer;
class CMangaVector;

// What the document holds, counted as an open of it counts (document/layer_memory.h): its canvas,
// every layer with the tiles it holds and their reduced levels, and the active layer's copy.
int64_t DocumentHeldBytes(const CMangaEngine& doc);
// One layer of it.
int64_t LayerHeldBytes(const CMangaLayer& layer);
// One object of a vector layer with its raster: what a copy of it holds.
int64_t ObjectHeldBytes(const CMangaVector& object);
// The layer as a raster layer of the kind holding the tiles it holds now with their levels (every tile
// it can hold, when asked): what a conversion makes of it.
int64_t LayerBytesAs(const CMangaLayer& layer, uint8_t kind, bool everyTile);
// The layer in a grid of its kind of width x height (its own size when 0) holding `tiles` tiles
// with their levels, as a change that moves or adds pixels may leave it.
int64_t LayerBytesWithTiles(const CMangaLayer& layer, int64_t tiles, int64_t width = 0, int64_t height = 0);
// The tiles the layer's grid of its kind holds, and can hold.
int64_t LayerTiles(const CMangaLayer& layer);
int64_t LayerTileSlots(const CMangaLayer& layer);
// The document's private copy of its active layer, when the layer is of the kind with those tiles.
int64_t ActiveCopyBytesAs(const CMangaLayer& layer, uint8_t kind, bool everyTile);
// The same, the layer of its own kind holding `tiles` tiles.
int64_t ActiveCopyBytesWithTiles(const CMangaLayer& layer, int64_t tiles);
// The active selection's mask with its levels and the document's copy of it, as they are and as they
// come to hold `tiles` tiles of the mask.
int64_t SelectionBytes(const CMangaEngine& doc);
int64_t SelectionBytesWithTiles(const CMangaEngine& doc, int64_t tiles);
// The copy as the document holds it now.
int64_t ActiveCopyBytes(const CMangaEngine& doc);
// What the document will hold on a canvas of w x h: every raster layer in a grid of the canvas's size
// (its own when larger) holding its tiles times `areaScale` (1 when the pixels stay as they are, the
// ratio of the areas when they are resampled) and the row and column of tiles its content may come to
// straddle anew; *largestLayer the most one layer then holds, which the change holds twice while it
// makes it.
int64_t DocumentHeldBytesAt(const CMangaEngine& doc, int64_t width, int64_t height, double areaScale,
                            int64_t* largestLayer);
// Whether the document may become a canvas of w x h (its pixels resampled by areaScale, 1 when they
// stay as they are), keeping `kept` more beside it (an undo step's snapshot): every layer in its new
// grid, the largest held twice while it is made. Tells the user when it refuses.
bool AllowCanvasGrowth(const CMangaEngine& doc, int64_t width, int64_t height, double areaScale,
                       int64_t kept);
// A layer of the kind as large as the canvas, every tile of it painted: what a new layer may come
// to hold.
int64_t FullLayerBytes(uint8_t kind, int64_t canvasWidth, int64_t canvasHeight);
// A picture object of width x height at bitsPerPixel (32, 8 or 1) on a vector layer: the object,
// its raster whole and the raster's reduced levels.
int64_t PictureObjectBytes(int bitsPerPixel, int64_t width, int64_t height);

// Empty when the document may keep `grows` more bytes, holding `passing` more while it grows (on a
// canvas of the new size, which the command names when it changes it); otherwise "Not enough
// memory", the need in MB, and how much the program can still have.
std::string DocumentGrowthRefusal(const CMangaEngine& doc, int64_t grows, int64_t passing, int64_t canvasWidth = 0,
                                  int64_t canvasHeight = 0);
// The same, telling the user when it refuses: true when the command may go on.
bool AllowDocumentGrowth(const CMangaEngine& doc, int64_t grows, int64_t passing, int64_t canvasWidth = 0,
                         int64_t canvasHeight = 0);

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
    // What it has made beyond what it freed at the end, and the most it held on the way.
    int64_t Kept() const { return now_ > 0 ? now_ : 0; }
    int64_t Peak() const { return peak_; }

private:
    int64_t now_ = 0;
    int64_t peak_ = 0;
};
// The course weighed: what it keeps grows the document, the rest of its peak passes.
bool AllowDocumentGrowth(const CMangaEngine& doc, const CGrowthCourse& course, int64_t canvasWidth = 0,
                         int64_t canvasHeight = 0);

// What turning or flipping the whole canvas holds: each layer turned into a grid of its own beside
// it, one at a time, its pixels landing on at most twice its tiles where the turn moves them across
// tile edges (a quarter turn, or a flip of a side that is no whole number of tiles).
CGrowthCourse CanvasTurnCourse(const CMangaEngine& doc);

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
