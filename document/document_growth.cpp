/*
 * Estimates what layers, objects, the selection and the active layer's copy hold or would hold,
 * and refuses a command whose growth exceeds the memory room. The weighing functions read grid
 * sizes and tile counts into a TMemoryUse, and their Bytes twins pass on its byte total. A caller
 * either hands two plain amounts to DocumentGrowthRefusal or plays the command's steps through a
 * CGrowthCourse, whose spare, freed and made tile counts carry from step to step. Calls on a
 * course must therefore follow the order in which the command does the work. Both ways end in
 * GrowthRefusal.
 */
#include "document/document_growth.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "image/image_tile.h"
#include "image/tile_memory.h"
#include "image/user_notices.h"
#include "platform/memory_room.h"
#include "support/memory_budget.h"
#include "support/memory_refusal_texts.h"

namespace tavu {

namespace {

template <class Grid>
int64_t GridTiles(const Grid& grid) {
    return grid.CountTiles();
}

// Adds up the object's three grids; one without tile slots adds nothing, not even a table.
TMemoryUse ObjectRasterUse(const CMangaVector& v) {
    TMemoryUse sum;
    if (v.tiles32.tileSlots > 0) sum += TileGridUse(32, v.tiles32.width, v.tiles32.height, GridTiles(v.tiles32), true);
    if (v.tiles8.tileSlots > 0) sum += TileGridUse(8, v.tiles8.width, v.tiles8.height, GridTiles(v.tiles8), true);
    if (v.tiles1.tileSlots > 0) sum += TileGridUse(1, v.tiles1.width, v.tiles1.height, GridTiles(v.tiles1), true);
    return sum;
}

// The grid of the layer's own kind: its size and the tiles it and its reduced levels hold.
struct TLayerGrid {
    int64_t width = 0, height = 0;
    TTileCounts tiles;
};

template <class Grid, class Mipmap>
TLayerGrid GridWithLevels(const Grid& grid, const Mipmap& mipmap) {
    TLayerGrid g{grid.width, grid.height, {}};
    g.tiles.level[0] = GridTiles(grid);
    // Level 0 is the grid itself, set above; a reduced level that has not been made counts as 0
    // tiles.
    for (int k = 1; k < 8; ++k) g.tiles.level[k] = mipmap.levels[k] ? mipmap.levels[k]->CountTiles() : 0;
    return g;
}

// A kind other than 32 or 8 falls through to the 1-bit grid, vector layers included, so a caller
// for whom that matters must test IsRaster first.
TLayerGrid GridOf(const CMangaLayer& layer) {
    if (layer.kind == CMangaLayer::kKind32) return GridWithLevels(layer.tiles32, layer.mipmap32);
    if (layer.kind == CMangaLayer::kKind8) return GridWithLevels(layer.tiles8, layer.mipmap8);
    return GridWithLevels(layer.tiles1, layer.mipmap1);
}

int64_t Megabytes(int64_t bytes) { return bytes / 1024 / 1024; }

// Holds the one watch pointer for the setter and the weighing alike; null means nobody is told.
TGrowthWatch& Watch() {
    static TGrowthWatch watch = nullptr;
    return watch;
}

// What the command grows by and holds for a while. The tiles it makes start a large block of each
// size they come in (32-bit tiles and levels, 8-bit, 1-bit), whose rest stays empty for later tiles.
TGrowthNeed WeighGrowth(int64_t grows, int64_t passing, bool counted) {
    TGrowthNeed weighed;
    // Each amount is held at 0 on its own, so a command that shrinks the document does not offset
    // what it holds in passing: -5 and 8 weigh 8, not 3.
    grows = std::max<int64_t>(grows, 0);
    passing = std::max<int64_t>(passing, 0);
    weighed.need = grows + passing;
    // A course that counted its tiles as the tile memory takes them says what it holds whole;
    // another keeps room for the large blocks its tiles begin.
    if (!counted && weighed.need > 0) weighed.need += 3 * int64_t(kLargeTileBlockBytes);
    return weighed;
}

// The weighing, the watch told first.
int64_t WatchedNeed(int64_t grows, int64_t passing, bool counted) {
    const TGrowthNeed weighed = WeighGrowth(grows, passing, counted);
    // The watch is called before the need is compared with the room, so it hears of refused
    // commands too.
    if (Watch()) Watch()(weighed);
    return weighed.need;
}

}  // namespace

void SetGrowthWatch(TGrowthWatch watch) {
    Watch() = watch;
}

TMemoryUse ObjectHeldUse(const CMangaVector& object) {
    return TMemoryUse{VectorObjectBytes()} + ObjectRasterUse(object);
}

int64_t ObjectHeldBytes(const CMangaVector& object) { return ObjectHeldUse(object).bytes; }

TMemoryUse LayerHeldUse(const CMangaLayer& layer) {
    const CObjectCanvas* canvas = layer.owner;
    if (layer.IsVector()) {
        // A vector layer with an owner is weighed at the canvas size; one without falls back on
        // the size it carries itself.
        TMemoryUse sum{VectorLayerBytes(canvas ? canvas->width : layer.vectorWidth,
                                        canvas ? canvas->height : layer.vectorHeight)};
        for (int32_t i = 0; i < layer.objects.Count(); ++i) sum += ObjectHeldUse(*layer.objects.Get(i));
        return sum;
    }
    const TLayerGrid grid = GridOf(layer);
    // The halftone setting adds to the weight on 8-bit layers alone; a value left set on another
    // kind is ignored.
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    return RasterLayerUse(layer.kind, grid.width, grid.height, grid.tiles, halftone);
}

int64_t LayerHeldBytes(const CMangaLayer& layer) { return LayerHeldUse(layer).bytes; }

// Weighs the layer as if it were of the given kind at its present size. With everyTile the count
// is that of a completely filled grid, for a command that may fill empty tiles; otherwise the
// present tiles and levels are carried over. Halftone follows the target kind, not the layer's
// own.
TMemoryUse LayerUseAs(const CMangaLayer& layer, uint8_t kind, bool everyTile) {
    const TLayerGrid grid = GridOf(layer);
    const TTileCounts tiles =
        everyTile ? TileCountsUpTo(grid.width, grid.height, TileGridSlots(grid.width, grid.height))
                  : grid.tiles;
    const bool halftone = kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    return RasterLayerUse(kind, grid.width, grid.height, tiles, halftone);
}

int64_t LayerBytesAs(const CMangaLayer& layer, uint8_t kind, bool everyTile) {
    return LayerUseAs(layer, kind, everyTile).bytes;
}

TMemoryUse LayerUseWithTiles(const CMangaLayer& layer, int64_t tiles, int64_t width, int64_t height) {
    if (!layer.IsRaster()) return LayerHeldUse(layer);
    const TLayerGrid grid = GridOf(layer);
    // A width or height of 0 or less means the layer's present size, and then both are replaced.
    if (width <= 0 || height <= 0) {
        width = grid.width;
        height = grid.height;
    }
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    // The tile count is capped at the slots of the new size: 50 tiles asked of a grid with 12
    // slots weigh as 12.
    return RasterLayerUse(layer.kind, width, height, std::min(tiles, TileGridSlots(width, height)), halftone);
}

int64_t LayerBytesWithTiles(const CMangaLayer& layer, int64_t tiles, int64_t width, int64_t height) {
    return LayerUseWithTiles(layer, tiles, width, height).bytes;
}

// Counts the full-size grid without its reduced levels.
int64_t LayerTiles(const CMangaLayer& layer) {
    return layer.IsRaster() ? GridOf(layer).tiles.level[0] : 0;
}

int64_t LayerTileSlots(const CMangaLayer& layer) {
    if (!layer.IsRaster()) return 0;
    const TLayerGrid grid = GridOf(layer);
    return TileGridSlots(grid.width, grid.height);
}

TMemoryUse ActiveCopyUseAs(const CMangaLayer& layer, uint8_t kind, bool everyTile) {
    const TLayerGrid grid = GridOf(layer);
    // The copy is weighed by full-size tiles alone; the layer's reduced levels do not enter.
    return ActiveLayerCopyUse(kind, grid.width, grid.height,
                              everyTile ? TileGridSlots(grid.width, grid.height) : grid.tiles.level[0]);
}

int64_t ActiveCopyBytesAs(const CMangaLayer& layer, uint8_t kind, bool everyTile) {
    return ActiveCopyUseAs(layer, kind, everyTile).bytes;
}

// Unlike LayerUseWithTiles, this hands the tile count on without capping it at the grid's slots.
TMemoryUse ActiveCopyUseWithTiles(const CMangaLayer& layer, int64_t tiles) {
    if (!layer.IsRaster()) return {};
    const TLayerGrid grid = GridOf(layer);
    return ActiveLayerCopyUse(layer.kind, grid.width, grid.height, tiles);
}

int64_t ActiveCopyBytesWithTiles(const CMangaLayer& layer, int64_t tiles) {
    return ActiveCopyUseWithTiles(layer, tiles).bytes;
}

TMemoryUse SelectionUseWithTiles(const CMangaEngine& doc, int64_t tiles) {
    const CMangaSelect* select = doc.GetActiveSelect();
    if (!select) return {};
    const int64_t w = select->mask.width, h = select->mask.height;
    tiles = std::min(tiles, TileGridSlots(w, h));
    // The selection is weighed as two 8-bit grids of the mask's size, both with the same number of
    // tiles.
    return TileGridUse(8, w, h, tiles, true) + TileGridUse(8, w, h, tiles, false);
}

int64_t SelectionBytesWithTiles(const CMangaEngine& doc, int64_t tiles) {
    return SelectionUseWithTiles(doc, tiles).bytes;
}

TMemoryUse SelectionUse(const CMangaEngine& doc) {
    const CMangaSelect* select = doc.GetActiveSelect();
    return select ? SelectionUseWithTiles(doc, select->mask.CountTiles()) : TMemoryUse{};
}

int64_t SelectionBytes(const CMangaEngine& doc) { return SelectionUse(doc).bytes; }

TMemoryUse ActiveCopyUse(const CMangaEngine& doc) {
    const CMangaLayer* active = doc.GetActiveLayer();
    if (!active || !active->IsRaster()) return {};
    const TLayerGrid grid = GridOf(*active);
    // The size comes from the active layer but the tile count from the document's copy, since the
    // two may hold different numbers of tiles.
    return ActiveLayerCopyUse(active->kind, grid.width, grid.height, doc.ActiveCopyTiles());
}

int64_t ActiveCopyBytes(const CMangaEngine& doc) { return ActiveCopyUse(doc).bytes; }

// Sums the canvas, the active layer's copy and every layer. The selection is not part of it; a
// caller that needs it adds SelectionBytes.
int64_t DocumentHeldBytes(const CMangaEngine& doc) {
    int64_t sum = CanvasBytes(doc.width, doc.height) + ActiveCopyBytes(doc);
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = doc.GetLayerAt(i)) sum += LayerHeldBytes(*layer);
    return sum;
}

// Every slot is counted as a tile, so this is the weight of a picture without empty tiles.
TMemoryUse PictureObjectUse(int bitsPerPixel, int64_t width, int64_t height) {
    return TMemoryUse{VectorObjectBytes()} + TileGridUse(bitsPerPixel, width, height, TileGridSlots(width, height), true);
}

int64_t PictureObjectBytes(int bitsPerPixel, int64_t width, int64_t height) {
    return PictureObjectUse(bitsPerPixel, width, height).bytes;
}

namespace {

// An empty string means the growth is allowed, and a need equal to the room still passes. The text
// gives the room in whole megabytes, rounded down.
std::string GrowthRefusal(int64_t grows, int64_t passing, bool counted) {
    const int64_t need = WatchedNeed(grows, passing, counted);
    const int64_t room = platform::MemoryRoom();
    if (need <= room) return std::string();
    return NotEnoughMemoryBytesText(need) + "\n\n" +
           InLanguage(kDocumentGrowthOverRoomText, std::to_string(Megabytes(room)));
}

// Turns a refusal text into a yes or no, showing it to the user on the way; the Refusal functions
// themselves show nothing.
bool Allowed(const std::string& why) {
    if (why.empty()) return true;
    WarnUser(why);
    return false;
}

}  // namespace

// These plain amounts say nothing of single tiles, so the weighing adds three large blocks to a
// need above 0.
std::string DocumentGrowthRefusal(const CMangaEngine&, int64_t grows, int64_t passing) {
    return GrowthRefusal(grows, passing, false);
}

bool AllowDocumentGrowth(const CMangaEngine& doc, int64_t grows, int64_t passing) {
    return Allowed(DocumentGrowthRefusal(doc, grows, passing));
}

// Tiles known just by their bytes may begin and end inside large blocks shared with others, so two
// blocks' worth is not counted as given back: five blocks' worth counts as three, and one and a
// half as none.
void CGrowthCourse::GiveTiles(int64_t bytes) {
    Give(std::max<int64_t>(bytes - 2 * int64_t(kLargeTileBlockBytes), 0));
}

namespace {

constexpr int64_t kLarge = int64_t(kLargeTileBlockBytes);
// The tiles of each size of a use, and their bytes.
constexpr int64_t kTileBytes[3] = {CImageTile32::kTileBytes, CImageTile8::kTileBytes, CImageTile1::kTileBytes};

void TilesOf(const TMemoryUse& use, int64_t tiles[3]) {
    tiles[0] = std::max<int64_t>(use.tiles32, 0);
    tiles[1] = std::max<int64_t>(use.tiles8, 0);
    tiles[2] = std::max<int64_t>(use.tiles1, 0);
}

// What the use holds beside the memory of its tiles: their objects, the grids' tables, previews.
int64_t BesideTiles(const TMemoryUse& use) {
    int64_t tiles[3];
    TilesOf(use, tiles);
    int64_t bytes = use.bytes;
    for (int k = 0; k < 3; ++k) bytes -= tiles[k] * kTileBytes[k];
    return std::max<int64_t>(bytes, 0);
}

}  // namespace

// Reads the tile memory's spare counts once per course. From then on spare_ is the course's own
// forecast, changed by each step, and reading it afresh would undo those steps. Setting
// countsBlocks_ tells the weighing that large blocks are already counted, so no extra room is
// added for them.
void CGrowthCourse::KnowSpares() {
    countsBlocks_ = true;
    if (sparesKnown_) return;
    sparesKnown_ = true;
    spare_[0] = CImageTile32::SpareTileCount();
    spare_[1] = CImageTile8::SpareTileCount();
    spare_[2] = CImageTile1::SpareTileCount();
    spareLimit_[0] = CImageTile32::SpareTileLimit();
    spareLimit_[1] = CImageTile8::SpareTileLimit();
    spareLimit_[2] = CImageTile1::SpareTileLimit();
}

// Gives the memory that new large blocks cost for these tiles. Spare tiles are used first, then
// places freed earlier in the course, and just the remainder is fresh: 10 tiles with 4 spare and 3
// freed leave 3.
int64_t CGrowthCourse::TilesCost(const TMemoryUse& use, bool keep) {
    KnowSpares();
    int64_t tiles[3];
    TilesOf(use, tiles);
    int64_t cost = 0;
    for (int k = 0; k < 3; ++k) {
        const int64_t kept = std::min(tiles[k], spare_[k]);
        const int64_t again = std::min(tiles[k] - kept, freed_[k]);
        const int64_t fresh = tiles[k] - kept - again;
        // The cost is the difference between two totals, so fresh tiles that fit in a block begun
        // earlier in the course are not charged for it again.
        cost += TileBlocksGrowth(size_t(kTileBytes[k]), made_[k] + fresh) -
                TileBlocksGrowth(size_t(kTileBytes[k]), made_[k]);
        // Without keep the counts stay untouched and the call is a mere estimate.
        if (keep) {
            spare_[k] -= kept;
            freed_[k] -= again;
            made_[k] += fresh;
        }
    }
    return cost;
}

void CGrowthCourse::Take(const TMemoryUse& use) { Take(BesideTiles(use) + TilesCost(use, true)); }

// Tiles held in passing do not use up spares or freed places, so a later Take can still count on
// them.
void CGrowthCourse::Hold(const TMemoryUse& use) { Hold(BesideTiles(use) + TilesCost(use, false)); }

// Moves given-back tiles to the spares as far as the limit allows and returns how many fitted.
// With a limit of 64 and 60 spare, 10 tiles leave 4 here and 6 for the caller; spares already over
// the limit take none.
int64_t CGrowthCourse::KeepSpares(int k, int64_t tiles) {
    const int64_t kept = std::min(tiles, std::max<int64_t>(spareLimit_[k] - spare_[k], 0));
    spare_[k] += kept;
    return kept;
}

void CGrowthCourse::GiveTiles(const TMemoryUse& use) {
    KnowSpares();
    int64_t tiles[3];
    TilesOf(use, tiles);
    int64_t freed = BesideTiles(use);
    for (int k = 0; k < 3; ++k) {
        // The grids keep what they have room for; of the rest, the large blocks at either end of
        // the run may hold other tiles.
        const int64_t kept = KeepSpares(k, tiles[k]);
        const int64_t rest = tiles[k] - kept;
        const int64_t perLarge = kLarge / kTileBytes[k];
        // With 16 tiles to a large block and 50 left over, two blocks are set aside for the ends,
        // 18 tiles remain and make 1 whole block. That block counts as freed memory, and the other
        // 34 places go to freed_ for later tiles.
        const int64_t blocks = std::max<int64_t>(rest * kTileBytes[k] - 2 * kLarge, 0) / kLarge;
        freed += blocks * kLarge;
        freed_[k] += rest - blocks * perLarge;
    }
    Give(freed);
}

// A closer count than the overload above, for a caller that has the tiles' addresses: which large
// blocks empty out is worked out from them, not guessed from the number. The use supplies just the
// bytes beside the tiles; the tile counts come from the lists.
void CGrowthCourse::GiveTiles(const TMemoryUse& use, const TTileBlocks& blocks) {
    KnowSpares();
    int64_t freed = BesideTiles(use);
    for (int k = 0; k < 3; ++k) {
        const std::vector<const void*>& list = blocks.of[k];
        const int64_t n = int64_t(list.size());
        if (n == 0) continue;
        const int64_t kept = KeepSpares(k, n);
        // Addresses pile up over the whole course, because a large block may come free only when
        // tiles from several calls are taken together. The first ones, counted as kept spares, are
        // left out.
        given_[k].insert(given_[k].end(), list.begin() + kept, list.end());
        const int64_t returned = TileBlocksReturned(size_t(kTileBytes[k]), given_[k].data(), given_[k].size());
        // The total covers all calls so far, so just its rise is new: 3 blocks' worth after an
        // earlier 2 gives back 1 now.
        const int64_t back = std::max<int64_t>(returned - returned_[k], 0);
        returned_[k] = std::max(returned, returned_[k]);
        freed += back;
        // The places left in the large blocks still held serve the tiles made after them.
        freed_[k] += std::max<int64_t>(n - kept - back / kTileBytes[k], 0);
    }
    Give(freed);
}

namespace {

// The grid's tile size picks the list, so one template serves all three depths.
template <class TGrid>
void AppendBlocks(const TGrid& grid, TTileBlocks* out) {
    for (int k = 0; k < 3; ++k)
        if (int64_t(TGrid::kTileBytes) == kTileBytes[k]) grid.AppendTileBlocks(&out->of[k]);
}

template <class TMipmap>
void AppendLevels(const TMipmap& mipmap, TTileBlocks* out) {
    // Starts at 1 because the full-size grid is appended by the caller.
    for (size_t i = 1; i < std::size(mipmap.levels); ++i)
        if (mipmap.levels[i]) AppendBlocks(*mipmap.levels[i], out);
}

}  // namespace

// Lists the tiles of the layer's own kind, full size first and then its levels. A vector layer
// gives empty lists; the grids of its objects are not gathered.
TTileBlocks LayerTileBlocks(const CMangaLayer& layer) {
    TTileBlocks out;
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            AppendBlocks(layer.tiles32, &out);
            AppendLevels(layer.mipmap32, &out);
            break;
        case CMangaLayer::kKind8:
            AppendBlocks(layer.tiles8, &out);
            AppendLevels(layer.mipmap8, &out);
            break;
        case CMangaLayer::kKind1:
            AppendBlocks(layer.tiles1, &out);
            AppendLevels(layer.mipmap1, &out);
            break;
        default:
            break;
    }
    return out;
}

TTileBlocks ActiveCopyTileBlocks(const CMangaEngine& doc) {
    TTileBlocks out;
    // All three copies are asked, without testing which depth the active layer has.
    AppendBlocks(doc.HeldActiveCopy32(), &out);
    AppendBlocks(doc.HeldActiveCopy8(), &out);
    AppendBlocks(doc.HeldActiveCopy1(), &out);
    return out;
}

int64_t HistogramCountBytes(const CMangaLayer& layer) {
    return layer.IsRaster() ? LayerHistogramBytes(layer.kind, LayerTiles(layer), LayerTileSlots(layer)) : 0;
}

// Call this while the layer being left is still the active one, as both its copy and its changed
// state are read from the document. The old copy is given back before the new one is taken, so the
// new tiles can use its places.
void ActiveLayerChanges(const CMangaEngine& doc, const TMemoryUse& newCopy, CGrowthCourse* course) {
    course->GiveTiles(ActiveCopyUse(doc));
    course->Take(newCopy);
    const CMangaLayer* left = doc.GetActiveLayer();
    if (left && left->IsChanged()) course->Hold(HistogramCountBytes(*left));
}

namespace {

// An empty raster layer made: its tables and previews, and its histograms counted.
void TakeEmptyRasterLayer(uint8_t kind, int64_t width, int64_t height, bool halftone, CGrowthCourse* course) {
    course->Take(RasterLayerUse(kind, width, height, 0, halftone));
    course->Hold(TMemoryUse{LayerHistogramBytes(kind, 0, 0)});
}

}  // namespace

// Plays out adding a layer and making it active. The new layer is taken before the old copy is
// given back, so the two are counted side by side. The drawingBytes amount matters for a vector
// layer alone.
CGrowthCourse NewLayerCourse(const CMangaEngine& doc, uint8_t kind, bool halftone, int64_t drawingBytes) {
    CGrowthCourse course;
    const int64_t w = doc.width, h = doc.height;
    if (kind == CMangaLayer::kKindVector) {
        // Made active, it leaves the document no copy of an active layer's pixels.
        course.Take(TMemoryUse{VectorLayerBytes(w, h)});
        course.GiveTiles(ActiveCopyUse(doc));
        course.Take(TMemoryUse{drawingBytes});
        return course;
    }
    TakeEmptyRasterLayer(kind, w, h, halftone, &course);
    // Made active, its copy takes the place of the copy of the layer left, which keeps its
    // histograms as they are (it is counted again once it is active).
    course.GiveTiles(ActiveCopyUse(doc));
    course.Take(ActiveLayerCopyUse(kind, w, h, 0));
    return course;
}

// Weighs a new document from nothing: canvas, first layer, background layers and window. Each
// background layer is a vector layer holding one object.
CGrowthCourse NewDocumentCourse(int64_t width, int64_t height, uint8_t kind, int backgroundLayers, int64_t windowBytes) {
    CGrowthCourse course;
    // Its canvas is set before its layers, as an open sets it.
    course.Take(TMemoryUse{OpenedCanvasBytes(width, height)});
    int vectorLayers = backgroundLayers;
    if (kind == CMangaLayer::kKindVector) {
        // A vector first layer joins the background layers' count but brings no object and no
        // active copy.
        ++vectorLayers;
    } else {
        TakeEmptyRasterLayer(kind, width, height, false, &course);
        course.Take(ActiveLayerCopyUse(kind, width, height, 0));
    }
    course.Take(TMemoryUse{vectorLayers * VectorLayerBytes(width, height) +
                           backgroundLayers * VectorObjectBytes() + windowBytes});
    return course;
}

std::string DocumentGrowthRefusal(const CMangaEngine&, const CGrowthCourse& course) {
    // What passes is the peak above what stays: a peak of 90 with 60 kept gives 60 and 30, which
    // the weighing adds back to 90.
    return GrowthRefusal(course.Kept(), course.Peak() - course.Kept(), course.CountsBlocks());
}

bool AllowDocumentGrowth(const CMangaEngine& doc, const CGrowthCourse& course) {
    return Allowed(DocumentGrowthRefusal(doc, course));
}

}  // namespace tavu
