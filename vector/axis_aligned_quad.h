// Recognises four points that form a rectangle with sides parallel to the axes, so that a panel
// frame drawn from points can be treated as the plain rectangle it is.
#pragma once

#include <vector>

#include "image/vector2.h"

namespace tavu {

// True when there are exactly four points with a horizontal first edge (p0.y = p1.y,
// p1.x = p2.x, p2.y = p3.y, p3.x = p0.x) or a vertical one (p0.x = p1.x, p1.y = p2.y,
// p2.x = p3.x, p3.y = p0.y), compared exactly. Then (x, y) = p0 and (w, h) = p2 - p0, negative
// when p2 lies left of or above p0; otherwise the outputs are left alone.
bool IsAxisAlignedQuad(const std::vector<CVector2<double>>& points, double* x, double* y, double* w,
                       double* h);

}  // namespace tavu
