// Unit normals of segments, from which the sideways outlines (bands, wedges, offset polylines
// and frame rings) are built.
#pragma once

#include "image/vector2.h"

namespace tavu {

// A quarter turn in radians, the angle of the right-hand normal on screen (y grows downwards).
inline constexpr double kQuarterTurn = 1.5707963267948966;

// The direction (dx, dy) made unit length (a zero vector stays zero) and turned by angle, with the
// cosine and sine taken of the double angle, so a quarter turn carries their rounding.
CVector2<double> TurnedUnitNormal(double dx, double dy, double angle);

// The right-hand unit normal of the segment from p0 to p1: (p1 - p0) turned by a quarter turn;
// (0, 0) for a segment of zero length.
inline CVector2<double> SegmentNormal(const CVector2<double>& p0, const CVector2<double>& p1) {
    return TurnedUnitNormal(p1.x - p0.x, p1.y - p0.y, kQuarterTurn);
}

}  // namespace tavu
