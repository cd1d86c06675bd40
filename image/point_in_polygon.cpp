/*
 * Intersects the sample line with the closed outline's sides, sorts the crossings and looks for x
 * between successive pairs.
 */
#include "image/point_in_polygon.h"

#include "image/poly_crossings.h"
#include "image/poly_sides.h"

namespace tavu {

bool IsPointInPolygon(const std::vector<CVector2<double>>& points, int32_t x, int32_t y) {
    const size_t n = points.size();
    if (n < 3) return false;
    CPolySides sides;
    sides.sides.reserve(n);
    for (size_t i = 0; i < n; ++i) sides.AddSide(&points[i], &points[(i + 1) % n]);
    sides.ComputeSlopes();
    CPolyCrossings crossings;
    crossings.Collect(sides, y);
    const int32_t count = crossings.Count();
    // An odd count cannot be paired into spans, so the point counts as outside.
    if (count == 0 || (count & 1)) return false;
    crossings.Sort();
    // Crossings at 2, 5, 8 and 9 give spans 2..5 and 8..9, so x = 6 falls in the gap.
    for (int32_t k = 0; k + 1 < count; k += 2) {
        if (crossings[k].x <= x && x <= crossings[k + 1].x) return true;
    }
    return false;
}

}  // namespace tavu
