// Three integers that the dab rasterisers and the halftone dots use as their sub-pixel sample
// grid: how many sample positions per pixel side, and which of them are taken.
#pragma once

#include <cstdint>

namespace tavu {

struct TParam3 {
    // Sample positions along each side of a pixel.
    int32_t samples;
    // Only every stepX-th column and every stepY-th row of the sample positions is taken.
    int32_t stepX;
    int32_t stepY;

    TParam3() : samples(5), stepX(1), stepY(1) {}
    TParam3(int32_t s, int32_t x, int32_t y) : samples(s), stepX(x), stepY(y) {}
};

}  // namespace tavu
