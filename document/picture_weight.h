// What reading one picture will hold, weighed from its header before its first row is decoded. A
// few bytes of a file can name a picture of gigabytes whose data then code it in a fraction of a
// bit a block (arithmetic-coded JPEG, run-length and PackBits data), so every picture reader, for
// every use, weighs the picture it will fill, what the use makes of it and its own buffers against
// what the use may take and what the program can still have (support/memory_budget.h), and
// refuses at once with the size it needs. The reader has checked the picture's size against the
// use's limit first (image/picture_limits.h).
//
// Read for a document (File > Open, a paste: the use's `document`), the picture becomes the one
// layer of a new document: the layer with the tiles it keeps and its reduced levels, and the canvas,
// as the native readers count them (document/layer_memory.h). A reader that fills a tile grid fills
// that layer's grid itself, its buffers beside it; one that fills a plain image holds it beside its
// buffers first, and then beside the document made of it. Read for another use, the picture and
// the reader's buffers are all that is held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/layer_memory.h"

namespace tavu {

struct TPictureHold {
    TPictureHold() = default;
    TPictureHold(int64_t w, int64_t h, int bits = 32, bool inTiles = false, int64_t decoder = 0)
        : width(w), height(h), bitsPerPixel(bits), tiles(inTiles), decoderBytes(decoder) {}

    int64_t width = 0;
    int64_t height = 0;
    // What the reader fills: 32, 8 or 1 bits a pixel, in a tile grid or in a plain image.
    int bitsPerPixel = 32;
    bool tiles = false;
    // What the reader holds beside it while it reads, that grows with the picture (coefficients
    // kept until the last scan, the decoded file record, the file's bytes when it reads them whole):
    // gone before the document is made of the picture.
    int64_t decoderBytes = 0;
    // The tiles the grid keeps at each level, counted from the picture's rows (formats/images/
    // tile_census.h): a grid keeps no tile where the picture is all 0, the white of a grey or
    // bilevel page or the clear of a picture with alpha. Without a count, every tile.
    std::optional<TTileCounts> kept;
    // A picture the reader decodes first and makes the one it fills from, held until the document is
    // made (the floating-point picture of a Radiance file, which the exposure turns into pixels).
    int64_t sourceBytes = 0;
};

// The bytes reading the picture holds at its peak, for the use in force.
int64_t PictureHoldBytes(const TPictureHold& hold);
// Empty when they fit; otherwise the reason ("Not enough memory", the need in MB and the limit it
// passes), which the reader gives as its own.
std::string PictureHoldRefusal(const TPictureHold& hold);

}  // namespace tavu
