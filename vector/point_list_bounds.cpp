#include "vector/point_list_bounds.h"

#include <algorithm>
#include <cstdint>

#include "image/safe_math.h"

namespace tavu {

NRECT PointListBounds(const std::vector<CVector2<double>>& points) {
    if (points.empty()) return NRECT();
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const auto& p : points) {
        const int64_t x = TruncToInt32(p.x), y = TruncToInt32(p.y);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
    }
    // Grown by one pixel, then held inside the 32-bit range, which no canvas comes near.
    x0 = std::max<int64_t>(x0 - 1, INT32_MIN);
    y0 = std::max<int64_t>(y0 - 1, INT32_MIN);
    x1 = std::min<int64_t>(x1 + 1, int64_t(x0) + INT32_MAX);
    y1 = std::min<int64_t>(y1 + 1, int64_t(y0) + INT32_MAX);
    return NRECT(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
}

}  // namespace tavu
