// What the layers and the canvas of a document take in memory, counted from their sizes and the
// tiles they will hold before any of them is made: the native readers sum them from a document's
// headers, the picture readers from a picture's (document/picture_weight.h), and an open is
// refused at once when the sum does not fit (support/memory_budget.h).
#pragma once

#include <cstdint>
#include <vector>

#include "support/memory_budget.h"

namespace tavu {

// The tiles a grid holds at level 0 and at each of its seven reduced levels. A reduced tile is made
// only over tiles the level below holds, so the count follows where the tiles lie: a sparse layer's
// levels hold far fewer tiles than a full one's.
struct TTileCounts {
    int64_t level[8] = {};
};

// The counts of a grid of across x down tiles, from the positions of the tiles it holds.
class CTileLayout {
public:
    CTileLayout(int64_t across, int64_t down);
    // Out-of-grid positions are passed over.
    void Mark(int64_t column, int64_t row);
    TTileCounts Counts() const;
    // The counts once the pixels are moved by any distance: at every level a tile lands on the
    // tiles it overlaps, itself and its neighbours to the right and below.
    TTileCounts MovedCounts() const;

private:
    TTileCounts CountLevels(bool moved) const;

    int64_t across_, down_;
    std::vector<uint8_t> marks_;
};

// What a count of tiles alone tells: that many at level 0, and each reduced level as full as that
// many tiles can make it within its own size.
TTileCounts TileCountsUpTo(int64_t width, int64_t height, int64_t tiles);

// The scale of a document's reduced image: the smallest of 1/32 .. 1 at which it is at least as
// wide as the navigator.
double ReducedImageScale(int64_t canvasWidth, int64_t navigatorWidth);
// The navigator's picture as a document last fitted into it (CMangaEngine::SetNavigatorSize): the
// reduced images of documents still to come are counted for a navigator of that size.
void CountNavigatorBox(int64_t width, int64_t height);

// A tile grid of 32, 8 or 1 bits per pixel, width x height pixels, holding `tiles` tiles: its tile
// table, row buffer and tiles, and with levels its seven reduced levels, none of which holds more
// tiles than the grid (a reduced tile stands for at least one tile below it) or than its own size.
// The use names its tiles by depth, for the large blocks they take (support/memory_budget.h); the
// bytes leave those out.
TMemoryUse TileGridUse(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles, bool levels);
int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles, bool levels);
// The same, the tiles of every level counted.
TMemoryUse TileGridUse(int bitsPerPixel, int64_t width, int64_t height, const TTileCounts& tiles, bool levels);
int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, const TTileCounts& tiles, bool levels);
// The tiles of a grid of this size: every one it can hold.
int64_t TileGridSlots(int64_t width, int64_t height);
// A raster layer of the kind (CMangaLayer::kKind1, kKind8, kKind32) holding `tiles` tiles: its
// grid with reduced levels, with `halftone` an 8-bit layer's halftone dots with theirs (only a layer
// whose screen is on has them), previews and histograms.
TMemoryUse RasterLayerUse(uint8_t kind, int64_t width, int64_t height, int64_t tiles, bool halftone = false);
TMemoryUse RasterLayerUse(uint8_t kind, int64_t width, int64_t height, const TTileCounts& tiles, bool halftone = false);
int64_t RasterLayerBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles, bool halftone = false);
int64_t RasterLayerBytes(uint8_t kind, int64_t width, int64_t height, const TTileCounts& tiles, bool halftone = false);
// What making a grid of `bits` (8 or 1) from a 32-bit one of width x height holding `tiles` tiles,
// tile by tile, holds at its most (ReduceLayerDepth, document/layer_transform.h): the 32-bit grid,
// and the new tiles made before the memory of the converted ones goes back.
TMemoryUse DepthReductionUse(int bits, int64_t width, int64_t height, const TTileCounts& tiles);
// What counting the histograms of a raster layer of the kind holding `tiles` tiles in `slots` tile
// places holds for a while: a counter for each stretch of places counted at once (at most one for
// each worker thread), with its tables where it counts enough tiles for them (a 1-bit layer has
// none). Without `slots`, every worker thread may count a stretch.
int64_t LayerHistogramBytes(uint8_t kind, int64_t tiles, int64_t slots = INT64_MAX);
// What the document keeps beside its active layer of this kind and size holding `tiles` tiles: a
// private copy of its pixels and the tables of its stroke buffers.
TMemoryUse ActiveLayerCopyUse(uint8_t kind, int64_t width, int64_t height, int64_t tiles);
int64_t ActiveLayerCopyBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles);
// A vector layer without its objects on a canvas of this size: its drawing at the scale of the
// document's reduced image.
int64_t VectorLayerBytes(int64_t canvasWidth, int64_t canvasHeight);
// One vector object without its raster: the object and its thumbnails.
int64_t VectorObjectBytes();
// The canvas's own images and working grids, which hold no tiles when it is set.
int64_t CanvasBytes(int64_t width, int64_t height);
// The same for a document an open makes, whose canvas is set before its layers are filled, and the
// largest block setting it asks for: the reduced image at the scale the navigator shows it.
int64_t OpenedCanvasBytes(int64_t width, int64_t height);
int64_t OpenedCanvasAsked(int64_t width, int64_t height);
// The scale of the reduced image of a canvas of this size: the navigator's box it was last given
// fitted to (CountNavigatorBox).
double NavigatorReducedScale(int64_t canvasWidth, int64_t canvasHeight);
// The bits a pixel of a raster layer of the kind takes: 32, 8 or 1.
int BitsOfLayerKind(uint8_t kind);
// A new document of one raster layer of the kind holding a picture of width x height whole, every
// tile of it made: the canvas and the layer with its levels, with the large blocks of its tiles, and
// its histograms counted (the active layer's copy is made at its first use).
int64_t PictureDocumentBytes(uint8_t kind, int64_t width, int64_t height);
// The same made by an open, the layer holding these tiles (a picture whose blank tiles are not kept),
// its canvas set before the layer is filled (OpenedCanvasBytes); at least what setting the canvas
// asks for. With `reservedAhead` the layer's tiles are made as a picture is read into its grid
// (OpenedHeldBytes).
int64_t OpenedPictureDocumentBytes(uint8_t kind, int64_t width, int64_t height, const TTileCounts& tiles,
                                   bool reservedAhead);
// The bytes of a use whose tiles a picture's reading makes: the large blocks they are carved from
// are reserved whole as the reading starts, while the room is whole, and their pages take memory
// only as tiles fill them (image/tile_memory.h), so that what the tiles leave empty of their last
// blocks takes none.
int64_t OpenedHeldBytes(const TMemoryUse& use);
// What an open that makes `bytes` takes beside them: the stacks the worker threads grow while they
// read and build, the readers' row buffers and their libraries' own state, whatever the page, and
// what the heap keeps for its own order, a hundredth of what it holds.
int64_t OpenWorkingBytes(int64_t bytes);

}  // namespace tavu
