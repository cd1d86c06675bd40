#include "scene3d/pick_object3d.h"

#include "scene3d/scene3d.h"

namespace tavu {

int32_t PickObject3D(const CScene3D&, const NRECT& box, int32_t px, int32_t py) {
    // The scene renderer draws no line work yet, so no object covers any point of its picture.
    // A point outside the box is never on the scene either way.
    if (px < 0 || py < 0 || px >= box.width || py >= box.height) return -1;
    return -1;
}

}  // namespace tavu
