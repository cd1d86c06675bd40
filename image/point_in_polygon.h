// Point-in-polygon test by the even-odd rule, on the sample line y (kScanlineOffset below it), as
// the scan converters see the polygon. Points on the left or right end of a span count as inside.
#pragma once

#include <cstdint>
#include <vector>

#include "image/vector2.h"

namespace tavu {

// False for fewer than 3 points.
bool IsPointInPolygon(const std::vector<CVector2<double>>& points, int32_t x, int32_t y);

}  // namespace tavu
