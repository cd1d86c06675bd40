// The vertex of an outline offset sideways from a polygon or polyline, where the offset edges
// before and after the vertex meet (a mitred join, without a limit: at a very sharp corner the
// point lies far from the vertex).
#pragma once

#include <cstddef>
#include <vector>

#include "image/vector2.h"

namespace tavu {

// The offset point at vertex i with its previous vertex p and next vertex q: the edges p-i and i-q
// are moved by f along their unit normals turned by angle, and the point is where the two moved
// lines cross. When they are parallel (or cross beyond the range of doubles) the point is vertex i
// moved along the first edge's normal.
CVector2<double> MitredOffsetPoint(const std::vector<CVector2<double>>& points, size_t i, size_t p, size_t q,
                                   double f, double angle);

}  // namespace tavu
