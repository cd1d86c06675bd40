// What the one layer pass of the view (CMangaView::AddLayerSteps) needs to know of the picture it
// composes: its size, where canvas points land in it, the mip level the layers are read from and
// what is drawn. The bitmap-priority composition places the document at the scale of the level
// about a canvas origin; the vector-priority redraw places it by the view transform at the exact
// zoom, scaling the level by what remains.
#pragma once

#include <cstdint>

#include "view/view_info.h"

namespace tavu {

struct TCanvasMap {
    // Vector-priority: the view transform at the truncated offset (vx, vy).
    const CMangaViewInfo* info = nullptr;
    int32_t vx = 0;
    int32_t vy = 0;
    // Bitmap-priority: the level scale, with canvas pixel (originX, originY) at the top-left.
    double scale = 1.0;
    int32_t originX = 0;
    int32_t originY = 0;

    void Map(double cx, double cy, double* x, double* y) const {
        if (info) {
            info->CanvasToBufferAt(vx, vy, cx, cy, x, y);
        } else {
            *x = scale * (cx - originX);
            *y = scale * (cy - originY);
        }
    }
};

struct TLayerPass {
    int32_t width = 0;
    int32_t height = 0;
    TCanvasMap map;
    // The mip level read, and the scale still to apply to it (1: drawn as it is).
    int32_t level = 0;
    double residual = 1.0;
    // Where the vector layers' caches lie in the picture, and whether they are drawn.
    int32_t vectorX = 0;
    int32_t vectorY = 0;
    bool drawVectors = true;
    // The floating pixels of a move or free transform.
    bool showFloating = true;
    // Every layer but the active one at a twelfth of its opacity, the active raster layer shown
    // even when hidden (the caller clears and restores the clipping and masking flags).
    bool emphasis = false;
};

}  // namespace tavu
