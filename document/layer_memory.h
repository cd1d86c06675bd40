// What the layers and the canvas of a document take in memory, counted from their sizes and the
// tiles they will hold before any of them is made: the native readers sum them from a document's
// headers, the picture readers from a picture's (document/picture_weight.h), and an open is
// refused at once when the sum does not fit (support/memory_budget.h).
#pragma once

#include <cstdint>

namespace tavu {

// A tile grid of 32, 8 or 1 bits per pixel, width x height pixels, holding `tiles` tiles: its tile
// table, row buffer and tiles, and with levels its seven reduced levels, none of which holds more
// tiles than the grid (a reduced tile stands for at least one tile below it) or than its own size.
int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles, bool levels);
// The tiles of a grid of this size: every one it can hold.
int64_t TileGridSlots(int64_t width, int64_t height);
// A raster layer of the kind (CMangaLayer::kKind1, kKind8, kKind32) holding `tiles` tiles: its
// grid with reduced levels, an 8-bit layer's halftone tiles with theirs, previews and histograms.
int64_t RasterLayerBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles);
// What the document keeps beside its active layer of this kind and size holding `tiles` tiles: a
// private copy of its pixels and the tables of its stroke buffers.
int64_t ActiveLayerCopyBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles);
// A vector layer without its objects on a canvas of this size: its drawing at the navigator's scale.
int64_t VectorLayerBytes(int64_t canvasWidth, int64_t canvasHeight);
// One vector object without its raster: the object and its thumbnails.
int64_t VectorObjectBytes();
// The canvas's own images and working grids.
int64_t CanvasBytes(int64_t width, int64_t height);
// A new document of one raster layer of the kind holding a picture of width x height whole, every
// tile of it made: the canvas, the layer with its levels and the active layer's copy.
int64_t PictureDocumentBytes(uint8_t kind, int64_t width, int64_t height);

}  // namespace tavu
