// One fill of a fill list: a two-point gradient or a repeating texture drawn over the colours
// beneath it. The gradient and texture records, and the images a texture owns (released with
// the fill), come with the fill list's drawing.
#pragma once

#include <cstdint>

namespace tavu {

class CFillerInfo {
public:
    // 0 none (just constructed), 1 gradient, 2 texture.
    uint8_t kind = 0;
    // An invisible fill is skipped when the list is drawn.
    bool visible = true;
};

}  // namespace tavu
