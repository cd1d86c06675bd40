// The JPEG encoder of 32-bit images, into a file stream or (CImage32::SaveJpegToMemory) a block in
// memory: three colour components, sequential (baseline) coding, 4:2:0 chroma, the most accurate
// DCT; red, green and blue are taken as stored and the alpha byte is ignored (callers composite
// first).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tavu {

class CImage32;

// Whether JPEG can hold the image: it has pixels and both sides within JPEG's 16-bit sizes.
bool IsJpegEncodable(const CImage32& image);
// The whole file written into the open stream at quality 1 to 100 (clamped). False when the image
// cannot be encoded or writing fails, with libjpeg's reason in *why when one is asked for.
bool EncodeJpegToStream(const CImage32& image, uint8_t quality, std::FILE* file, std::string* why);
// Rows [first, first + rows) of the image as a whole JPEG file of their own, with the same settings,
// into *out (resized to the file; its capacity is kept from call to call), with a restart marker
// every restartInterval MCUs (0 to 65535, 0: none). Bands of rows a multiple of 16 high, encoded so
// with the interval of one band, give the entropy-coded data that one encoding of the whole picture
// gives between its restart markers: the pieces of a picture encoded side by side.
bool EncodeJpegRows(const CImage32& image, uint8_t quality, int32_t first, int32_t rows, int32_t restartInterval,
                    std::vector<uint8_t>* out, std::string* why);

}  // namespace tavu
