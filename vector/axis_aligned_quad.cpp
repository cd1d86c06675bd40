/*
 * Tests by exact equality whether four points, taken in order, go round an upright rectangle, and
 * gives it as a corner with signed sizes.
 */
#include "vector/axis_aligned_quad.h"

namespace tavu {

bool IsAxisAlignedQuad(const std::vector<CVector2<double>>& points, double* x, double* y, double* w,
                       double* h) {
    if (points.size() != 4) return false;
    const CVector2<double>&p0 = points[0], &p1 = points[1], &p2 = points[2], &p3 = points[3];
    const bool horizontalFirst = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x;
    const bool verticalFirst = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y;
    // Four equal points pass both tests and give sizes of 0.
    if (!horizontalFirst && !verticalFirst) return false;
    *x = p0.x;
    *y = p0.y;
    *w = p2.x - p0.x;
    *h = p2.y - p0.y;
    return true;
}

}  // namespace tavu
