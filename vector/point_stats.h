// The mean of a stroke's points, used outside the brush engine (the direction between two points
// is in direction_angle.h).
#pragma once

#include <vector>

#include "image/vector2.h"
#include "vector/direction_angle.h"

namespace tavu {

// The mean x and mean y of the points; false for an empty list, leaving the outputs alone.
bool AveragePoints(const std::vector<CVector2<double>>& points, double* mx, double* my);

}  // namespace tavu
