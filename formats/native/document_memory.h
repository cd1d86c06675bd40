// What opening a native document will hold, counted before any of it is made. A few hundred bytes
// of a file can name gigabytes: ten canvas-sized layers sharing one chunk of tile records, records
// that each claim a whole tile with a stream of a few bytes, hundreds of layers on one chunk. So the
// readers count every layer's grid, tiles and reduced levels, every object's raster and the
// canvas's own images from the XML part and the headers of the chunks and tile records, and build
// the document only when the sum fits what a document may take and what the program can still
// have.
#pragma once

#include <cstdint>
#include <string>

#include "document/layer_memory.h"
#include "support/memory_budget.h"

namespace tavu {

class CPackerDecode;

// What reading the chunk of this name as a row or tile stream into a grid of the depth and size
// costs: the tiles it can make, the bytes of its decoded data, and what reading it holds at once (the
// decoded data, and a compressed chunk's stored bytes beside them). A stored tile stream's records
// are counted; for a zlib one every record takes at least 16 bytes, and a row stream makes at most a
// tile row per row record. Nothing is decoded.
struct TChunkTiles {
    int64_t tiles = 0;
    // The tiles at every level of the grid they fill, from where they lie when the records say.
    TTileCounts counts;
    int64_t decoded = 0;
    int64_t held = 0;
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
