// Colour balance: the mid-tones of a 32-bit layer pushed toward red, yellow, green, cyan, blue or
// magenta by mixing that colour in, strongest at middle lightness and not at all at black or white.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

struct TBalanceParams {
    int32_t red = 0;
    int32_t yellow = 0;
    int32_t green = 0;
    int32_t cyan = 0;
    int32_t blue = 0;
    int32_t magenta = 0;
    // 0 normal, 1 add, 2 subtract.
    int32_t mixType = 0;
};

// Lightness L = (max + min) >> 1; nothing when L <= 1 or L >= 254; else each colour with an amount
// p > 0, in the order above, mixed in at the opacity (w x p) >> 9 with w = 128 - |L - 128|.
void BalancePixel(uint32_t& pixel, const TBalanceParams& params);
// Only pixels with alpha change.
void BalanceTiles32(const TFilterTarget& target, CImageTile32* grid, TBalanceParams params);

}  // namespace tavu
