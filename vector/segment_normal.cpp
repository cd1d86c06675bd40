/*
 * Scales a direction to unit length, then applies a plain rotation matrix to it.
 */
#include "vector/segment_normal.h"

#include <cmath>

namespace tavu {

CVector2<double> TurnedUnitNormal(double dx, double dy, double angle) {
    const double q = dx * dx + dy * dy;
    // Dividing a zero vector would give NaN; skipped, it comes out of the turn as (0, 0).
    if (q != 0) {
        const double len = std::sqrt(q);
        if (len != 0) {
            dx /= len;
            dy /= len;
        }
    }
    const double c = std::cos(angle), s = std::sin(angle);
    return CVector2<double>(dx * c - dy * s, dx * s + dy * c);
}

}  // namespace tavu
