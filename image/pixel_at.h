// The pixel of a picture at a 64-bit position, for the samplers: 0 outside, as GetPixel.
#pragma once

#include <cstdint>

#include "image/image32.h"

namespace tavu {

inline uint32_t PixelAt(const CImage32& src, int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= src.width || y >= src.height) return 0;
    return src.pixels[y * src.width + x];
}

}  // namespace tavu
