// Two measures of stroke points used outside the brush engine: the mean of a point list and the
// direction from one point to another.
#pragma once

#include <vector>

#include "image/vector2.h"

namespace tavu {

// The mean x and mean y of the points; false for an empty list, leaving the outputs alone.
bool AveragePoints(const std::vector<CVector2<double>>& points, double* mx, double* my);
// atan2(p.y - q.y, p.x - q.x) in radians, -pi to pi; 0 when the points are equal.
double DirectionAngle(const CVector2<double>& p, const CVector2<double>& q);

}  // namespace tavu
