/*
 * Draws an even line as a fade of zero slope, so both kinds share one rasteriser.
 */
#include "image/line_aa.h"

#include "image/fading_line_aa.h"

namespace tavu {

bool DrawLineAA32(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                  uint8_t opacity) {
    return DrawFadingLineAA32(image, x0, y0, opacity, x1, y1, opacity, colour);
}

}  // namespace tavu
