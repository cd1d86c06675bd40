#include "filters/filter_work.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "filters/color_reduction.h"
#include "filters/gaussian_blur_tiles32.h"
#include "filters/gaussian_blur_tiles8.h"
#include "filters/gaussian_blur_work.h"
#include "filters/mosaic.h"
#include "filters/motion_blur.h"
#include "filters/radial_blur.h"
#include "image/tile_memory.h"
#include "platform/test_memory_limit.h"

namespace tavu {
namespace {

// Noise in every tile but those of a checkerboard of 3 x 3 tile squares, which the blurs fill.
template <class Grid>
void Paint(Grid* grid) {
    std::mt19937 gen(11);
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c) {
            if ((r / 3 + c / 3) % 2) continue;
            auto* tile = grid->GetOrCreateTile(c, r);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) tile->SetPixel(x, y, typename Grid::Value(gen() | 0xFF000000u));
        }
}

struct TWorkCase {
    const char* name;
    int bits;
    bool masked;
    // The kernel makes the absent tiles of the grid it works on.
    bool fills;
    // The kernel on the grid, and what it is weighed to hold beside it.
    std::function<void(const TFilterTarget&, CImageTile32*, CImageTile8*)> run;
    std::function<int64_t(const TFilterTarget&, const TFilterGrid&)> work;
};

// What each kernel holds at its most, beyond the grid it works on and the tiles it makes there, is
// no more than its weighing says, and not far less.
TEST(FilterWork, TheKernelsHoldWhatTheyAreWeighedAt) {
    const TWorkCase cases[] = {
        {"gauss 32", 32, false, true,
         [](const TFilterTarget& t, CImageTile32* g, CImageTile8*) { GaussianBlurTiles32(t, *g, g, 12); },
         [](const TFilterTarget& t, const TFilterGrid& g) { return GaussianBlurWorkBytes(t, g, 12, true); }},
        {"gauss 8 in a selection", 8, true, true,
         [](const TFilterTarget& t, CImageTile32*, CImageTile8* g) { GaussianBlurTiles8(t, *g, g, 20); },
         [](const TFilterTarget& t, const TFilterGrid& g) { return GaussianBlurWorkBytes(t, g, 20, true); }},
        {"gauss 32 into a grid", 32, false, false,
         [](const TFilterTarget& t, CImageTile32* g, CImageTile8*) {
             CImageTile32 into;
             into.Resize(int32_t(g->width), int32_t(g->height));
             GaussianBlurTiles32(t, *g, &into, 30);
             g->Swap(into);
         },
         [](const TFilterTarget& t, const TFilterGrid& g) {
             return GaussianBlurWorkBytes(t, g, 30, false) + FilterGridBytes(g, FilterRectSlots(g, t.rect));
         }},
        {"motion 32", 32, false, true,
         [](const TFilterTarget& t, CImageTile32* g, CImageTile8*) { MotionBlurTiles32(t, g, 100, 0.5); },
         [](const TFilterTarget& t, const TFilterGrid& g) { return MotionBlurWorkBytes(t, g, 100, 0.5, true); }},
        {"radial 8", 8, false, true,
         [](const TFilterTarget& t, CImageTile32*, CImageTile8* g) { RadialBlurTiles8(t, g, 200, 300, 200); },
         [](const TFilterTarget& t, const TFilterGrid& g) { return RadialBlurWorkBytes(t, g, 200, 300, 200, true); }},
        {"mosaic 32 of single pixels", 32, false, true,
         [](const TFilterTarget& t, CImageTile32* g, CImageTile8*) { MosaicTiles32(t, *g, g, 1, 1, 0); },
         [](const TFilterTarget& t, const TFilterGrid& g) { return MosaicWorkBytes(t, g, 1, 1, 0); }},
        {"colour reduction", 32, false, false,
         [](const TFilterTarget&, CImageTile32* g, CImageTile8*) { ReduceColorsTiles32(g, 16, nullptr); },
         [](const TFilterTarget&, const TFilterGrid& g) { return ReduceColorsWorkBytes(g); }},
    };
    for (const TWorkCase& c : cases) {
        CImageTile32 grid32;
        CImageTile8 grid8, mask;
        TFilterTarget target;
        target.rect = NRECT(0, 0, 2000, 1500);
        if (c.masked) {
            mask.Resize(2000, 1500);
            for (int32_t y = 100; y < 1400; ++y)
                for (int32_t x = 200; x < 1900; ++x) mask.SetPixel(x, y, uint8_t(x ^ y) | 1);
            target.mask = &mask;
        }
        TFilterGrid grid;
        if (c.bits == 32) {
            grid32.Resize(2000, 1500);
            Paint(&grid32);
            grid = TFilterGrid::Of(grid32);
        } else {
            grid8.Resize(2000, 1500);
            Paint(&grid8);
            grid = TFilterGrid::Of(grid8);
        }
        const int64_t absent = c.fills ? FilterRectSlots(grid, target.rect) - grid.tiles : 0;
        // The tiles a blur makes come from large blocks: the last one it starts is held whole.
        const int64_t weighed =
            c.work(target, grid) + FilterTileBytes(grid, absent) + int64_t(kLargeTileBlockBytes);
        const int64_t before = platform::test::AllocatedBytes();
        platform::test::ResetPeakAllocated();
        c.run(target, &grid32, &grid8);
        const int64_t held = platform::test::PeakAllocatedBytes() - before;
        EXPECT_LE(held, weighed) << c.name;
        EXPECT_LE(weighed, 2 * held + (int64_t(4) << 20)) << c.name;
    }
}

}  // namespace
}  // namespace tavu
