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
};

}  // namespace tavu
