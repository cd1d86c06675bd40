// The 4 x 4 matrix of the 3D subsystem, applied to row vectors: a point p becomes
// (p.x, p.y, p.z, 1) x M, so the translation is the fourth row, and in a product A x B the
// transformation A acts first.
#pragma once

#include "scene3d/vector3.h"

namespace tavu {

struct CMatrix4 {
    // Row-major: m[row][column].
    double m[4][4] = {};

    // Each Set writes the whole matrix.
    void SetIdentity();
    void SetTranslation(double x, double y, double z);
    void SetScale(double x, double y, double z);
    void SetRotationX(double angle);
    void SetRotationY(double angle);
    // About the unit axis (x, y, z).
    void SetRotationAxis(double x, double y, double z, double angle);
    // Presses every point onto y = 0 (the shadows on the ground).
    void SetFlattenY();
    // this = a x b; this must be neither a nor b.
    void Multiply(const CMatrix4& a, const CMatrix4& b);
    // The placement of a 3D object: a tilt rx about x, a turn ry about the vertical, a roll rz
    // about the object's own z axis as the first two carry it, then the move to p; the scaled
    // form scales first.
    void SetObjectTransform(const CVector3& p, double rx, double ry, double rz);
    void SetObjectTransformScaled(const CVector3& p, double rx, double ry, double rz, double sx, double sy,
                                  double sz);

    // The first three components of (p, 1) x M, with no division.
    static CVector3 TransformPoint(const CMatrix4& M, const CVector3& p);
    // v x the upper-left 3 x 3.
    static CVector3 TransformDirection(const CMatrix4& M, const CVector3& v);
};

// a x b as a value.
CMatrix4 operator*(const CMatrix4& a, const CMatrix4& b);

}  // namespace tavu
