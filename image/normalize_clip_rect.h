#pragma once

#include <cstdint>

namespace tavu {

// A rectangle given by a corner and a signed extent is turned to a positive width and height (a
// negative w covers the columns x + w to x - 1) and clipped to 0..width by 0..height. False when
// nothing is left; otherwise the clipped values are written back.
bool NormalizeClipRect(int32_t width, int32_t height, int32_t* x, int32_t* y, int32_t* w, int32_t* h);

}  // namespace tavu
