/*
 * Mixes up to six colours into a pixel according to its lightness; BalanceTiles32 hands TBalanceOp
 * to WalkTiles32, and the op runs BalancePixel on a copy of the pixel.
 */
#include "filters/color_balance.h"

#include <algorithm>
#include <cstdlib>

#include "filters/tile_walk.h"
#include "image/blend_pixel.h"

namespace tavu {

namespace {

struct TBalanceOp : TPixelOp32Base {
    static constexpr bool kOpaqueOnly = true;
    TBalanceParams params;
    uint32_t Apply(uint32_t c) const {
        BalancePixel(c, params);
        return c;
    }
};

}  // namespace

void BalancePixel(uint32_t& pixel, const TBalanceParams& p) {
    const int32_t r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
    const int32_t l = (std::max({r, g, b}) + std::min({r, g, b})) >> 1;
    if (l <= 1 || l >= 254) return;
    // 128 at middle lightness, down to 2 at L = 2. Taken once from the incoming pixel, so earlier
    // mixes do not change the strength of later ones.
    const int32_t w = 128 - std::abs(l - 128);
    const std::pair<int32_t, uint32_t> mixes[6] = {
        {p.red, 0xFFFF0000u},  {p.yellow, 0xFFFFFF00u}, {p.green, 0xFF00FF00u},
        {p.cyan, 0xFF00FFFFu}, {p.blue, 0xFF0000FFu},   {p.magenta, 0xFFFF00FFu},
    };
    for (const auto& [amount, colour] : mixes) {
        if (amount <= 0) continue;
        // An amount of 255 at w = 128 gives 32640 >> 9 = 63, so no colour goes in at more than
        // about a quarter of full opacity.
        const uint8_t s = uint8_t((w * std::min(amount, 255)) >> 9);
        if (p.mixType == 1) BlendPixelAdd(pixel, colour, s);
        else if (p.mixType == 2) BlendPixelSubtract(pixel, colour, s);
        else BlendPixelNormal(pixel, colour, s);
    }
}

void BalanceTiles32(const TFilterTarget& target, CImageTile32* grid, TBalanceParams params) {
    TBalanceOp op;
    op.params = params;
    WalkTiles32(target, grid, op);
}

}  // namespace tavu
