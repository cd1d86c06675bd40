// The one-pixel lines the comic line effects draw instead of their filled strokes while a control
// moves: anti-aliased at 32 and 8 bits, plain at 1 bit, straight into a tile grid. A segment is
// clipped along its major axis to the grid (the far edge taken at the width or height); pixels that
// still fall outside on the minor axis are skipped. Each answers false when the segment misses the
// grid, else true.
#pragma once

#include <cstdint>

#include "image/image_tile.h"

namespace tavu {

// Integer ends; the opacity of both ends.
bool DrawThinLine32(CImageTile32* grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                    uint8_t opacity);
bool DrawThinLine8(CImageTile8* grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t value,
                   uint8_t opacity);
// The value (0 or 1) written at every pixel of the line where the opacity reaches 128; a value of 0
// clears pixels.
bool DrawThinLine1(CImageTile1* grid, double x0, double y0, double x1, double y1, uint8_t value, uint8_t opacity);

}  // namespace tavu
