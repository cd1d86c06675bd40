// Which object of a 3D scene is drawn at a point of its picture: the renderer's view rectangle,
// matrices and projection are used, so a point the renderer drew inside a face's outline picks
// that face's object.
#pragma once

#include <cstdint>

#include "image/rect.h"

namespace tavu {

class CScene3D;

// The list index of the object owning the face that contains (x, y) with the least mean depth
// (the first of equal depths), rect (x, y, width, height) placing the camera's picture as for
// RenderScene3D. Cameras, hidden objects and stage planes are not picked through their faces, nor
// faces whose mean depth is nearer than the near plane; back faces pick as well as front ones. A
// point over nothing gives the first stage plane (clicking empty space selects the ground), else
// -1; so does a scene without an object list. Leaves the rect's projection in the scene.
int32_t PickObject3D(CScene3D& scene, const NRECT& rect, int32_t x, int32_t y);

}  // namespace tavu
