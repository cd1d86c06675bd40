// Rectangles of the selection shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "image/rect.h"
#include "image/vector2.h"

namespace tavu {

// Normalises a rectangle of doubles (a negative size moves the corner), truncates the four values
// toward zero and clips them to 0 .. width x 0 .. height, writing the whole numbers back. False
// when nothing of it lies on the image; the values are then normalised but not clipped.
bool ClipDoubleRectToSize(int32_t width, int32_t height, double& x, double& y, double& w, double& h);

// The union of the pixels at every point (truncated toward zero), grown by 1 on every side; empty
// for no points.
NRECT GetPolygonBounds(const std::vector<CVector2<double>>& points);

}  // namespace tavu
