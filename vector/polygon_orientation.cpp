/*
 * Sums the signs of the cross products at the corners, wrapping past the last point, and returns
 * the negated sign.
 */
#include "vector/polygon_orientation.h"

namespace tavu {

int32_t PolygonOrientation(const std::vector<CVector2<double>>& points) {
    const size_t n = points.size();
    if (n < 3) return 0;
    int64_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = points[i];
        const CVector2<double>& b = points[(i + 1) % n];
        const CVector2<double>& c = points[(i + 2) % n];
        // Corner (0,0), (1,0), (1,1) gives 1*1 - 0*0 = 1; a repeated finite point gives 0 and
        // casts no vote.
        const double z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (z > 0) {
            ++count;
        } else if (!(z >= 0)) {  // negative or NaN
            --count;
        }
    }
    if (count > 0) return -1;
    if (count < 0) return 1;
    return 0;
}

}  // namespace tavu
