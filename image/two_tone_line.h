// A line that shows on any picture: drawn in the first colour, then again in the second one pixel
// below (a shallow line) or to the right (a steep one), both at the given opacity (0 to 255).
#pragma once

#include <cstdint>

namespace tavu {

class CImage32;

void DrawTwoToneLine(CImage32* image, double x0, double y0, double x1, double y1, uint32_t first, uint32_t second,
                     uint8_t opacity);

}  // namespace tavu
