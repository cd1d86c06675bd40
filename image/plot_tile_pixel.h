// Per-pixel writers on tile grids: the plotting primitive of the brushes and scan converters when
// they paint straight into a layer. Each tests the image bounds, finds the tile with shifts and
// masks and applies the plain image's writer to the pixel inside it.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/plot_pixel.h"

namespace tavu {

// PlotPixelNormal8; a value of 0 creates no tile.
inline void PlotTilePixelNormal8(CImageTile8* grid, int32_t x, int32_t y, uint8_t value, uint8_t opacity) {
    if (!grid->IsInside(x, y)) return;
    CImage8* tile = grid->GetTile(x >> 7, y >> 7);
    if (!tile) {
        if (value == 0) return;
        tile = grid->GetOrCreateTileFast(x >> 7, y >> 7);
        if (!tile) return;
    }
    PlotPixelNormal8(tile, x & 127, y & 127, value, opacity);
}

// PlotPixelOnTransparent32; a colour of 0 creates no tile.
inline void PlotTilePixelOnTransparent32(CImageTile32* grid, int32_t x, int32_t y, uint32_t colour,
                                         uint8_t opacity) {
    if (!grid->IsInside(x, y)) return;
    CImage32* tile = grid->GetTile(x >> 7, y >> 7);
    if (!tile) {
        if (colour == 0) return;
        tile = grid->GetOrCreateTileFast(x >> 7, y >> 7);
        if (!tile) return;
    }
    PlotPixelOnTransparent32(tile, x & 127, y & 127, colour, opacity);
}

// PlotPixelNormal32 (the destination alpha kept); a colour of 0 creates no tile.
inline void PlotTilePixelNormal32(CImageTile32* grid, int32_t x, int32_t y, uint32_t colour, uint8_t opacity) {
    if (!grid->IsInside(x, y)) return;
    CImage32* tile = grid->GetTile(x >> 7, y >> 7);
    if (!tile) {
        if (colour == 0) return;
        tile = grid->GetOrCreateTileFast(x >> 7, y >> 7);
        if (!tile) return;
    }
    PlotPixelNormal32(tile, x & 127, y & 127, colour, opacity);
}

// PlotPixelAlpha32 into a present tile only: this writer never creates a tile.
inline void PlotTilePixelAlpha32(CImageTile32* grid, int32_t x, int32_t y, uint32_t colour, uint8_t opacity) {
    if (!grid->IsInside(x, y)) return;
    if (CImage32* tile = grid->GetTile(x >> 7, y >> 7))
        PlotPixelAlpha32(tile, x & 127, y & 127, colour, opacity);
}

}  // namespace tavu
