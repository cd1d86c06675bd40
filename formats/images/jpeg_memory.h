// JPEG encoding of a whole 32-bit image into a block of memory.
#pragma once

#include <cstdint>

namespace tavu {

class CImage32;

// Encodes the image as one complete JPEG (JFIF) file image: three colour components, sequential
// (baseline) coding, the given quality (1 to 100), the most accurate DCT. Red, green and blue are
// taken as stored; alpha is dropped and nothing is composited. On success *block receives a new block
// from the C heap holding exactly the encoded bytes (release it with free) and *size their number.
// On any failure (an image without pixels or too large for JPEG, no memory) the answer is false and
// *block and *size keep what the caller put there.
[[nodiscard]] bool SaveJpegToMemory(const CImage32& image, uint8_t quality, uint8_t** block, int32_t* size);

}  // namespace tavu
