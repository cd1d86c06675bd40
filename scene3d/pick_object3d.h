// Which object of a 3D scene is drawn at a point of its picture.
#pragma once

#include <cstdint>

#include "image/rect.h"

namespace tavu {

class CScene3D;

// The index of the scene's object drawn at (px, py), relative to the box the scene is drawn into
// (x, y, width, height); -1 for none.
int32_t PickObject3D(const CScene3D& scene, const NRECT& box, int32_t px, int32_t py);

}  // namespace tavu
