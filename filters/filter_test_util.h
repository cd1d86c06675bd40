// What the filter tests share: a target that covers a whole grid.
#pragma once

#include <cstdint>

#include "support/filter_target.h"

namespace tavu::testing_util {

template <class TGrid>
TFilterTarget Whole(const TGrid& g) {
    TFilterTarget t;
    t.rect = NRECT(0, 0, int32_t(g.width), int32_t(g.height));
    return t;
}

}  // namespace tavu::testing_util
