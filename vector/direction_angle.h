// Direction of travel between two points, shared by stroke sampling and the curve builders.
#pragma once

#include "image/vector2.h"

namespace tavu {

// The angle in radians, from -pi to pi, of the vector p - q; 0 when p equals q.
double DirectionAngle(const CVector2<double>& p, const CVector2<double>& q);

}  // namespace tavu
