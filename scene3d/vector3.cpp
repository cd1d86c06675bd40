/*
 * Computes cross products, lengths and axis rotations; Set takes its three results by value, so a
 * vector may safely be both operand and destination.
 */
#include "scene3d/vector3.h"

#include <cmath>

namespace tavu {

void CVector3::Cross(const CVector3& a, const CVector3& b) {
    Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double CVector3::Length() const {
    const double q = x * x + y * y + z * z;
    return q != 0 ? std::sqrt(q) : 0.0;
}

void CVector3::SetLength(double length) {
    const double current = Length();
    // Skipping length 0 avoids a division by zero.
    if (current != 0) Scale(length / current);
}

void CVector3::RotateX(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    Set(x, y * c + z * s, z * c - y * s);
}

void CVector3::RotateY(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    Set(x * c - z * s, y, x * s + z * c);
}

CVector3 TriangleNormal(const CVector3& a, const CVector3& b, const CVector3& c) {
    CVector3 n;
    // For (0,0,0), (1,0,0), (1,1,0) this gives (0,0,1); swapping two corners flips the sign.
    n.Cross(b - a, c - b);
    return n;
}

}  // namespace tavu
