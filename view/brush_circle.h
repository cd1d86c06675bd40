// The brush-size circle: a ring of one black pixel around a white disc for small radii, and for
// larger ones a white circle inside a black one, so it shows on any background.
#pragma once

#include <cstdint>

#include "image/image32.h"

namespace tavu {

void DrawBrushSizeCircle(CImage32* image, int32_t cx, int32_t cy, double radius);

// A one-pixel circle of radius R about the centre of pixel (cx, cy), 3 pi R samples with runs
// along the same row or column thinned to one pixel.
bool DrawCircleOutline(CImage32* image, int32_t cx, int32_t cy, int32_t radius, uint32_t colour, uint8_t opacity);

}  // namespace tavu
