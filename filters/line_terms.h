// One term of the row sums of a straight-line blur (line_sums.h): count x X[y + rowA][x + colA],
// less count x X[y + rowB][x + colB] when `difference` is set. X is the plane of samples or, for
// differences, the plane of running sums; columns count from the left of the region a tile reads.
// Plain data only: the vector builds of the sums read it (line_sums_kernel.h).
#pragma once

#include <cstdint>

namespace tavu {

struct TLineTerm {
    bool difference = false;
    int32_t count = 0;
    int32_t rowA = 0, colA = 0;
    int32_t rowB = 0, colB = 0;
};

}  // namespace tavu
