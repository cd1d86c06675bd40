// Anti-aliased one-pixel line whose opacity runs from one end to the other: the stroke analyser's
// pen-tilt marks fade with it, and the anti-aliased lines of the owner-drawn views are the case of
// equal ends.
#pragma once

#include <cstdint>

#include "image/image32.h"

namespace tavu {

// The segment is clipped to the image (false when it misses) and its ends truncated to whole
// pixels. Along the major axis each step covers two pixels of the minor axis, weighted by the
// fraction of the 16.16 minor position, at the opacity interpolated between the ends; pixels are
// written with PlotPixelOnTransparent32.
bool DrawFadingLineAA32(CImage32* image, double x0, double y0, uint8_t opacity0, double x1, double y1,
                        uint8_t opacity1, uint32_t colour);

}  // namespace tavu
