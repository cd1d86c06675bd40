// Sizes that follow a shape: fitting a size into a box keeping its aspect ratio, and the extent
// of a rectangle turned about its centre.
#pragma once

#include <cstdint>

#include "image/rect.h"

namespace tavu {

// The source size scaled into the box keeping its aspect ratio, placed at (0, 0). A zero source
// or box height counts as the ratio 1.
void FitSizeKeepAspect(int32_t boxW, int32_t boxH, int32_t srcW, int32_t srcH, NRECT* out);

// Width and height of the bounding box of the rectangle's size turned by angle (radians) about
// its centre; the rectangle's position is not used.
void GetRotatedExtent(const NRECT& rect, double angle, double* width, double* height);

}  // namespace tavu
