/*
 * Sums both coordinates in one pass and divides by the count; the early return keeps an empty list
 * from dividing by zero.
 */
#include "vector/point_stats.h"

namespace tavu {

bool AveragePoints(const std::vector<CVector2<double>>& points, double* mx, double* my) {
    if (points.empty()) return false;
    double sx = 0, sy = 0;
    for (const CVector2<double>& p : points) {
        sx += p.x;
        sy += p.y;
    }
    *mx = sx / double(points.size());
    *my = sy / double(points.size());
    return true;
}

}  // namespace tavu
