// What opening a native document will hold, counted before any of it is made. A few hundred bytes
// of a file can name gigabytes: ten canvas-sized layers sharing one chunk of tile records, records
// that each claim a whole tile with a stream of a few bytes, hundreds of layers on one chunk. So the
// readers count every layer's grid, tiles and reduced levels, every object's raster and the
// canvas's own images from the XML part and the headers of the chunks and tile records, and build
// the document only when the sum fits what a document may take and what the program can still
// have.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace tavu {

// Bytes an open will hold: what stays with the document, and the largest of the buffers held only
// while one piece is read (a decoded chunk, a laid-out text) and freed before the next.
class CMemoryCount {
public:
    void Keep(int64_t bytes) { kept_ += std::max<int64_t>(bytes, 0); }
    void Pass(int64_t bytes) { passing_ = std::max(passing_, bytes); }
    int64_t Peak() const { return kept_ + passing_; }

private:
    int64_t kept_ = 0;
    int64_t passing_ = 0;
};

// A tile grid of 32, 8 or 1 bits per pixel, width x height pixels, holding `tiles` tiles: its tile
// table, row buffer and tiles, and with levels its seven reduced levels, none of which holds more
// tiles than the grid (a reduced tile stands for at least one tile below it) or than its own size.
int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles, bool levels);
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

class CPackerDecode;

// What reading the chunk of this name as a row or tile stream into a grid of the depth and size
// costs: the tiles it can make and the bytes of its decoded data. A stored tile stream's records
// are counted; for a zlib one every record takes at least 16 bytes, and a row stream makes at most
// a tile row per row record. Nothing is decoded.
struct TChunkTiles {
    int64_t tiles = 0;
    int64_t decoded = 0;
};
TChunkTiles CountChunkTiles(const CPackerDecode& chunks, const std::string& name, int bitsPerPixel, int64_t width,
                            int64_t height, bool tileStream);

// What a document may take: 4 bytes for each pixel of the picture limit in force (a document's
// unless a scope names a smaller use, image/picture_limits.h), and never more than the program can
// still have (platform/memory_room.h).
int64_t DocumentMemoryLimit();
// True when bytes fit; otherwise false with the reason noted for the open front end
// (formats/images/picture_failure.h): "Not enough memory", the need in MB, and the limit it passes.
bool AllowDocumentMemory(int64_t bytes);

}  // namespace tavu
