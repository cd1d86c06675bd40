// The pixel box around a list of points, as the editing commands and the stroke outlines use it.
#pragma once

#include <vector>

#include "image/rect.h"
#include "image/vector2.h"

namespace tavu {

// The smallest rectangle holding the pixel of every point (coordinates truncated toward zero,
// limited to the 32-bit range), grown by one pixel on every side; empty for an empty list.
NRECT PointListBounds(const std::vector<CVector2<double>>& points);

}  // namespace tavu
