/*
 * Turns the floating-point shapes of a selection into whole-pixel rectangles: one clipped to the
 * image in place, the other an unclipped box around a point list.
 */
#include "commands/selection_geometry.h"

#include <algorithm>

#include "image/safe_math.h"

namespace tavu {

bool ClipDoubleRectToSize(int32_t width, int32_t height, double& x, double& y, double& w, double& h) {
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // Corner and size are truncated separately, so x 6.5 and w 4.2 cover columns 6 to 9; the
    // 64-bit sums cannot overflow.
    const int64_t x0 = TruncToInt32(x), y0 = TruncToInt32(y);
    const int64_t x1 = x0 + TruncToInt32(w), y1 = y0 + TruncToInt32(h);
    const int64_t cx0 = std::max<int64_t>(x0, 0), cy0 = std::max<int64_t>(y0, 0);
    const int64_t cx1 = std::min<int64_t>(x1, width), cy1 = std::min<int64_t>(y1, height);
    if (cx0 >= cx1 || cy0 >= cy1) return false;
    x = double(cx0);
    y = double(cy0);
    w = double(cx1 - cx0);
    h = double(cy1 - cy0);
    return true;
}

NRECT GetPolygonBounds(const std::vector<CVector2<double>>& points) {
    NRECT r;
    for (const CVector2<double>& p : points) r.UnionPoint(TruncToInt32(p.x), TruncToInt32(p.y));
    if (!points.empty()) r.Inflate(1, 1);
    return r;
}

}  // namespace tavu
