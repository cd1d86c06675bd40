#include "image/mask_morphology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/fill_test_util.h"

using namespace tavu;
using testing_util::FirstDifference;
using testing_util::TLcg;

namespace {

// The reference model: the largest or smallest value over the square window, by brute force over
// each row's window and then each column's (the square's extreme is the extreme of its rows'),
// pixels outside the image counting as 0.
void BruteForce(const CImageTile8& in, int32_t r, bool grow, CImageTile8& out) {
    const int32_t W = int32_t(in.width), H = int32_t(in.height);
    std::vector<int32_t> rows(size_t(W) * H);
    auto value = [&](int32_t x, int32_t y) { return in.IsInside(x, y) ? int32_t(in.GetPixel(x, y)) : 0; };
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            int32_t m = value(x, y);
            for (int32_t d = -r; d <= r; ++d) m = grow ? std::max(m, value(x + d, y)) : std::min(m, value(x + d, y));
            rows[size_t(y) * W + x] = m;
        }
    out.Resize(W, H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            int32_t m = rows[size_t(y) * W + x];
            for (int32_t d = -r; d <= r; ++d) {
                const int32_t v = y + d >= 0 && y + d < H ? rows[size_t(y + d) * W + x] : 0;
                m = grow ? std::max(m, v) : std::min(m, v);
            }
            out.SetPixel(x, y, uint8_t(m));
        }
}

// Solid blocks, soft values, single pixels and a full tile, spread over several tiles.
void Mixed(int32_t w, int32_t h, CImageTile8& g) {
    g.Resize(w, h);
    TLcg r(11);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 128; x < 256 && x < w; ++x) g.SetPixel(x, y, 255);
    for (int32_t y = 150; y < 230 && y < h; ++y)
        for (int32_t x = 20; x < 120; ++x) g.SetPixel(x, y, uint8_t(r.Below(4) ? 255 : 128));
    for (int32_t i = 0; i < 60; ++i) g.SetPixel(int32_t(r.Below(w)), int32_t(r.Below(h)), uint8_t(1 + r.Below(255)));
    for (int32_t y = 0; y < h; ++y) g.SetPixel(w - 1, y, 200);  // along the right border
}

TEST(MaskMorphology, MatchesBruteForceMaximumAndMinimum) {
    const int32_t W = 300, H = 270;
    for (int32_t r : {1, 3, 7, 40, 130}) {
        for (bool grow : {true, false}) {
            SCOPED_TRACE(testing::Message() << "r=" << r << (grow ? " dilate" : " erode"));
            CImageTile8 m, want;
            Mixed(W, H, m);
            BruteForce(m, r, grow, want);
            ASSERT_TRUE(grow ? DilateMask(&m, r, nullptr) : ErodeMask(&m, r, nullptr));
            EXPECT_EQ(FirstDifference(m, want, W, H), "");
        }
    }
}

TEST(MaskMorphology, WorkedExamples) {
    CImageTile8 m;
    m.Resize(200, 200);
    m.SetPixel(50, 60, 255);
    ASSERT_TRUE(DilateMask(&m, 3, nullptr));
    EXPECT_EQ(m.GetPixelBounds(), NRECT(47, 57, 7, 7));
    // The 7 x 7 square shrinks back to its centre with r = 3 and vanishes with r = 4.
    CImageTile8 e;
    e.Copy(m);
    ASSERT_TRUE(ErodeMask(&e, 3, nullptr));
    EXPECT_EQ(e.GetPixelBounds(), NRECT(50, 60, 1, 1));
    ASSERT_TRUE(ErodeMask(&m, 4, nullptr));
    EXPECT_FALSE(m.HasTiles());

    // A whole-image mask loses its r outer rows and columns.
    CImageTile8 all;
    all.Resize(300, 200);
    all.Fill(255);
    ASSERT_TRUE(ErodeMask(&all, 5, nullptr));
    EXPECT_EQ(all.GetPixelBounds(), NRECT(5, 5, 290, 190));

    // Values past the image's edge (an edge tile filled whole) do not grow into it.
    CImageTile8 edge;
    edge.Resize(200, 200);
    CImage8* tile = edge.GetOrCreateTile(1, 0);
    tile->Fill(0);
    for (int32_t y = 0; y < 128; ++y) tile->pixels[tile->RowOffset(y) + 100] = 255;  // column 228
    ASSERT_TRUE(DilateMask(&edge, 40, nullptr));
    EXPECT_FALSE(edge.HasTiles());
}

TEST(MaskMorphology, EmptyStaysEmptyAndCancelLeavesTheMask) {
    CImageTile8 m;
    m.Resize(500, 400);
    ASSERT_TRUE(DilateMask(&m, 10, nullptr));
    ASSERT_TRUE(ErodeMask(&m, 10, nullptr));
    EXPECT_FALSE(m.HasTiles());

    Mixed(500, 400, m);
    CImageTile8 before;
    before.Copy(m);
    SetProgressLastTimeForTesting(0);
    SetProgressClockForTesting([] { return uint32_t(100000); });
    for (int32_t calls : {1, 3}) {
        static int32_t left;
        left = calls;
        auto stopAfter = [](TProgressInfo) { return --left > 0; };
        SetProgressLastTimeForTesting(0);
        // Every report passes the pacing: the clock jumps ahead on each call.
        SetProgressClockForTesting([] {
            static uint32_t now = 100000;
            return now += 1000;
        });
        EXPECT_FALSE(DilateMask(&m, 5, stopAfter));
        EXPECT_EQ(FirstDifference(m, before, 500, 400), "");
        EXPECT_FALSE(ErodeMask(&m, 5, stopAfter));
        EXPECT_EQ(FirstDifference(m, before, 500, 400), "");
    }
    SetProgressClockForTesting(nullptr);
}

TEST(MaskMorphology, TileNeighbourhoods) {
    CImageTile8 g;
    g.Resize(5 * 128, 4 * 128);
    EXPECT_EQ(TileReachOfRadius(127), 1);
    EXPECT_EQ(TileReachOfRadius(128), 2);
    EXPECT_EQ(TileReachOfRadius(300), 3);
    g.GetOrCreateTile(0, 0)->Fill(255);
    g.GetOrCreateTile(2, 2)->Fill(255);
    EXPECT_EQ(CountTilesAround(g, 1, 1, 1), 2);
    EXPECT_EQ(CountTilesAround(g, 4, 3, 1), 0);
    for (int32_t p = 0; p < 3; ++p)
        for (int32_t q = 1; q < 4; ++q) g.GetOrCreateTile(q, p)->Fill(255);
    EXPECT_TRUE(AreTilesAroundFilled(g, 2, 1, 1, 255));
    EXPECT_FALSE(AreTilesAroundFilled(g, 2, 2, 1, 255));  // the row below has no tiles
    EXPECT_FALSE(AreTilesAroundFilled(g, 0, 0, 1, 255));  // reaches outside the grid
}

}  // namespace
