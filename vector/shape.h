// The outline of a vector shape: a polygon whose last point joins the first (no point is
// repeated), in canvas pixels with y growing downwards. The scan converters and the contrast
// polyline read only its points, in order.
#pragma once

#include <vector>

#include "image/rect.h"
#include "image/vector2.h"

namespace tavu {

class CShape {
public:
    std::vector<CVector2<double>> points;
    // Empty after construction.
    NRECT bounds;
};

}  // namespace tavu
