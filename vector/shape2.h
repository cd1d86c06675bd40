// An outline made of several rings, each a closed point list in canvas pixels. The rings are
// scan-converted together as one polygon, so a ring inside another cuts a hole (a panel frame's
// border is two rings).
#pragma once

#include <vector>

#include "image/vector2.h"

namespace tavu {

class CShape2 {
public:
    std::vector<std::vector<CVector2<double>>> rings;

    // Replaces the rings by the two border rings of the closed polygon, one point per vertex in
    // the polygon's order, with mitred corners. Inset: ring 0 is the polygon moved inwards by the
    // full width (whichever way round it runs) and ring 1 the polygon itself, so the border lies
    // inside the outline. Otherwise the rings lie width / 2 to either side of the outline. A
    // polygon or width that is not finite leaves two empty rings and answers false.
    bool MakeFrame(const std::vector<CVector2<double>>& points, double width, bool inset);
};

}  // namespace tavu
