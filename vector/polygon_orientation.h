// Which way round a closed polygon runs, decided by the majority of its turns, so a polygon with
// a few reflex corners keeps the orientation of its convex ones.
#pragma once

#include <cstdint>
#include <vector>

#include "image/vector2.h"

namespace tavu {

// -1 for a polygon running clockwise on screen (y down), 1 for the other way, 0 for a tie or fewer
// than 3 points. A turn that is not a number counts as an anticlockwise one.
int32_t PolygonOrientation(const std::vector<CVector2<double>>& points);

}  // namespace tavu
