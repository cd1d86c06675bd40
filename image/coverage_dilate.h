// Growing a coverage mask: each value becomes the largest value of the square around it. Text
// edges (outlines) are painted through a mask grown this way.
#pragma once

#include <cstdint>

namespace tavu {

class CImage8;

// out (resized to the source's size) takes at each pixel the largest source value within the
// (2 radius + 1) x (2 radius + 1) square around it; pixels beyond the image count as 0. Radius 0
// (or less) copies the source. The cost per pixel does not grow with the radius. False when out
// cannot be sized; out may be the source.
bool DilateCoverage(const CImage8& source, int32_t radius, CImage8* out);

}  // namespace tavu
