// Thinning a traced outline before it becomes an object.
#pragma once

#include <vector>

#include "image/vector2.h"

namespace tavu {

// Keeps the first and the last point and every point at which the turns (the change of direction
// between the segments before and after each point, 0 to 180 degrees, measured between the
// neighbours in the input list) added up since the last kept point reach `degrees`; the others
// are dropped. On an outline of pixel corners every turn is 0 or 90 degrees, so straight runs lose
// their inner points and every corner stays. Fewer than 3 points are left as they are.
void SimplifyPolylineByAngle(std::vector<CVector2<double>>& points, double degrees);

}  // namespace tavu
