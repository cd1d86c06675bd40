/*
 * Rewrites each point of the caller's list in place; turning about a centre is built from two
 * shifts around a turn about the origin.
 */
#include "vector/point_transforms.h"

#include <cmath>

namespace tavu {

void TransformPoints(std::vector<CVector2<double>>& points, double offsetX, double offsetY, double addX,
                     double addY, double scaleX, double scaleY) {
    for (auto& p : points) {
        // With x 10, addX 2, scaleX 0.5 and offsetX 30 this gives 36: the offset is not scaled.
        p.x = (p.x + addX) * scaleX + offsetX;
        p.y = (p.y + addY) * scaleY + offsetY;
    }
}

void ScaleOffsetPoints(std::vector<CVector2<double>>& points, double dx, double dy, double sx, double sy) {
    for (auto& p : points) {
        p.x = p.x * sx + dx;
        p.y = p.y * sy + dy;
    }
}

void RotatePoints(std::vector<CVector2<double>>& points, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    for (auto& p : points) {
        // Both results are worked out before either is stored, because y still needs the old x.
        const double x = p.x * c - p.y * s;
        const double y = p.x * s + p.y * c;
        p.x = x;
        p.y = y;
    }
}

void RotatePointsAbout(std::vector<CVector2<double>>& points, double cx, double cy, double angle) {
    ScaleOffsetPoints(points, -cx, -cy, 1, 1);
    RotatePoints(points, angle);
    ScaleOffsetPoints(points, cx, cy, 1, 1);
}

}  // namespace tavu
