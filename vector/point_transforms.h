// Transforms of a point list, applied to every point in place.
#pragma once

#include <vector>

#include "image/vector2.h"

namespace tavu {

// x = (x + addX) * scaleX + offsetX and y alike: a canvas point moved by a live drag offset and
// mapped into the pixels of a drawing's target.
void TransformPoints(std::vector<CVector2<double>>& points, double offsetX, double offsetY, double addX,
                     double addY, double scaleX, double scaleY);
// x = x * sx + dx, y = y * sy + dy.
void ScaleOffsetPoints(std::vector<CVector2<double>>& points, double dx, double dy, double sx, double sy);
// Turns about the origin; a positive angle turns +x towards +y (clockwise on screen).
void RotatePoints(std::vector<CVector2<double>>& points, double angle);
// Turns about (cx, cy) by moving the centre to the origin and back, also for angle 0, so the
// rounding is the same whatever the angle.
void RotatePointsAbout(std::vector<CVector2<double>>& points, double cx, double cy, double angle);

}  // namespace tavu
