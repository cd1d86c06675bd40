/*
 * Works out the clipped rectangle in local copies, so that the caller's four values stay untouched
 * when nothing is left.
 */
#include "image/normalize_clip_rect.h"

#include <algorithm>

namespace tavu {

bool NormalizeClipRect(int32_t width, int32_t height, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    // 64-bit, so that the most negative extent still turns positive.
    int64_t x0 = *x, y0 = *y, cw = *w, ch = *h;
    if (cw < 0) {
        x0 += cw;
        cw = -cw;
    }
    if (ch < 0) {
        y0 += ch;
        ch = -ch;
    }
    // The far edges must be taken before the clamp to 0: x = -5 with w = 10 ends at 5, not 10.
    int64_t x1 = std::min<int64_t>(x0 + cw, width), y1 = std::min<int64_t>(y0 + ch, height);
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    if (cw <= 0 || ch <= 0 || x1 <= x0 || y1 <= y0) return false;
    *x = int32_t(x0);
    *y = int32_t(y0);
    *w = int32_t(x1 - x0);
    *h = int32_t(y1 - y0);
    return true;
}

}  // namespace tavu
