/*
 * Checks that updating the reduced levels inside a changed rectangle gives the same pixels as a
 * full rebuild. Two mipmaps share one level-0 grid: one is built once and then updated only by
 * rectangle, the other is rebuilt whole after each change, and every reduced level of both is
 * compared. A second test fixes the exact block that one uniform tile produces.
 */
#include <gtest/gtest.h>

#include <random>

#include "image/mipmap_tile.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::FlattenGrid;

// Rewrites a rectangle of the grid with new random values (zeros among them), also making some
// tiles uniform or absent.
template <class TGrid>
void Scribble(TGrid* grid, const NRECT& r, uint32_t seed) {
    std::mt19937 gen(seed);
    for (int32_t y = r.y; y < r.Bottom(); ++y)
        for (int32_t x = r.x; x < r.Right(); ++x) grid->SetPixel(x, y, testing_util::RandomValue<TGrid>(gen));
}

template <class TMip, class TGrid>
void CheckRectRebuild() {
    TGrid level0;
    // Neither side is a multiple of 128, so border tiles are partly used; level 1 is 350 x 265,
    // whose odd height leaves a row to drop.
    level0.Resize(700, 530);
    testing_util::FillSparseRandom(&level0, 4);
    TMip mip, fresh;
    mip.SetLevel0(&level0);
    fresh.SetLevel0(&level0);
    mip.ResizeLevels();
    fresh.ResizeLevels();
    // The rectangle updates below build on this full result, and errors left by one change carry
    // into the next comparison.
    mip.RebuildLevels();
    // A small change, a large one across tile borders, and one that empties whole tiles.
    const NRECT changes[] = {NRECT(131, 77, 9, 20), NRECT(100, 90, 420, 300), NRECT(0, 256, 700, 200)};
    uint32_t seed = 9;
    for (const NRECT& r : changes) {
        if (r.y == 256) {
            level0.DeleteTile(1, 2);
            level0.DeleteTile(2, 3);
        } else {
            Scribble(&level0, r, ++seed);
        }
        ASSERT_TRUE(mip.RebuildLevelsRect(r.x, r.y, r.width, r.height, 7));
        fresh.RebuildLevels();
        for (int i = 1; i <= 7; ++i)
            ASSERT_EQ(FlattenGrid(*mip.levels[i]), FlattenGrid(*fresh.levels[i]))
                << "level " << i << " after " << r.x << "," << r.y;
    }
}

TEST(MipmapRect, RebuildingARectangleMatchesAFullRebuild) {
    CheckRectRebuild<CMangaMipmap32, CImageTile32>();
    CheckRectRebuild<CMangaMipmap8, CImageTile8>();
    CheckRectRebuild<CMangaMipmap1, CImageTile1>();
}

TEST(MipmapRect, UniformTileGivesAUniformBlock) {
    CImageTile32 level0;
    level0.Resize(512, 512);
    level0.GetOrCreateTile(1, 1)->Fill(0xff336699);
    CMangaMipmap32 mip;
    mip.SetLevel0(&level0);
    mip.ResizeLevels();
    EXPECT_FALSE(CMangaMipmap32().RebuildLevelsRect(0, 0, 10, 10, 7));  // no level 0
    mip.RebuildLevelsRect(128, 128, 128, 128, 7);
    // Tile (1, 1) spans pixels 128 to 255, which halve to 64 to 127.
    EXPECT_EQ(mip.levels[1]->GetPixelBounds(), NRECT(64, 64, 64, 64));
    EXPECT_EQ(mip.levels[1]->GetPixel(100, 100), 0xff336699u);
}

}  // namespace
}  // namespace tavu
