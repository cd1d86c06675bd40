#include "image/size_fit.h"

#include <algorithm>
#include <cmath>

#include "image/safe_math.h"

namespace tavu {

void FitSizeKeepAspect(int32_t boxW, int32_t boxH, int32_t srcW, int32_t srcH, NRECT* out) {
    const double r = srcH == 0 ? 1.0 : double(srcW) / srcH;
    const double q = boxH == 0 ? 1.0 : double(boxW) / boxH;
    // A source of width 0 has no height to scale to; it is height-limited whatever the box, which
    // also keeps 0 / 0 out of the width-limited branch.
    if (q > r || r == 0) {
        out->Set(0, 0, TruncToInt32(boxH * r), boxH);
    } else {
        out->Set(0, 0, boxW, TruncToInt32(boxW / r));
    }
}

void GetRotatedExtent(const NRECT& rect, double angle, double* width, double* height) {
    const double hw = rect.width / 2.0, hh = rect.height / 2.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double corners[4][2] = {{hw, hh}, {hw, -hh}, {-hw, -hh}, {-hw, hh}};
    double w = 0, h = 0;
    for (const auto& p : corners) {
        double x = p[0] * c - p[1] * s;
        double y = p[0] * s + p[1] * c;
        w = std::max(w, 2 * std::fabs(x));
        h = std::max(h, 2 * std::fabs(y));
    }
    *width = w;
    *height = h;
}

}  // namespace tavu
