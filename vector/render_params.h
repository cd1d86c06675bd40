// How vector objects are drawn into a target image: the mapping from canvas to target pixels and
// the switches of the renderers that draw them (compositor, previews, thumbnails, the view).
#pragma once

#include <cstdint>

namespace tavu {

struct TRenderParams {
    // target x = (canvas x + moveX) * scaleX + offsetX; y alike.
    double offsetX = 0;
    double offsetY = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    // 0 each object's own anti-alias setting, 1 on for all, 2 off for all.
    uint8_t aaMode = 0;
    // Set by the canvas view: outlines for editing are rebuilt and 3D scenes see it.
    uint8_t viewFlag = 0;
    // Live offset in canvas pixels of objects being dragged, added before scaling.
    double moveX = 0;
    double moveY = 0;
    // Composites and previews leave out the blue page guides of comic pages and 3D scenes.
    bool noGuides = false;
    // The object drawn is the one being edited, with its highlighted part.
    bool activeObject = false;
    int32_t frameMarginX = 0;
    int32_t frameMarginY = 0;
    int32_t activeIndex = -1;
};

}  // namespace tavu
