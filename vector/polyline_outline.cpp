// The outline of a polyline drawn with a width: CShape::MakePolylineOutline.
#include <cmath>

#include "vector/mitre_offset.h"
#include "vector/segment_normal.h"
#include "vector/shape.h"

namespace tavu {

bool CShape::MakePolylineOutline(const std::vector<CVector2<double>>& line, double width) {
    const size_t n = line.size();
    if (n < 2) return false;
    points.clear();
    if (!std::isfinite(width) || !AllPointsFinite(line)) return false;
    points.assign(2 * n, CVector2<double>(0, 0));
    for (int side = 0; side < 2; ++side) {
        const double f = side == 0 ? width * 0.5 : -width * 0.5;
        for (size_t j = 0; j < n; ++j) {
            // Side 1 is written backwards, so the outline runs out along one side and back along
            // the other.
            const size_t k = side == 0 ? j : 2 * n - 1 - j;
            CVector2<double> point;
            if (j == 0) {
                const CVector2<double> N = SegmentNormal(line[0], line[1]);
                point = {line[0].x + f * N.x, line[0].y + f * N.y};
            } else if (j == n - 1) {
                const CVector2<double> N = SegmentNormal(line[n - 2], line[n - 1]);
                point = {line[n - 1].x + f * N.x, line[n - 1].y + f * N.y};
            } else {
                point = MitredOffsetPoint(line, j, j - 1, j + 1, f, kQuarterTurn);
            }
            points[k] = point;
        }
    }
    return KeepIfFinite();
}

}  // namespace tavu
