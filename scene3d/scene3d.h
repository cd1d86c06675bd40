// The view half of a 3D vector object: its camera, the object list it draws (not owned), the
// near plane, the two scene switches and the image rectangle the scene is projected into, with
// the guides the renderer leaves for the canvas's perspective snap.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/rect.h"
#include "image/vector2.h"
#include "scene3d/camera3d.h"
#include "scene3d/object3d.h"

namespace tavu {

class CObjects3DList;

class CScene3D {
public:
    CCamera3D camera;
    // Not owned: the vector object or the 3D editor owns the list.
    CObjects3DList* objects = nullptr;
    // Handle pictures of the editor; not owned, null in documents.
    CImage32* handleImageX = nullptr;
    CImage32* handleImageY = nullptr;
    CImage32* handleImageZ = nullptr;
    // Vanishing points and parallel directions of the selected object, left by the renderer.
    std::vector<CVector2<double>> vanishingPoints;
    std::vector<double> parallelDirections;
    // The two display switches of the renderer, set by the caller before each drawing: record
    // the guides above, and lighten every object but the selected one.
    bool recordGuides = true;
    bool fadeUnselected = false;
    // Nothing nearer to the eye than this is drawn.
    double nearZ = 2.0;
    // Hide faces turned away from the camera; cast shadows on the ground.
    bool culling = false;
    bool shadowing = true;
    NRECT viewRect{0, 0, 640, 480};
    double viewScale = 0;
    double focal = 1.0;
    double viewRoll = 0;

    CScene3D() = default;
    ~CScene3D() = default;
    CScene3D(const CScene3D&) = delete;
    CScene3D& operator=(const CScene3D&) = delete;

    void SetObjectList(CObjects3DList* list) { objects = list; }
    // The camera (its eye worked out again) and the two scene switches; nothing else.
    void CopyCamera(const CScene3D& other);
    // The viewpoint of a new scene: target (0, 0, 0), distance 600, rx -30 degrees, ry 0, rz 0,
    // field of view 90.
    static TCamera3DBlock InitCamera();
    // The eye position again from target, distance and rotations.
    void UpdateCamera() { camera.UpdateEye(); }
};

}  // namespace tavu
