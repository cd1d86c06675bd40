#include "scene3d/scene3d.h"

namespace tavu {

void CScene3D::CopyCamera(const CScene3D& other) {
    camera.Assign(other.camera);
    culling = other.culling;
    shadowing = other.shadowing;
}

}  // namespace tavu
