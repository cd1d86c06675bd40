/*
 * Draws the same line twice, the second pass shifted one pixel, so where the two overlap the
 * second colour is painted later.
 */
#include "image/two_tone_line.h"

#include <cmath>

#include "image/image32.h"

namespace tavu {

void DrawTwoToneLine(CImage32* image, double x0, double y0, double x1, double y1, uint32_t first, uint32_t second,
                     uint8_t opacity) {
    if (!image) return;
    image->DrawLine(x0, y0, x1, y1, first, opacity);
    // Equal spans fail this strict test, so a 45-degree line or a single point takes the shift to
    // the right.
    if (std::fabs(x0 - x1) > std::fabs(y0 - y1))
        image->DrawLine(x0, y0 + 1, x1, y1 + 1, second, opacity);
    else
        image->DrawLine(x0 + 1, y0, x1 + 1, y1, second, opacity);
}

}  // namespace tavu
