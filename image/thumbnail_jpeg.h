// The thumbnail encoder handed to the PSD writer: a JPEG file image in memory at quality 90.
#pragma once

#include <cstdint>

namespace tavu {

class CImage32;

// Encodes the image as stored (alpha dropped, nothing composited) into a new C-heap block that the
// caller releases with free. False when the encoding failed: no block is handed back, *block and
// *size keep the caller's values, and the caller must not store a thumbnail.
[[nodiscard]] bool EncodeThumbnailJpeg(const CImage32& image, uint8_t** block, int32_t* size);

}  // namespace tavu
