/*
 * Greys a layer by giving WalkTiles32 a per-pixel operation whose grey formula is a template
 * argument, so both formulas share one masking rule.
 */
#include "filters/mono_tiles32.h"

#include "filters/tile_walk.h"
#include "image/pixel_value.h"

namespace tavu {

namespace {

template <uint32_t (*Grey)(uint32_t)>
struct TMonoOp {
    static constexpr bool kOpaqueOnly = true;
    uint32_t Apply(uint32_t c) const {
        const uint32_t g = Grey(c);
        return g << 16 | g << 8 | g;
    }
    // fresh holds the same grey in three channels, so its low byte serves for all. With m = 128,
    // old 100 and grey 200 give (12700 + 25600) / 255 = 150.
    static uint32_t Mix(uint32_t old, uint32_t fresh, uint32_t m) {
        const uint32_t g = fresh & 255;
        uint32_t out = old & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            out |= (((255 - m) * ((old >> shift) & 255) + g * m) / 255) << shift;
        return out;
    }
};

uint32_t Luma(uint32_t c) { return PixelLuminance(c); }
uint32_t Mean(uint32_t c) { return PixelAverage(c); }

}  // namespace

void MonoLumaTiles32(const TFilterTarget& target, CImageTile32* grid) { WalkTiles32(target, grid, TMonoOp<Luma>()); }

void MonoAverageTiles32(const TFilterTarget& target, CImageTile32* grid) {
    WalkTiles32(target, grid, TMonoOp<Mean>());
}

}  // namespace tavu
