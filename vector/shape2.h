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
};

}  // namespace tavu
