// JPEG coding of single video frames: Motion-JPEG AVI streams store one JPEG picture per frame, and
// many cameras deliver their frames that way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Encodes width x height pixels whose first row in memory is the picture's bottom row (DIB
// order), 3 bytes B, G, R or 4 bytes B, G, R, X each, rows stride bytes apart. Quality 1..100.
// False (out cleared) when the encoder fails.
bool EncodeJpegFromDibRows(const uint8_t* bits, int width, int height, int64_t stride, int bytesPerPixel,
                           int quality, std::vector<uint8_t>& out);

// Decodes a JPEG picture into 0xAARRGGBB words, rows top first, alpha 0xFF. The picture must be
// exactly width x height in one scan; false on damaged data, another size or a picture of several
// scans (the pixels are then unchanged where no row was decoded).
bool DecodeJpegToPixels(const uint8_t* data, size_t size, int width, int height, uint32_t* pixels);

}  // namespace platform
