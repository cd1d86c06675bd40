// The camera of a 3D scene: it looks at a target point from a distance, turned by yaw and pitch
// (roll is applied in the image plane). The eye is always derived from the other values.
#pragma once

#include "scene3d/vector3.h"

namespace tavu {

class CObject3D;

class CCamera3D {
public:
    CVector3 eye;
    double ry = 0;
    // Negative looks down.
    double rx = 0;
    double rz = 0;
    // Field of view in degrees.
    double angle = 90;
    double ax = 0;
    double ay = 0;
    double az = 0;
    double distance = 600;

    // Zero eye and target, then Reset.
    CCamera3D();
    // Looks at the origin from 600 units, 30 degrees from above, with a 90-degree field of view.
    void Reset();
    // eye = target - distance x the viewing direction, which is (0, 0, 1) turned by rx about x
    // and then by ry about y. Runs after every change of the other values.
    void UpdateEye();
    // All values, then UpdateEye.
    void Assign(const CCamera3D& other);
    // The viewpoint kept in a camera object, then UpdateEye.
    void SetFromObject(const CObject3D& cameraObject);
    // Every value but the eye equals the camera object's, exactly.
    bool EqualsObject(const CObject3D& cameraObject) const;
};

}  // namespace tavu
