// Round dabs stamped into tile grids of 32, 8 and 1 bits: the buffers and layers that brushes
// paint into. They follow the coverage model of the plain-picture dab (image/round_dab.h) and add
// an optional selection mask (an 8-bit grid whose pixel (px + ofsX, py + ofsY) weights target pixel
// (px, py)), textures that colour the dab pixel by pixel, and for 8-bit grids a maximum mode and a
// level-as-alpha blend. Each dab row is read once into the grid's row buffer, changed there and
// written back once.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/round_dab.h"

namespace tavu {

// Each answers false, drawing nothing, when r is not in (0, 500] or the dab's box misses the grid.
bool StampRoundDab32(CImageTile32* target, CImageTile8* mask, int32_t ofsX, int32_t ofsY, double x, double y,
                     double r, const TDabParam* param);
bool StampRoundDab8(CImageTile8* target, CImageTile8* mask, int32_t ofsX, int32_t ofsY, double x, double y,
                    double r, const TDabParam8* param);
// Pixels covered at least half take the value's bit; the opacity only counts against the dither
// and as the zero test of the soft falloff.
bool StampRoundDab1(CImageTile1* target, CImageTile8* mask, int32_t ofsX, int32_t ofsY, double x, double y,
                    double r, const TDabParam8* param);
// Large hard dabs into 1-bit grids: the disc filled span by span (one square root per row), no
// anti-aliasing, softness, dither or texture; only the value is read.
bool StampRoundDab1Fast(CImageTile1* target, CImageTile8* mask, int32_t ofsX, int32_t ofsY, double x, double y,
                        double r, const TDabParam8* param);

}  // namespace tavu
