// The lookup-table filters: every channel value v of a pixel becomes table[v] (red, green and blue
// through their own tables at 32 bits, alpha never), walked over the tiles as filters/tile_walk.h
// describes. Level correction, posterise, the channel and tone-curve filters and the layer
// homogenisation build their tables and call these.
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

void ApplyLutTiles32(const TFilterTarget& target, CImageTile32* grid, const uint8_t* red, const uint8_t* green,
                     const uint8_t* blue);
// Afterwards every tile of the grid whose pixels are all 0 is released.
void ApplyLutTiles8(const TFilterTarget& target, CImageTile8* grid, const uint8_t* table);
// The rectangle (pixels) in which ApplyLutTiles8 makes the absent tiles of the grid: empty for a
// table that keeps 0 at 0.
NRECT LutTiles8Made(const TFilterTarget& target, const uint8_t* table);

// One whole tile, every pixel.
void ApplyLutTile32(CImage32* tile, const uint8_t* red, const uint8_t* green, const uint8_t* blue);
void ApplyLutTile8(CImage8* tile, const uint8_t* table);
// One tile weighted one for one by the mask tile at the same place.
void ApplyLutTileMasked32(CImage32* tile, const CImage8& mask, const uint8_t* red, const uint8_t* green,
                          const uint8_t* blue);
void ApplyLutTileMasked8(CImage8* tile, const CImage8& mask, const uint8_t* table);
// The pixels of one tile's rectangle of the grid, weighted by the mask at pixel + offset (absent
// and outside mask pixels weigh 0; at 32 bits only pixels with alpha change).
void ApplyLutPixels32(CImageTile32* grid, const NRECT& tileRect, const CImageTile8& mask, int32_t offsetX,
                      int32_t offsetY, const uint8_t* red, const uint8_t* green, const uint8_t* blue);
void ApplyLutPixels8(CImageTile8* grid, const NRECT& tileRect, const CImageTile8& mask, int32_t offsetX,
                     int32_t offsetY, const uint8_t* table);

}  // namespace tavu
