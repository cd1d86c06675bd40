/*
 * Draws one-pixel lines and rectangle outlines by blending single pixels. A line is clipped,
 * turned so that its major axis runs in x, then stepped one pixel at a time along it; an outline
 * is four such lines.
 */
#include <algorithm>
#include <cstdlib>

#include "image/blit_clip.h"
#include "image/image32.h"
#include "image/plot_pixel.h"
#include "image/safe_math.h"

namespace tavu {

bool CImage32::DrawLine(double x0, double y0, double x1, double y1, uint32_t colour, uint8_t opacity) {
    bool swapped = false, xMajor = false;
    if (!ClipLineToRect(&x0, &y0, &x1, &y1, NRECT(0, 0, width, height), &swapped, &xMajor)) return false;
    // The clip orders the ends along the major axis; the minor axis is not clipped, so plots
    // that fall outside simply do nothing.
    if (!xMajor) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    const double slope = x1 == x0 ? 0.0 : (y1 - y0) / (x1 - x0);
    // Both end pixels count: from 0.4 to 3.6 the difference truncates to 3, so n is 4 and the line
    // covers columns 0 to 3.
    const int64_t n = std::llabs(int64_t(TruncToInt32(x0 - x1))) + 1;
    int32_t major = TruncToInt32(x0);
    double minorF = y0;
    for (int64_t k = 0; k < n; ++k, ++major, minorF += slope) {
        const int32_t minor = TruncToInt32(minorF + 0.5);
        if (xMajor)
            PlotPixelOnTransparent32(this, major, minor, colour, opacity);
        else
            PlotPixelOnTransparent32(this, minor, major, colour, opacity);
    }
    return true;
}

bool CImage32::DrawRectOutline(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint8_t opacity) {
    const double right = double(x) + double(std::max<int64_t>(int64_t(w) - 1, 1));
    const double bottom = double(y) + double(std::max<int64_t>(int64_t(h) - 1, 1));
    DrawLine(x, y, right, y, colour, opacity);
    DrawLine(x, bottom, right, bottom, colour, opacity);
    // The sides start one row in from the top and bottom edges, which already cover the corners; a
    // translucent colour would otherwise blend twice there.
    DrawLine(x, double(y) + 1, x, bottom - 1, colour, opacity);
    DrawLine(right, double(y) + 1, right, bottom - 1, colour, opacity);
    return true;
}

}  // namespace tavu
