// The marching-ants outline of a selection: every unit edge between a selected pixel (mask value
// not 0, partly selected pixels included) and an unselected one, as a list of runs that the canvas
// view transforms and dashes. The view fills in the drawing parameters before each drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/image_tile.h"

namespace platform {
class TDeviceContext;
}

namespace tavu {

// One unit edge in pixel-corner coordinates.
struct TAntsData {
    int32_t x = 0;
    int32_t y = 0;
    // 1: the left side of pixel (x, y), from (x, y) to (x, y + 1); 0: its top side, from (x, y) to
    // (x + 1, y). x = mask width or y = mask height is the right or bottom border of the canvas.
    uint8_t vertical = 0;

    bool operator==(const TAntsData& o) const { return x == o.x && y == o.y && vertical == o.vertical; }
};

// TTile is the tile grid of the mask.
template <class TTile>
class CAnts {
public:
    std::vector<TAntsData> runs;
    // The part of the window in which runs are drawn.
    int32_t clipX = 0;
    int32_t clipY = 0;
    int32_t clipWidth = 99999;
    int32_t clipHeight = 99999;
    // The size of the mask the runs were built from.
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    // Window offset added to every transformed run.
    int32_t originX = 0;
    int32_t originY = 0;
    // Minus the view's rotation, in radians.
    double angle = 0.0;
    double zoom = 1.0;
    bool mirrored = false;

    // Replaces the runs by the outline of the mask and records its size. Runs come tile row by
    // tile row and, per tile, the inner pixels, the left column and the top row; then the canvas
    // border. Runs on the top and left border of the canvas stand twice in the list (once from
    // the tiles, once from the border pass); those on the right and bottom border come from the
    // border pass alone. Values a tile holds beyond the canvas are not looked at.
    void Build(const TTile& mask);
    // Replaces the runs by the outline of the rectangle and records the mask's size: the top and
    // bottom edge of every column, then the left and right edge of every row. An empty rectangle
    // gives no runs.
    void BuildRect(const TTile& mask, int32_t x, int32_t y, int32_t w, int32_t h);

    // Paints the edges dashed (4 pixels of each colour, moving with the phase) onto a window's
    // device context or into a picture, (x, y) being the position of the canvas origin there.
    // Colours are 0x00BBGGRR values for the window, 0xAARRGGBB words for the picture. Both answer
    // the number of edges processed (ants_draw.cpp).
    int32_t DrawToWindow(platform::TDeviceContext* dc, uint8_t phase, uint32_t white, uint32_t black, int32_t x,
                         int32_t y);
    int32_t DrawToImage(CImage32* image, uint8_t phase, uint32_t white, uint32_t black, int32_t x, int32_t y);
    // Empties the run list and gives its storage back.
    void Free();
};

using CMangaAnts = CAnts<CImageTile8>;

extern template class CAnts<CImageTile8>;

}  // namespace tavu
