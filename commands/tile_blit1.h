// A whole 8-bit grid placed at (dx, dy) of a 1-bit grid: each covered bit takes the mode's effect of
// the value over it (0 copy: set from 128, else clear; 2 set from 128; 7 clear from 128; 11 clear
// below 128). False when the source does not meet the target.
#pragma once

#include "image/blt_info.h"
#include "image/image_tile.h"
#include "image/tile_blit.h"

namespace tavu {

inline bool BltTile8ToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, CImageTile8* src) {
    return BltTiles8ToTiles1(info, dst, dx, dy, src, 0, 0, int32_t(src->width), int32_t(src->height));
}

}  // namespace tavu
