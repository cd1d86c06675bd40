/*
 * Checks the flood fills of 32-bit, 8-bit and 1-bit tile grids against a slow, simple model.
 * Pseudo-random pictures from one helper are filled by the routine under test into one mask and by
 * a breadth-first search into another, and the two masks are compared. Small hand-drawn pictures
 * then pin down corner contacts, refused seeds and a stop asked for by the progress callback.
 */
#include "image/flood_fill.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "image/fill_test_util.h"
#include "image/pixel_value.h"

using namespace tavu;
using testing_util::FirstDifference;
using testing_util::TLcg;

namespace {

// The reference model: a plain breadth-first fill over 4-neighbours of the pixels that join.
template <class TGrid, class TJoins>
std::unique_ptr<CImageTile8> BreadthFirst(const TGrid& g, int32_t sx, int32_t sy, const NRECT* bounds,
                                          TJoins joins) {
    auto result = std::make_unique<CImageTile8>();
    CImageTile8& out = *result;
    out.Resize(int32_t(g.width), int32_t(g.height));
    auto ok = [&](int32_t x, int32_t y) {
        // The grid's limits are tested before anything is read. A pixel already marked is refused,
        // so the mask doubles as the visited set.
        if (!g.IsInside(x, y) || out.GetPixel(x, y)) return false;
        if (bounds && !bounds->Contains(x, y)) return false;
        return joins(g.GetPixel(x, y));
    };
    std::deque<std::pair<int32_t, int32_t>> q;
    if (ok(sx, sy)) {
        // Marked when queued, not when taken out; otherwise a pixel with two filled neighbours
        // could enter the queue twice.
        out.SetPixel(sx, sy, 255);
        q.push_back({sx, sy});
    }
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop_front();
        const int32_t d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& e : d)
            if (ok(x + e[0], y + e[1])) {
                out.SetPixel(x + e[0], y + e[1], 255);
                q.push_back({x + e[0], y + e[1]});
            }
    }
    return result;
}

// Blobs of a few colours with absent tiles between them: a maze of regions, holes and diagonal
// contacts, crossing tile borders.
std::unique_ptr<CImageTile32> Blotches(int32_t w, int32_t h, uint32_t seed, int32_t colours) {
    auto result = std::make_unique<CImageTile32>();
    CImageTile32& g = *result;
    g.Resize(w, h);
    TLcg r(seed);
    const uint32_t palette[4] = {0, 0xff000000, 0xff102030, 0xff112030};  // the last two 1 apart
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Coarse cells keep regions large enough to wind around.
            const bool skip = ((x / 100) + (y / 100)) % 3 == 0;
            // Skipped pixels are never written, not written as 0, which is what can leave tiles
            // absent. At 300 x 260 the cells (0,0), (2,1) and (1,2) are skipped.
            if (skip) continue;
            // The parity of the 7 x 5 blocks shifts the draw by one entry, and % 4 keeps the sum
            // inside the palette.
            g.SetPixel(x, y, palette[(r.Below(colours) + ((x / 7 + y / 5) % 2)) % 4]);
        }
    return result;
}

TEST(FloodFill, MatchesBreadthFirstOnEveryDepthAndThreshold) {
    const auto blotches = Blotches(300, 260, 7, 3);
    const CImageTile32& g = *blotches;
    CImageTile8 g8;
    g8.Resize(300, 260);
    CImageTile1 g1;
    g1.Resize(300, 260);
    for (int32_t y = 0; y < 260; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            // The cast keeps bits 4 to 11: 0xff102030 and 0xff112030 both become 0x03, while black
            // and transparent both become 0. The regions therefore differ from those of the 32-bit
            // picture.
            g8.SetPixel(x, y, uint8_t(g.GetPixel(x, y) >> 4));
            g1.SetPixel(x, y, (g.GetPixel(x, y) >> 24) ? 1 : 0);
        }
    const NRECT bounds(40, 30, 200, 170);
    const int32_t seeds[][2] = {{0, 0}, {150, 130}, {299, 259}, {60, 40}, {210, 33}};
    for (const auto& s : seeds)
        for (int32_t threshold : {1, 2, 16, 255})
            for (const NRECT* b : {static_cast<const NRECT*>(nullptr), &bounds}) {
                // Seeds outside the bounds run only with the null bounds; (0, 0) is one of them.
                if (b && !b->Contains(s[0], s[1])) continue;
                SCOPED_TRACE(testing::Message() << s[0] << "," << s[1] << " t=" << threshold << " bounds=" << !!b);
                CImageTile8 m;
                m.Resize(300, 260);
                const uint32_t c = g.GetPixel(s[0], s[1]);
                ASSERT_TRUE(FloodFill32(g, &m, s[0], s[1], 255, threshold, b, nullptr));
                auto want = BreadthFirst(g, s[0], s[1], b, [&](uint32_t v) {
                    // The comparison is strict, so a threshold of 1 takes distance 0 alone.
                    return int32_t(ColorDistance32(v, c)) < threshold;
                });
                EXPECT_EQ(FirstDifference(m, *want, 300, 260), "");

                CImageTile8 m8;
                m8.Resize(300, 260);
                const uint8_t c8 = g8.GetPixel(s[0], s[1]);
                ASSERT_TRUE(FloodFill8(g8, &m8, s[0], s[1], 255, threshold, b, nullptr));
                EXPECT_EQ(FirstDifference(m8, *BreadthFirst(g8, s[0], s[1], b, [&](uint8_t v) {
                              return int32_t(ColorDistance8(v, c8)) < threshold;
                          }), 300, 260), "");

                // One bit: exactly the seed's bit, whatever the threshold.
                CImageTile8 m1;
                m1.Resize(300, 260);
                const uint8_t c1 = g1.GetPixel(s[0], s[1]);
                ASSERT_TRUE(FloodFill1(g1, &m1, s[0], s[1], 255, threshold, b, nullptr));
                EXPECT_EQ(FirstDifference(m1, *BreadthFirst(g1, s[0], s[1], b, [&](uint8_t v) { return v == c1; }),
                                          300, 260), "");
            }
}

TEST(FloodFill, ExactFillsTakeOnlyTheSeedValue) {
    const auto blotches = Blotches(260, 140, 3, 4);
    const CImageTile32& g = *blotches;
    // Both seeds lie in skipped cells (0 + 0 and 2 + 1 divide by 3), so each fill starts on a
    // pixel never written.
    for (const auto& s : {std::pair{5, 5}, std::pair{200, 100}}) {
        CImageTile8 m;
        m.Resize(260, 140);
        const uint32_t c = g.GetPixel(s.first, s.second);
        ASSERT_TRUE(FloodFillExact32(g, &m, s.first, s.second, 255, nullptr, nullptr));
        EXPECT_EQ(FirstDifference(m, *BreadthFirst(g, s.first, s.second, nullptr, [&](uint32_t v) { return v == c; }),
                                  260, 140), "");
    }
}

TEST(FloodFill, TransparentSeedCrossesAbsentTilesAndStopsAtCorners) {
    CImageTile32 g;
    g.Resize(400, 300);
    // A diagonal wall of single opaque pixels: the two sides touch only at corners.
    for (int32_t i = 0; i < 300; ++i) g.SetPixel(i, i, 0xff000000);
    CImageTile8 m;
    m.Resize(400, 300);
    // A step to a 4-neighbour changes x - y by exactly 1, so a path from x > y to x < y has to
    // meet x == y. The wall holds that diagonal in all 300 rows, leaving no way round its end.
    ASSERT_TRUE(FloodFill32(g, &m, 399, 0, 255, 1, nullptr, nullptr));
    EXPECT_EQ(m.GetPixel(399, 299), 255);
    EXPECT_EQ(m.GetPixel(1, 0), 255);
    EXPECT_EQ(m.GetPixel(0, 1), 0);  // across the wall: corners do not connect
    EXPECT_EQ(m.GetPixel(5, 5), 0);
}

TEST(FloodFill, OutsideSeedAndCancel) {
    CImageTile32 g;
    g.Resize(500, 500);
    CImageTile8 m;
    m.Resize(500, 500);
    EXPECT_FALSE(FloodFill32(g, &m, -1, 0, 255, 1, nullptr, nullptr));
    EXPECT_FALSE(FloodFill32(g, &m, 0, 500, 255, 1, nullptr, nullptr));
    // A refused seed must leave the mask without a single tile.
    EXPECT_FALSE(m.HasTiles());
    // A checkerboard of 1-pixel columns makes many seeds; stopping at the first tick answers false.
    for (int32_t y = 0; y < 500; ++y)
        for (int32_t x = 0; x < 500; x += 2) g.SetPixel(x, y, 0xff000000);
    // Even columns are black over the full height, so the fill from (1, 1) is confined to column
    // 1, rows 1 to 499. An inner row there pushes six seeds, three up and three down, which
    // carries the scan well past the 256 seeds of one tick.
    for (int32_t x = 1; x < 500; x += 4) g.SetPixel(x, 0, 0xff000000);
    for (int32_t x = 3; x < 500; x += 4) g.SetPixel(x, 499, 0xff000000);
    int ticks = 0;
    // A static can be used in the lambda without a capture, so stop can still convert to a plain
    // function pointer.
    static int* counter;
    counter = &ticks;
    auto stop = [](TProgressInfo info) {
        EXPECT_EQ(info.kind, 2);
        ++*counter;
        return false;
    };
    EXPECT_FALSE(FloodFill32(g, &m, 1, 1, 255, 1, nullptr, stop));
    // Exactly one call: the fill must return on the first false and not ask again.
    EXPECT_EQ(ticks, 1);
}

}  // namespace
