/*
 * Builds 4 x 4 transforms and applies them to points and directions written as row vectors. The
 * Set methods for single steps start from SetIdentity and overwrite only the cells that differ, so
 * no earlier contents survive. SetObjectTransformScaled joins such steps with operator*, the
 * leftmost acting first. Angles are in radians.
 */
#include "scene3d/matrix4.h"

#include <cmath>

namespace tavu {

void CMatrix4::SetIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

void CMatrix4::SetTranslation(double x, double y, double z) {
    SetIdentity();
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
}

void CMatrix4::SetScale(double x, double y, double z) {
    SetIdentity();
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
}

// A positive angle tilts +z towards +y: (0, 0, 1) becomes (0, s, c).
void CMatrix4::SetRotationX(double angle) {
    SetIdentity();
    const double c = std::cos(angle), s = std::sin(angle);
    m[1][1] = c;
    m[1][2] = -s;
    m[2][1] = s;
    m[2][2] = c;
}

void CMatrix4::SetRotationY(double angle) {
    SetIdentity();
    const double c = std::cos(angle), s = std::sin(angle);
    m[0][0] = c;
    m[0][2] = s;
    m[2][0] = -s;
    m[2][2] = c;
}

// The axis must have length 1, or the result would also stretch. With (1, 0, 0) the cells come out
// as in SetRotationX.
void CMatrix4::SetRotationAxis(double x, double y, double z, double angle) {
    SetIdentity();
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    m[0][0] = c + x * x * t;
    m[0][1] = x * y * t - z * s;
    m[0][2] = x * z * t + y * s;
    m[1][0] = x * y * t + z * s;
    m[1][1] = c + y * y * t;
    m[1][2] = y * z * t - x * s;
    m[2][0] = x * z * t - y * s;
    m[2][1] = y * z * t + x * s;
    m[2][2] = c + z * z * t;
}

void CMatrix4::SetFlattenY() {
    SetIdentity();
    m[1][1] = 0;
}

void CMatrix4::Multiply(const CMatrix4& a, const CMatrix4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
}

// The product is built in a fresh matrix, so a result may be assigned back to one of its operands.
// Multiply called on an operand would overwrite cells it still has to read.
CMatrix4 operator*(const CMatrix4& a, const CMatrix4& b) {
    CMatrix4 product;
    product.Multiply(a, b);
    return product;
}

void CMatrix4::SetObjectTransform(const CVector3& p, double rx, double ry, double rz) {
    // A product with the identity is exact, so this is the unscaled placement.
    SetObjectTransformScaled(p, rx, ry, rz, 1, 1, 1);
}

void CMatrix4::SetObjectTransformScaled(const CVector3& p, double rx, double ry, double rz, double sx, double sy,
                                        double sz) {
    CMatrix4 turnX, turnY, roll, move, scale;
    turnX.SetRotationX(rx);
    turnY.SetRotationY(ry);
    const CMatrix4 turn = turnX * turnY;
    // The roll turns about the object's z axis where the tilt and the turn have carried it.
    const CVector3 axis = TransformPoint(turn, CVector3(0, 0, 1));
    // The axis needs no normalising: turn holds rotations only, so the unit z axis keeps its
    // length. The scale is left out of turn for that reason.
    roll.SetRotationAxis(axis.x, axis.y, axis.z, rz);
    move.SetTranslation(p.x, p.y, p.z);
    // Scaling comes first, along the object's own axes, and the move last, so the turns are about
    // the object's origin. With sx = 2, ry = 90 degrees and p = (10, 0, 0), the point (1, 0, 0)
    // goes to (2, 0, 0), (0, 0, 2) and then (10, 0, 2).
    scale.SetScale(sx, sy, sz);
    *this = scale * turn * roll * move;
}

CVector3 CMatrix4::TransformPoint(const CMatrix4& M, const CVector3& p) {
    const auto& a = M.m;
    return {p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0],
            p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1],
            p.x * a[0][2] + p.y * a[1][2] + p.z * a[2][2] + a[3][2]};
}

// The fourth row is left out, so moving an object does not alter its directions. A scale in M does
// change their length.
CVector3 CMatrix4::TransformDirection(const CMatrix4& M, const CVector3& v) {
    const auto& a = M.m;
    return {v.x * a[0][0] + v.y * a[1][0] + v.z * a[2][0], v.x * a[0][1] + v.y * a[1][1] + v.z * a[2][1],
            v.x * a[0][2] + v.y * a[1][2] + v.z * a[2][2]};
}

}  // namespace tavu
