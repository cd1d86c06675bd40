// Smooth curves through points are built by CBezierPath (SetSmoothClosed, SetSmoothOpen,
// SetSmoothOpenCorners); this is the turn measure they use to keep sharp corners sharp.
#pragma once

#include "image/vector2.h"
#include "vector/bezier_path.h"

namespace tavu {

// How much the polyline c -> b -> a changes direction at b, in radians from 0 to pi: 0 for
// collinear points in order, pi/2 for a right angle, pi for a full reversal.
double TurnAngle(const CVector2<double>& a, const CVector2<double>& b, const CVector2<double>& c);

}  // namespace tavu
