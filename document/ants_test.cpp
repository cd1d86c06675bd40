#include "document/ants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace tavu {
namespace {

using Edge = std::tuple<int32_t, int32_t, int>;

std::vector<Edge> EdgesOf(const CMangaAnts& ants) {
    std::vector<Edge> out;
    for (const TAntsData& r : ants.runs) out.emplace_back(r.x, r.y, r.vertical);
    return out;
}

// The outline stated plainly: an edge between two pixels (outside the canvas reads as 0) is a run
// when one is selected and the other not. The tile scan also gives the top and left border of the
// canvas, so those runs are expected twice.
std::map<Edge, int> PlainOutline(const CImageTile8& mask) {
    const int32_t W = int32_t(mask.width), H = int32_t(mask.height);
    auto sel = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < W && y < H && mask.GetPixel(x, y) != 0;
    };
    std::map<Edge, int> out;
    for (int32_t y = 0; y <= H; ++y)
        for (int32_t x = 0; x <= W; ++x) {
            if (y < H && sel(x - 1, y) != sel(x, y)) out[{x, y, 1}] += x == 0 ? 2 : 1;
            if (x < W && sel(x, y - 1) != sel(x, y)) out[{x, y, 0}] += y == 0 ? 2 : 1;
        }
    return out;
}

std::map<Edge, int> Counted(const CMangaAnts& ants) {
    std::map<Edge, int> out;
    for (const Edge& r : EdgesOf(ants)) ++out[r];
    return out;
}

void FillTile(CImageTile8* mask, int32_t column, int32_t row, uint8_t value) {
    CImage8* tile = mask->GetOrCreateTile(column, row);
    ASSERT_NE(tile, nullptr);
    std::memset(tile->pixels, value, CImageTile8::kTileBytes);
}

TEST(Ants, WorkedExamples) {
    CImageTile8 mask;
    mask.Resize(300, 200);
    CMangaAnts ants;
    ants.runs.push_back({1, 2, 1});
    ants.Build(mask);
    EXPECT_TRUE(ants.runs.empty());
    EXPECT_EQ(ants.maskWidth, 300);
    EXPECT_EQ(ants.maskHeight, 200);

    mask.SetPixel(5, 5, 1);  // partly selected counts as selected
    ants.Build(mask);
    EXPECT_EQ(EdgesOf(ants), (std::vector<Edge>{{5, 5, 1}, {5, 5, 0}, {6, 5, 1}, {5, 6, 0}}));

    mask.SetPixel(5, 5, 0);
    mask.SetPixel(0, 0, 255);
    ants.Build(mask);
    EXPECT_EQ(EdgesOf(ants),
              (std::vector<Edge>{{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {0, 0, 0}, {0, 0, 1}}));

    CImageTile8 page;
    page.Resize(512, 512);
    FillTile(&page, 0, 0, 255);
    ants.Build(page);
    EXPECT_EQ(ants.runs.size(), 768u);
    EXPECT_EQ(Counted(ants), PlainOutline(page));
}

TEST(Ants, RightEdgeOnATileBorderComesFromTheNextTileColumn) {
    CImageTile8 mask;
    mask.Resize(400, 300);
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 100; x < 128; ++x) mask.SetPixel(x, y, 255);
    ASSERT_EQ(mask.CountTiles(), 1);
    CMangaAnts ants;
    ants.Build(mask);
    for (int32_t y = 10; y < 20; ++y) EXPECT_EQ(Counted(ants)[Edge(128, y, 1)], 1) << y;
    EXPECT_EQ(Counted(ants), PlainOutline(mask));
}

// A tile that was emptied but stays allocated, next to full tiles: their common border is outline.
TEST(Ants, EmptiedTileBesideFullTilesKeepsTheBorder) {
    CImageTile8 mask;
    mask.Resize(384, 384);
    FillTile(&mask, 1, 0, 255);
    FillTile(&mask, 0, 1, 255);
    FillTile(&mask, 1, 1, 0);
    FillTile(&mask, 2, 1, 255);
    FillTile(&mask, 1, 2, 0);
    CMangaAnts ants;
    ants.Build(mask);
    auto counted = Counted(ants);
    for (int32_t i = 128; i < 256; ++i) {
        EXPECT_EQ(counted[Edge(128, i, 1)], 1) << i;  // full (0, 1) | emptied (1, 1)
        EXPECT_EQ(counted[Edge(i, 128, 0)], 1) << i;  // full (1, 0) over emptied (1, 1)
        EXPECT_EQ(counted[Edge(256, i, 1)], 1) << i;  // emptied (1, 1) | full (2, 1)
    }
    EXPECT_EQ(counted, PlainOutline(mask));
}

// Random masks against the plain statement: absent, emptied, full, patchy and noisy tiles, edge
// tiles holding values beyond the canvas, and canvases whose sides are and are not whole tiles.
TEST(Ants, OutlineIsThePlainBoundaryOfRandomMasks) {
    std::mt19937 gen(7);
    const int32_t sizes[][2] = {{256, 256}, {300, 170}, {129, 385}, {1, 1}, {1, 300}, {384, 128}};
    for (int round = 0; round < 24; ++round) {
        const int32_t W = sizes[round % 6][0], H = sizes[round % 6][1];
        CImageTile8 mask;
        mask.Resize(W, H);
        for (int32_t r = 0; r < mask.tilesDown; ++r)
            for (int32_t c = 0; c < mask.tilesAcross; ++c) {
                const uint32_t kind = gen() % 6;
                if (kind == 0) continue;
                if (kind <= 2) {
                    FillTile(&mask, c, r, kind == 1 ? 0 : uint8_t(1 + gen() % 255));
                    continue;
                }
                CImage8* tile = mask.GetOrCreateTile(c, r);
                if (kind == 3) std::memset(tile->pixels, 255, CImageTile8::kTileBytes);
                const int blots = kind == 5 ? 400 : 3;
                for (int i = 0; i < blots; ++i) {
                    const int x = int(gen() % 128), y = int(gen() % 128);
                    const int w = kind == 5 ? 1 : 1 + int(gen() % 60),
                              h = kind == 5 ? 1 : 1 + int(gen() % 60);
                    const uint8_t v = (gen() & 1) ? 0 : uint8_t(gen() % 256);
                    for (int yy = y; yy < std::min(128, y + h); ++yy)
                        for (int xx = x; xx < std::min(128, x + w); ++xx) tile->pixels[yy * 128 + xx] = v;
                }
            }
        CMangaAnts ants;
        ants.Build(mask);
        EXPECT_EQ(Counted(ants), PlainOutline(mask)) << "round " << round;
    }
}

}  // namespace
}  // namespace tavu
