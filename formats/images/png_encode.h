// PNG files at 8 bits a sample for the exports: the rows are made on the worker threads a band at a
// time, and their one zlib stream is compressed side by side in blocks (support/parallel_deflate.h)
// and handed to libpng as IDAT chunks in order as it comes; libpng writes the signature, the header
// and every chunk's framing. The rows are
// not filtered, as libvips writes them; the file is a plain, non-interlaced PNG that any reader
// takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "image/progress.h"

namespace tavu {

// What the file holds: its size, its colour type (0 grey, 2 RGB, 6 RGBA) and each row in the
// file's layout. row(y, scratch, out) writes row y's width x channels bytes into out; scratch is a
// buffer of scratchBytes of the thread's own. It is called from several threads at once.
struct TPngPicture {
    int32_t width = 0;
    int32_t height = 0;
    int colourType = 6;
    size_t scratchBytes = 0;
    std::function<void(int32_t y, uint8_t* scratch, uint8_t* out)> row;
};

// Channels of a colour type: 1, 3 or 4.
int32_t PngChannels(int colourType);

// The whole file handed to sink in order; false when sink answered false or memory ran out in zlib
// (nothing more is handed on then). Progress is reported after each band.
bool EncodePngPicture(const TPngPicture& picture, int level, const std::function<bool(const uint8_t*, int64_t)>& sink,
                      TProgressCallback progress);

// What the encoder holds for a picture this wide in this colour type, with the worker threads there
// are now: its band of rows, the stream's blocks and the chunk being filled.
int64_t PngEncoderBytes(int64_t width, int colourType, size_t scratchBytes);

}  // namespace tavu
