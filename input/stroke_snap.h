// Helpers of the stroke snapping rules.
#pragma once

namespace tavu {

// Turns the guide angle (radians) half a turn when it points toward (dx, dy), so that a point
// placed along it from the press lies on the pointer's side.
void OrientGuideAngle(double dx, double dy, double* angle);

}  // namespace tavu
