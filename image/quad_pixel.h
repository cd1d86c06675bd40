// The per-pixel writers of the quad fills, one per source depth and target: each takes the
// sampled source value at a destination pixel and the fill's colour and opacity. A quad never
// clears pixels: one-bit sources write only where the bit is set into one-bit grids.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/plot_pixel.h"
#include "image/plot_tile_pixel.h"

namespace tavu {

struct TQuadPixelParam {
    uint32_t color = 0;
    uint8_t opacity = 255;
    // Read by the quad fills themselves to choose bilinear sampling.
    bool bilinear = false;
};

inline void PlotQuadPixel32(CImage32* target, int32_t x, int32_t y, uint32_t colour,
                            const TQuadPixelParam& p) {
    PlotPixelOnTransparent32(target, x, y, colour, p.opacity);
}

// An 8-bit source is the alpha of the fill colour.
inline void PlotQuadAlpha8To32(CImage32* target, int32_t x, int32_t y, uint8_t value,
                               const TQuadPixelParam& p) {
    PlotPixelOnTransparent32(target, x, y, uint32_t(value) << 24 | (p.color & 0x00FFFFFFu), p.opacity);
}

// A 1-bit source: the fill colour opaque where the bit is set, transparent where it is clear.
inline void PlotQuadBit1To32(CImage32* target, int32_t x, int32_t y, uint8_t value,
                             const TQuadPixelParam& p) {
    PlotPixelOnTransparent32(target, x, y, (value & 1 ? 0xFF000000u : 0u) | (p.color & 0x00FFFFFFu),
                             p.opacity);
}

inline void PlotQuadPixelTiles32(CImageTile32* target, int32_t x, int32_t y, uint32_t colour,
                                 const TQuadPixelParam& p) {
    PlotTilePixelOnTransparent32(target, x, y, colour, p.opacity);
}

// The sampled value is the coverage: full value 255 blended at it.
inline void PlotQuadValueTiles8(CImageTile8* target, int32_t x, int32_t y, uint8_t value,
                                const TQuadPixelParam&) {
    target->BlendPixel(x, y, 255, value);
}

inline void PlotQuadBitTiles1(CImageTile1* target, int32_t x, int32_t y, uint8_t value,
                              const TQuadPixelParam&) {
    if (value & 1) target->SetPixel(x, y, 1);
}

}  // namespace tavu
