// The vector of the 3D subsystem: three doubles in model units (x right, y up, z away from the
// default camera).
#pragma once

namespace tavu {

struct CVector3 {
    double x = 0;
    double y = 0;
    double z = 0;

    CVector3() = default;
    CVector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void Set(double x_, double y_, double z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    void Assign(const CVector3& other) { *this = other; }
    void Add(const CVector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    void Subtract(const CVector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
    }
    void Scale(double k) {
        x *= k;
        y *= k;
        z *= k;
    }
    // this = a x b.
    void Cross(const CVector3& a, const CVector3& b);
    // 0 for the zero vector.
    double Length() const;
    // Scales to the length; a zero vector stays zero.
    void SetLength(double length);
    // Turned as a row vector by the upper-left 3 x 3 of CMatrix4::SetRotationX or SetRotationY.
    void RotateX(double angle);
    void RotateY(double angle);
};

inline CVector3 operator+(const CVector3& a, const CVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline CVector3 operator-(const CVector3& a, const CVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline CVector3 operator*(const CVector3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// (b - a) x (c - b), not normalised: its direction tells the winding of the triangle.
CVector3 TriangleNormal(const CVector3& a, const CVector3& b, const CVector3& c);

}  // namespace tavu
