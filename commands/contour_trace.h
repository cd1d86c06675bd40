// Tracing the outline of a region of a 1-bit mask into a closed polygon along pixel corners, so the
// region can become a vector object (the bucket on a vector layer). Corner (x, y) is the top-left
// corner of pixel (x, y); the four pixels around it are top-left (x - 1, y - 1), top-right
// (x, y - 1), bottom-left (x - 1, y) and bottom-right (x, y).
#pragma once

#include <cstdint>
#include <vector>

#include "image/image_tile.h"
#include "image/vector2.h"

namespace tavu {

// Boundary edges at a corner for the region of pixels whose bit is v (pixels outside the image
// never belong): 1 up, 2 right, 4 down, 8 left, each set where the two pixels it separates differ.
constexpr uint8_t kEdgeUp = 1;
constexpr uint8_t kEdgeRight = 2;
constexpr uint8_t kEdgeDown = 4;
constexpr uint8_t kEdgeLeft = 8;
uint8_t GetBoundaryEdges(const CImageTile1& mask, int32_t x, int32_t y, uint8_t v);

// 1 when only the top-left and bottom-right pixels of the corner belong, 2 when only the
// top-right and bottom-left do, else 0.
int32_t ClassifyDiagonalPair(const CImageTile1& mask, int32_t x, int32_t y, uint8_t v);

// Steps of TraceMaskContour before the clean-up: joins the corner-only contacts and appends every
// corner of the region's outer boundary in walking order (the pixels' edges exactly).
bool TraceMaskBoundary(CImageTile1* mask, int32_t x, int32_t y, std::vector<CVector2<double>>& points);

// Appends the outline of the region of set bits 4-connected to the seed pixel: first every contact
// of two region pixels through a corner only is closed by setting one more pixel (the mask is
// changed; callers trace a private copy), then the boundary is walked corner by corner in unit
// steps, then straight runs are reduced to their ends and one-pixel steps merged into slants, and
// with smooth the result is smoothed (30 degrees). The outline is always the region's outer
// boundary, never that of a hole inside it. False, with nothing appended, when the seed's bit is 0
// or the walk finds no closed outline within the number of corners the region can have.
bool TraceMaskContour(CImageTile1* mask, int32_t x, int32_t y, std::vector<CVector2<double>>& points,
                      bool smooth);

}  // namespace tavu
