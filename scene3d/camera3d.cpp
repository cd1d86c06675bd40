/*
 * Derives a camera's eye from its target, angles and distance. Reset, Assign and SetFromObject
 * write those values and then call UpdateEye, so code that sets the public fields directly must
 * call it as well. EqualsObject can leave the eye out because it follows from the rest.
 */
#include "scene3d/camera3d.h"

#include <cmath>

#include "image/safe_math.h"
#include "scene3d/object3d.h"

namespace tavu {

CCamera3D::CCamera3D() {
    Reset();
}

void CCamera3D::Reset() {
    ry = 0;
    rx = -DegToRad(30);
    rz = 0;
    angle = 90;
    ax = ay = az = 0;
    distance = 600;
    UpdateEye();
}

void CCamera3D::UpdateEye() {
    // After Reset the direction is (0, -0.5, 0.866), which puts the eye at about (0, 300, -519.6).
    // The roll rz does not move it.
    const double dx = -std::cos(rx) * std::sin(ry);
    const double dy = std::sin(rx);
    const double dz = std::cos(rx) * std::cos(ry);
    eye.Set(ax - distance * dx, ay - distance * dy, az - distance * dz);
}

void CCamera3D::Assign(const CCamera3D& other) {
    ry = other.ry;
    rx = other.rx;
    rz = other.rz;
    angle = other.angle;
    ax = other.ax;
    ay = other.ay;
    az = other.az;
    distance = other.distance;
    UpdateEye();
}

void CCamera3D::SetFromObject(const CObject3D& cameraObject) {
    const TCamera3DBlock& c = cameraObject.camera;
    ax = c.ax;
    ay = c.ay;
    az = c.az;
    distance = c.distance;
    rx = c.rx;
    ry = c.ry;
    rz = c.rz;
    angle = c.angle;
    UpdateEye();
}

bool CCamera3D::EqualsObject(const CObject3D& cameraObject) const {
    const TCamera3DBlock& c = cameraObject.camera;
    return distance == c.distance && rx == c.rx && ry == c.ry && rz == c.rz && ax == c.ax && ay == c.ay &&
           az == c.az && angle == c.angle;
}

}  // namespace tavu
