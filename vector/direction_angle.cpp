/*
 * Takes the angle from atan2, answering equal points first because atan2 of two zeros depends on
 * their signs.
 */
#include "vector/direction_angle.h"

#include <cmath>

namespace tavu {

double DirectionAngle(const CVector2<double>& p, const CVector2<double>& q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dy, dx);
}

}  // namespace tavu
