/*
 * Derives both border rings in one pass over the polygon, offsetting each vertex along the mitre
 * of its two neighbouring edges by a distance chosen per ring.
 */
#include "vector/shape2.h"

#include <cmath>

#include "vector/mitre_offset.h"
#include "vector/polygon_orientation.h"
#include "vector/segment_normal.h"

namespace tavu {

bool CShape2::MakeFrame(const std::vector<CVector2<double>>& points, double width, bool inset) {
    rings.clear();
    // Sized before the check, so a refused call still leaves two rings, both empty.
    rings.resize(2);
    if (!std::isfinite(width) || !AllPointsFinite(points)) return false;
    const size_t n = points.size();
    const int32_t orientation = PolygonOrientation(points);
    rings[0].reserve(n);
    rings[1].reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Neighbours wrap round the closed polygon; adding n first keeps the unsigned i - 1 from
        // wrapping below zero at i = 0.
        const size_t p = (i + n - 1) % n, q = (i + 1) % n;
        for (size_t j = 0; j < 2; ++j) {
            double f = width, angle = kQuarterTurn;
            if (inset) {
                if (j == 1) f = 0;
                // The right-hand normal points inwards only for a clockwise polygon.
                if (orientation == 1) angle = -kQuarterTurn;
            } else {
                if (j == 1) f = -width;
                // Width 6 gives offsets of +3 and -3.
                f *= 0.5;
            }
            rings[j].push_back(MitredOffsetPoint(points, i, p, q, f, angle));
        }
    }
    return true;
}

}  // namespace tavu
