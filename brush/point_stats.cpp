/*
 * Sums a point list into its mean and turns the difference of two points into an angle, with no
 * state kept between calls.
 */
#include "brush/point_stats.h"

#include <cmath>

namespace tavu {

bool AveragePoints(const std::vector<CVector2<double>>& points, double* mx, double* my) {
    // Leaving here also keeps the divisions below from dividing by zero.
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

double DirectionAngle(const CVector2<double>& p, const CVector2<double>& q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dy, dx);
}

}  // namespace tavu
