// The drawing parameters of one rendering call: the base width and the colours of the drawing,
// and how its dabs are drawn. The input controller, the straight-brush command and the brush
// preview fill one and hand it to CMangaBrush::DrawSegment.
#pragma once

#include <cstdint>

namespace tavu {

struct TBrushDrawInfo {
    // Base diameter in pixels at full pressure.
    double width = 1.0;
    // Paint colour 0xAARRGGBB.
    uint32_t color = 0xFF000000u;
    // Second colour: the inner colour of the edge brush.
    uint32_t color2 = 0xFFFFFFFFu;
    // The first dab of a stroke marks a margin of the maximum radius + 32 as changed.
    uint8_t wideFirstDab = 0;
    // Anti-aliased dab edges; off, radii are at least 0.5.
    uint8_t antiAlias = 1;
    // Dabs dithered against the noise image instead of blended.
    uint8_t dither = 0;

    TBrushDrawInfo() {}
};

}  // namespace tavu
