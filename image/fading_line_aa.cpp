#include "image/fading_line_aa.h"

#include <cstdlib>
#include <utility>

#include "image/blit_clip.h"
#include "image/line_ramp_walk.h"
#include "image/plot_pixel.h"
#include "image/safe_math.h"

namespace tavu {

bool DrawFadingLineAA32(CImage32* image, double x0, double y0, uint8_t opacity0, double x1, double y1,
                        uint8_t opacity1, uint32_t colour) {
    bool swapped = false, xMajor = false;
    if (!ClipLineToRect(&x0, &y0, &x1, &y1, NRECT(0, 0, image->width, image->height), &swapped, &xMajor))
        return false;
    if (swapped) std::swap(opacity0, opacity1);
    int32_t ix0 = TruncToInt32(x0), iy0 = TruncToInt32(y0);
    int32_t ix1 = TruncToInt32(x1), iy1 = TruncToInt32(y1);
    int32_t op0 = opacity0, op1 = opacity1;

    // The direction is decided again on the whole-pixel ends. When that turns the other axis
    // major than the clip's, the ends may run backwards on it: they are exchanged (with their
    // opacities) so that the walk always covers the pixels between them.
    const bool intXMajor = std::llabs(int64_t(ix1) - ix0) > std::llabs(int64_t(iy1) - iy0);
    if (intXMajor ? ix1 < ix0 : iy1 < iy0) {
        std::swap(ix0, ix1);
        std::swap(iy0, iy1);
        std::swap(op0, op1);
    }
    auto plotAt = [&](int64_t px, int64_t py, uint8_t opacity) {
        if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return;
        PlotPixelOnTransparent32(image, int32_t(px), int32_t(py), colour, opacity);
    };
    if (intXMajor)
        RampAlongMajor(ix0, iy0, ix1, iy1, op0, op1,
                       [&](int32_t x, int64_t y, uint8_t opacity) { plotAt(x, y, opacity); });
    else
        RampAlongMajor(iy0, ix0, iy1, ix1, op0, op1,
                       [&](int32_t y, int64_t x, uint8_t opacity) { plotAt(x, y, opacity); });
    return true;
}

}  // namespace tavu
