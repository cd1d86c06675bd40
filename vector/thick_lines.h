// Lines two and three pixels thick, drawn as parallel one-pixel lines (CImage32::DrawLine) with
// the colour and opacity given. The comic page guide draws its borders, centre crosses and crop
// marks with them.
#pragma once

#include <cstdint>

#include "image/image32.h"

namespace tavu {

// The line and its neighbour one row up: (x0, y0)-(x1, y1) and (x0, y0 - 1)-(x1, y1 - 1).
void DrawLine2H(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t opacity);
// The line and its neighbour one column left.
void DrawLine2V(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t opacity);
// Three lines centred on the given one: shifted by y + 1, y and y - 1, in this order.
void DrawLine3H(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t opacity);
// Three lines shifted by x + 1, x and x - 1, in this order.
void DrawLine3V(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t opacity);

}  // namespace tavu
