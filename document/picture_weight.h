// What reading one picture will hold, weighed from its header before its first row is decoded. A
// few bytes of a file can name a picture of gigabytes whose data then code it in a fraction of a
// bit a block (arithmetic-coded JPEG, run-length and PackBits data), so every picture reader, for
// every use, weighs the picture it will fill, what the use makes of it and its own buffers against
// what the use may take and what the program can still have (support/memory_budget.h), and
// refuses at once with the size it needs. The reader has checked the picture's size against the
// use's limit first (image/picture_limits.h).
//
// Read for a document (File > Open, a paste: the use's `document`), the picture becomes the one
// layer of a new document: the layer with every tile made and its reduced levels, the active
// layer's copy and the canvas, as the native readers count them (document/layer_memory.h). A
// reader that fills a tile grid fills that layer's grid itself; one that fills a plain image holds
// it beside the layer made of it. Read for another use, the picture is all that is kept.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

struct TPictureHold {
    int64_t width = 0;
    int64_t height = 0;
    // What the reader fills: 32, 8 or 1 bits a pixel, in a tile grid or in a plain image.
    int bitsPerPixel = 32;
    bool tiles = false;
    // What the reader holds beside it, at once with it, that grows with the picture (coefficients
    // kept until the last scan, a floating-point picture, the decoded file record); row buffers and
    // the file's own bytes are not counted.
    int64_t decoderBytes = 0;
};

// The bytes reading the picture holds at its peak, for the use in force.
int64_t PictureHoldBytes(const TPictureHold& hold);
// Empty when they fit; otherwise the reason ("Not enough memory", the need in MB and the limit it
// passes), which the reader gives as its own.
std::string PictureHoldRefusal(const TPictureHold& hold);

}  // namespace tavu
