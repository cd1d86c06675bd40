// The small picture of a two-colour gradient that the tool options window shows for the gradient
// tool.
#pragma once

#include <cstdint>

namespace tavu {

class CImage32;

struct TGradientSample {
    // 0 linear, 1 circular, 2 circular 2.
    uint8_t type = 0;
    // 0 clamp, 1 repeat, 2 mirror.
    uint8_t wrap = 0;
    // 0 first to second colour, 1 first colour only (fading out).
    uint8_t fill = 0;
    uint32_t first = 0xFF000000;
    uint32_t second = 0xFFFFFFFF;
};

// White for fill 0, or a white and 0xFFC0C0C0 checkerboard for fill 1, then the gradient from (5, 5)
// to (width - d, height - d), d = 5 for clamp and 15 for repeat and mirror.
void DrawGradientSample(CImage32* image, const TGradientSample& gradient);

}  // namespace tavu
