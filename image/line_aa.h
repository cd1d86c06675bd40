// Anti-aliased one-opacity line on a 32-bit image.
#pragma once

#include <cstdint>

#include "image/image32.h"

namespace tavu {

// DrawFadingLineAA32 with the same opacity at both ends; false when the line misses the image.
bool DrawLineAA32(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                  uint8_t opacity);

}  // namespace tavu
