// The area record handed to every filter and image operation: what to process, how to report, and
// which selection weights the effect.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

struct TFilterTarget {
    // Null when the operation reports nothing (previews).
    TProgressCallback progress = nullptr;
    // The rectangle to process, in pixels of the processed image.
    NRECT rect;
    // The selection mask weighting the effect per pixel; null processes the whole rectangle.
    CImageTile8* mask = nullptr;
    // The active layer's offset, in pixels of the processed image (scaled down to the preview's
    // reduction level during previews).
    int32_t offsetX = 0;
    int32_t offsetY = 0;

    TFilterTarget() {}
};

}  // namespace tavu
