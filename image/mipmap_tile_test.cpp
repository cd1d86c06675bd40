/*
 * Checks the reduced levels that the 32-bit, 8-bit and 1-bit mipmaps derive from level 0. A
 * typical test fills level 0, sizes the levels with ResizeLevels, builds them with RebuildLevels
 * and compares them with a pixel-by-pixel reduction, fixed numbers or the scalar result.
 * BuildLevelsByQuadrant is a second route to the same pixels and sizes the levels itself. The
 * active SIMD level and the thread count are shared state, which scoped objects set for the length
 * of a block.
 */
#include "image/mipmap_tile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image/mip_level.h"
#include "image/mipmap_reduce.h"
#include "image/pixel_average.h"
#include "image/pixel_test_util.h"
#include "image/scaling_test_util.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::FillSparseRandom;
using testing_util::FlattenGrid;

// A tile's pixel, also beyond the grid's size; 0 in absent tiles.
template <class TGrid>
uint32_t RawPixel(const TGrid& g, int x, int y) {
    // Tiles are 128 x 128, so the shift finds the tile and the mask the place in it: x 300 is
    // column 44 of tile 2. Reads beyond the size do occur: a source one pixel wide still has a
    // level one pixel wide below it, whose block covers columns 0 and 1.
    const auto* tile = g.GetTile(x >> 7, y >> 7);
    return tile ? tile->GetPixel(x & 127, y & 127) : 0;
}

// Level i + 1 from level i by the 2 x 2 rule, pixel by pixel.
template <class TSrc>
std::vector<uint32_t> ExpectedReduction(const TSrc& src, int w, int h) {
    std::vector<uint32_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t q[4] = {RawPixel(src, 2 * x, 2 * y), RawPixel(src, 2 * x + 1, 2 * y),
                                   RawPixel(src, 2 * x, 2 * y + 1), RawPixel(src, 2 * x + 1, 2 * y + 1)};
            uint32_t v;
            if constexpr (TSrc::kIs32) {
                const uint32_t block[4] = {q[0], q[1], q[2], q[3]};
                // The 2 is the row stride of the gathered block. The 32-bit case uses the
                // library's own scalar mean, so here the test checks which pixels are combined
                // rather than the weighting itself.
                v = AveragePixels2x2Alpha(block, 2);
            } else if constexpr (TSrc::kIs8) {
                // The mean is rounded down: 255, 255, 255 and 0 sum to 765 and give 191.
                v = (q[0] + q[1] + q[2] + q[3]) >> 2;
            } else {
                // Level 0 of a 1-bit mipmap holds 0 or 1, so n counts the set pixels: 1, 2 and 3
                // give 64, 128 and 192. Four would give 256, which does not fit the 8-bit level,
                // hence 255.
                const uint32_t n = q[0] + q[1] + q[2] + q[3];
                v = n == 4 ? 255 : 64 * n;
            }
            out[size_t(y) * w + x] = v;
        }
    return out;
}

// A mipmap together with the grid that serves as its level 0. The mipmap refers to the base by
// pointer, so the base is declared first and outlives it, and a copy of the pair would still refer
// to the base of the original. The primary template stays undefined, so a mipmap type without a
// specialisation fails to compile.
template <class TMipmap>
struct TMipmapWithBase;
template <>
struct TMipmapWithBase<CMangaMipmap32> {
    CImageTile32 base;
    CMangaMipmap32 mip;
    TMipmapWithBase() { mip.SetLevel0(&base); }
    CImageTile32* level0() { return mip.levels[0]; }
};
template <>
struct TMipmapWithBase<CMangaMipmap8> {
    CImageTile8 base;
    CMangaMipmap8 mip;
    TMipmapWithBase() { mip.SetLevel0(&base); }
    CImageTile8* level0() { return mip.levels[0]; }
};
// The 1-bit mipmap has its level 0 in a field of its own, not in levels[0], since its reduced
// levels hold coverage from 0 to 255 instead of bits. level0() hides that difference from the
// typed tests.
template <>
struct TMipmapWithBase<CMangaMipmap1> {
    CImageTile1 base;
    CMangaMipmap1 mip;
    TMipmapWithBase() { mip.SetLevel0(&base); }
    CImageTile1* level0() { return mip.level0; }
};

template <class TMipmap>
class MipmapTile : public ::testing::Test {};
using MipmapTypes = ::testing::Types<CMangaMipmap32, CMangaMipmap8, CMangaMipmap1>;
struct MipmapName {
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, CMangaMipmap32>) return "Mipmap32";
        if (std::is_same_v<T, CMangaMipmap8>) return "Mipmap8";
        return "Mipmap1";
    }
};
TYPED_TEST_SUITE(MipmapTile, MipmapTypes, MipmapName);

TYPED_TEST(MipmapTile, LevelSizesComeFromLevelZeroDirectly) {
    TypeParam bare;
    // Without a level 0 a rebuild reports failure, while resizing succeeds and leaves the levels
    // empty.
    EXPECT_FALSE(bare.RebuildLevels());
    EXPECT_TRUE(bare.ResizeLevels());
    EXPECT_EQ(bare.levels[1]->width, 0u);

    TMipmapWithBase<TypeParam> m;
    m.level0()->Resize(1000, 300);
    ASSERT_TRUE(m.mip.ResizeLevels());
    // Level i is the size of level 0 shifted right by i, rounded down: 1000 >> 4 is 62 and 300 >>
    // 5 is 9.
    const uint32_t widths[] = {500, 250, 125, 62, 31, 15, 7};
    const uint32_t heights[] = {150, 75, 37, 18, 9, 4, 2};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(m.mip.levels[i]->width, widths[i - 1]) << i;
        EXPECT_EQ(m.mip.levels[i]->height, heights[i - 1]) << i;
    }
    // A side never shrinks to 0: 1 >> i would, so it is held at 1. The sides are unsigned
    // integers, so a product of 1 means that both are 1.
    m.level0()->Resize(1, 1);
    m.mip.ResizeLevels();
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(m.mip.levels[i]->width * m.mip.levels[i]->height, 1u);
}

TYPED_TEST(MipmapTile, OneFilledTileGivesOneQuadrant) {
    TMipmapWithBase<TypeParam> m;
    auto* base = m.level0();
    base->Resize(256, 256);
    typename std::remove_pointer_t<decltype(base)>::FillInfo fill;
    uint32_t expected;
    if constexpr (std::remove_pointer_t<decltype(base)>::kIs32) {
        fill.color = 0xFF336699u;
        // The mean of four equal opaque pixels is that same pixel, so the colour must come through
        // each level unchanged.
        expected = fill.color;
    } else {
        fill.value = 1;
        // Four set bits become full coverage, 255, in level 1 and stay 255 from there on, while
        // four 8-bit ones average to 1.
        expected = std::remove_pointer_t<decltype(base)>::kIs1 ? 255 : 1;
    }
    base->FillRectOp(fill, 0, 0, 128, 128);
    m.mip.ResizeLevels();
    ASSERT_TRUE(m.mip.RebuildLevels());
    auto* level1 = m.mip.levels[1];
    EXPECT_EQ(level1->width, 128u);
    EXPECT_EQ(level1->CountTiles(), 1);
    EXPECT_EQ(level1->GetPixel(0, 0), expected);
    EXPECT_EQ(level1->GetPixel(63, 63), expected);
    EXPECT_EQ(level1->GetPixel(64, 0), 0u);
    EXPECT_EQ(level1->GetPixel(0, 64), 0u);
    // NRECT takes x, y, width and height.
    EXPECT_EQ(level1->GetPixelBounds(), NRECT(0, 0, 64, 64));
    // Level 7 is 2 x 2 here, and its pixel (0, 0) stands for 128 x 128 pixels of level 0, exactly
    // the filled tile.
    EXPECT_EQ(m.mip.levels[7]->GetPixel(0, 0), expected);

    // Clearing drops the tiles but keeps the sizes, so the levels could be rebuilt without another
    // ResizeLevels.
    m.mip.ClearLevels();
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(m.mip.levels[i]->HasTiles());
    EXPECT_EQ(m.mip.levels[1]->width, 128u);
}

// Source-driven rebuild against the 2 x 2 rule applied pixel by pixel, on sparse random content
// with uniform tiles, at sizes that do and do not fill their edge tiles.
TYPED_TEST(MipmapTile, RebuildFollowsTheTwoByTwoRule) {
    for (uint32_t seed = 0; seed < 6; ++seed) {
        TMipmapWithBase<TypeParam> m;
        auto* base = m.level0();
        // The sizes run from 300 x 260 to 655 x 375, so the tile filled below, which ends at 256
        // in both directions, lies wholly inside even the smallest grid.
        base->Resize(int32_t(300 + seed * 71), int32_t(260 + seed * 23));
        FillSparseRandom(base, seed);
        typename std::remove_pointer_t<decltype(base)>::FillInfo fill;
        if constexpr (std::remove_pointer_t<decltype(base)>::kIs32)
            fill.color = 0x80FFFFFFu;
        else
            fill.value = 255;
        base->FillRectOp(fill, 128, 128, 128, 128);  // one uniform tile
        m.mip.ResizeLevels();
        ASSERT_TRUE(m.mip.RebuildLevels());
        const int w1 = int(m.mip.levels[1]->width), h1 = int(m.mip.levels[1]->height);
        EXPECT_EQ(FlattenGrid(*m.mip.levels[1]), ExpectedReduction(*base, w1, h1)) << "seed " << seed;
        // Each level is checked against the actual level above it, not against one computed from
        // level 0, so a mismatch is reported at the level where it arises.
        for (int i = 1; i < 7; ++i) {
            const auto* s = m.mip.levels[i];
            const auto* d = m.mip.levels[i + 1];
            EXPECT_EQ(FlattenGrid(*d), ExpectedReduction(*s, int(d->width), int(d->height)))
                << "seed " << seed << " level " << i + 1;
        }
    }
}

TYPED_TEST(MipmapTile, ZeroTilesGiveNoTilesWhenRebuilt) {
    TMipmapWithBase<TypeParam> m;
    m.level0()->Resize(300, 300);
    // Level 0 now has tiles that are present but hold only zeros. The rebuild leaves such tiles
    // out, whereas BuildLevelsByQuadrant can keep them.
    m.level0()->Fill(0);
    m.mip.ResizeLevels();
    m.mip.RebuildLevels();
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(m.mip.levels[i]->HasTiles()) << i;
}

// The destination-driven build must agree with the rebuild within every level's size.
template <class TMipmap>
void CheckBuildsAgree(int w, int h, uint32_t seed) {
    TMipmapWithBase<TMipmap> a, b;
    a.level0()->Resize(w, h);
    FillSparseRandom(a.level0(), seed);
    // No ResizeLevels for b: the copy brings the size of level 0 along, and BuildLevelsByQuadrant
    // sizes the levels.
    b.level0()->Copy(*a.level0());
    a.mip.ResizeLevels();
    ASSERT_TRUE(a.mip.RebuildLevels());
    ASSERT_TRUE(b.mip.BuildLevelsByQuadrant());
    for (int i = 1; i <= 7; ++i) {
        // Checked first, and fatal, because the flattened pixels can only be compared for levels
        // of one size.
        ASSERT_EQ(a.mip.levels[i]->width, b.mip.levels[i]->width);
        EXPECT_EQ(FlattenGrid(*a.mip.levels[i]), FlattenGrid(*b.mip.levels[i]))
            << w << " x " << h << " seed " << seed << " level " << i;
    }
}

TEST(MipmapTileBuilds, QuadrantBuildAgreesWithRebuild) {
    // Sizes around multiples of the 128 pixel tile: 513 and 129 spill one pixel into a further
    // tile, 255 and 257 lie on either side of two tiles, and 90 is less than one.
    const int sizes[][2] = {{700, 520}, {513, 129}, {300, 90}, {100, 700}, {1, 1}, {255, 257}};
    uint32_t seed = 0;
    for (const auto& s : sizes) {
        CheckBuildsAgree<CMangaMipmap8>(s[0], s[1], ++seed);
        CheckBuildsAgree<CMangaMipmap1>(s[0], s[1], ++seed);
    }
}

TEST(MipmapTileBuilds, QuadrantBuildKeepsTilesOfZeros) {
    CImageTile8 base;
    base.Resize(512, 512);
    base.Fill(0);
    CMangaMipmap8 mip;
    mip.SetLevel0(&base);
    EXPECT_TRUE(mip.BuildLevelsByQuadrant());
    EXPECT_EQ(mip.levels[1]->CountTiles(), 4);  // from level 0, 512 x 512
    EXPECT_EQ(mip.levels[2]->CountTiles(), 1);  // from level 1, 256 x 256
    EXPECT_EQ(mip.levels[3]->CountTiles(), 1);  // from level 2, 128 x 128
    EXPECT_EQ(mip.levels[4]->CountTiles(), 0);  // level 3 is 64 x 64: reduced by source
    // The kept tiles change only which tiles are present; the pixels still read as 0, as they
    // would from absent tiles.
    EXPECT_EQ(FlattenGrid(*mip.levels[1]), std::vector<uint32_t>(256 * 256, 0));

    CMangaMipmap8 none;
    EXPECT_FALSE(none.BuildLevelsByQuadrant());
}

TEST(MipmapTileBuilds, BitCoverage) {
    CImageTile1 base;
    base.Resize(300, 300);
    base.SetPixel(10, 20, 1);
    base.SetPixel(11, 20, 1);
    base.SetPixel(10, 21, 1);  // three of the block at (10, 20)
    // The low bit of i is the column and the next bit the row, which sets all of the block at
    // (140, 2).
    for (int i = 0; i < 4; ++i) base.SetPixel(140 + (i & 1), 2 + (i >> 1), 1);
    base.SetPixel(201, 51, 1);  // one
    CMangaMipmap1 mip;
    mip.SetLevel0(&base);
    mip.ResizeLevels();
    mip.RebuildLevels();
    // Block (10, 20) becomes pixel (5, 10), with three of its pixels set: 3 * 64 = 192.
    EXPECT_EQ(mip.levels[1]->GetPixel(5, 10), 192);
    EXPECT_EQ(mip.levels[1]->GetPixel(70, 1), 255);
    EXPECT_EQ(mip.levels[1]->GetPixel(100, 25), 64);
    // The outermost covered pixels are x 5 and 100 and y 1 and 25, hence a width of 96 and a
    // height of 25.
    EXPECT_EQ(mip.levels[1]->GetPixelBounds(), NRECT(5, 1, 96, 25));
}

// The vector paths of the 32-bit means against the scalar rule, on pixels biased to the edges
// where the alpha weighting branches (transparent, nearly transparent, opaque) and on blocks of
// one alpha, which take a path without division.
TEST(MipmapReduce, VectorMeansEqualTheScalarRule) {
    testing_util::PixelRandom rnd(11);
    std::vector<uint32_t> tile(128 * 128);
    static constexpr uint32_t kAlphas[] = {255, 0, 1, 254};
    // round % 4 selects the content and round % 3 the width, so the 24 rounds meet each pairing
    // twice. Remainders 0 and 3 leave the random pixels as they are.
    for (int round = 0; round < 24; ++round) {
        for (size_t i = 0; i < tile.size(); ++i) {
            uint32_t& p = tile[i];
            p = rnd.Pixel();
            if (round % 4 == 1) p &= 0x03FFFFFFu;  // alpha sums below 4
            // Areas of one alpha, with mixed ones between them.
            const size_t x = i % 128, y = i / 128;
            // Of every 48 columns the first 16 stay mixed and the other 32 get one alpha, which
            // changes every 32 rows. At x 20, y 40 the index is 0 + 1, so alpha 0.
            if (round % 4 == 2 && (x / 16) % 3 != 0)
                p = (p & 0x00FFFFFFu) | (kAlphas[(x / 48 + y / 32) % 4] << 24);
        }
        // 61 is no multiple of a vector's pixel count, so the end of each row needs separate
        // handling.
        const int w = round % 3 == 0 ? 61 : 64;
        // Both outputs start out as 2, so a vector path that writes past width 61 where the scalar
        // one does not shows up in the comparison.
        std::vector<uint32_t> rule(64 * 64, 2);
        bool anyRule;
        {
            const testing_util::ScopedSimdLevel scalar(TSimdLevel::Scalar);
            anyRule = ReduceTile32(tile.data(), rule.data(), 64, w, 64);
        }
        // Starts at 1 because level 0 is the scalar path that produced the rule.
        for (int32_t level = 1; level < SupportedSimdLevelCount(); ++level) {
            const testing_util::ScopedSimdLevel simd{TSimdLevel(level)};
            std::vector<uint32_t> fast(64 * 64, 2);
            EXPECT_EQ(ReduceTile32(tile.data(), fast.data(), 64, w, 64), anyRule);
            ASSERT_EQ(fast, rule) << "round " << round << " level " << level;
        }
    }
    // A tile that reduces to zeros answers false, yet its output is still written: the 5 becomes
    // 0.
    std::vector<uint32_t> zeros(128 * 128, 0), out(64 * 64, 5);
    EXPECT_FALSE(ReduceTile32(zeros.data(), out.data(), 64, 64, 64));
    EXPECT_EQ(out[0], 0u);
}

// Every tile of every level the same: present or absent, and the same bytes, also beyond the size.
template <class TMipmap>
::testing::AssertionResult SameLevels(const TMipmap& a, const TMipmap& b) {
    for (int i = 1; i <= 7; ++i) {
        const auto& x = *a.levels[i];
        const auto& y = *b.levels[i];
        if (x.width != y.width || x.height != y.height) return ::testing::AssertionFailure() << "size " << i;
        for (int32_t t = 0; t < x.tileSlots; ++t) {
            // The negations compare presence only. Past this point both tiles exist or neither
            // does, so testing x alone is enough before the bytes of both are read.
            if (!x.tiles[t] != !y.tiles[t])
                return ::testing::AssertionFailure() << "level " << i << " tile " << t;
            if (x.tiles[t] && std::memcmp(x.tiles[t]->pixels, y.tiles[t]->pixels,
                                          std::remove_reference_t<decltype(x)>::kTileBytes))
                return ::testing::AssertionFailure() << "level " << i << " pixels of tile " << t;
        }
    }
    return ::testing::AssertionSuccess();
}

// Sparse random content plus tiles of one value: a colour, 0 in a present tile, and (32 bits)
// a colour with alpha 0, whose uniform tile is filled with it although its mean would be 0.
template <class TGrid>
void FillMipmapSource(TGrid* grid, uint32_t seed) {
    FillSparseRandom(grid, seed);
    const typename TGrid::Value values[3] = {typename TGrid::Value(TGrid::kIs32 ? 0xFF336699u : 1), 0,
                                             typename TGrid::Value(TGrid::kIs32  ? 0x00FFFFFFu
                                                                   : TGrid::kIs1 ? 1
                                                                                 : 254)};
    // Picks about one tile in five, in a pattern that shifts with the seed, and replaces its
    // random content. With seed 1, column 2 of row 0 gives 14 + 0 + 1 = 15 and is picked, with
    // values[2].
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c)
            if ((c * 7 + r * 3 + int32_t(seed)) % 5 == 0) {
                auto* tile = grid->GetOrCreateTile(c, r);
                // For bits the value is widened to a whole byte, so that 1 sets every pixel of the
                // tile and not one in eight.
                if constexpr (TGrid::kIs1)
                    tile->Fill(values[(c + r) % 3] ? 0xFF : 0);
                else
                    tile->Fill(values[(c + r) % 3]);
            }
}

// The vector levels reduce destination tile by destination tile, on any number of threads, and
// write over the tiles the levels already have: against the rule (source tile by source tile
// into emptied levels), also when level 0 has changed since the last rebuild.
TYPED_TEST(MipmapTile, VectorLevelsAndThreadsRebuildTheRulesLevels) {
    const int sizes[][2] = {{700, 520}, {513, 129}, {300, 90}, {1, 1}, {255, 257}, {129, 1000}};
    uint32_t seed = 0;
    for (const auto& size : sizes) {
        // `after` holds the content under test, `rule` its levels from the scalar path, and
        // `before` the other content from which the reused levels are first built.
        TMipmapWithBase<TypeParam> before, after, rule;
        for (auto* m : {&before, &after, &rule}) m->level0()->Resize(size[0], size[1]);
        FillMipmapSource(before.level0(), ++seed);
        FillMipmapSource(after.level0(), ++seed);
        rule.level0()->Copy(*after.level0());
        rule.mip.ResizeLevels();
        {
            const testing_util::ScopedSimdLevel scalar(TSimdLevel::Scalar);
            ASSERT_TRUE(rule.mip.RebuildLevels());
        }
        for (int32_t level = 1; level < SupportedSimdLevelCount(); ++level)
            for (int32_t threads : {1, 2, 4}) {
                const testing_util::ScopedSimdLevel simd{TSimdLevel(level)};
                const testing_util::ScopedThreadCount pool(threads);
                // Levels that have no tiles yet, so each one needed must be created.
                TMipmapWithBase<TypeParam> fresh;
                fresh.level0()->Resize(size[0], size[1]);
                fresh.level0()->Copy(*after.level0());
                fresh.mip.ResizeLevels();
                ASSERT_TRUE(fresh.mip.RebuildLevels());
                EXPECT_TRUE(SameLevels(fresh.mip, rule.mip))
                    << size[0] << "x" << size[1] << " level " << level;
                // Levels built from other content, then level 0 changed and rebuilt.
                TMipmapWithBase<TypeParam> reused;
                reused.level0()->Resize(size[0], size[1]);
                reused.level0()->Copy(*before.level0());
                reused.mip.ResizeLevels();
                ASSERT_TRUE(reused.mip.RebuildLevels());
                // The size is unchanged, so ResizeLevels is not repeated and the old tiles remain
                // in the levels. Those that the new content reduces to zeros must disappear, since
                // SameLevels compares presence as well as bytes.
                reused.level0()->Copy(*after.level0());
                ASSERT_TRUE(reused.mip.RebuildLevels());
                EXPECT_TRUE(SameLevels(reused.mip, rule.mip))
                    << size[0] << "x" << size[1] << " level " << level << " threads " << threads;
            }
    }
}

// Reduced into itself, a grid is emptied first and so ends up without tiles, at every level.
TEST(MipmapReduce, AGridReducedIntoItselfIsEmptied) {
    // Includes level 0, the scalar path, because the expected outcome is fixed and not taken from
    // that path.
    for (int32_t level = 0; level < SupportedSimdLevelCount(); ++level) {
        const testing_util::ScopedSimdLevel simd{TSimdLevel(level)};
        CImageTile32 grid;
        grid.Resize(300, 200);
        FillSparseRandom(&grid, 3);
        CMangaMipmap32::ReduceLevel(&grid, &grid);
        EXPECT_FALSE(grid.HasTiles()) << level;
    }
}

TEST(SelectMipLevel, LevelAndResidualForAScale) {
    struct Case {
        double scale;
        int level;
        double levelScale;
        double residual;
    };
    // The level chosen is the smallest one still at least as large as the target, and the residual
    // is what remains to be scaled: 0.3 lies between 1/4 and 1/2, so level 1 with 0.3 / 0.5 = 0.6.
    // Exact powers of two leave 1, and enlargements stay on level 0.
    const Case cases[] = {
        {0.75, 0, 1.0, 0.75}, {0.5, 1, 0.5, 1.0},        {0.3, 1, 0.5, 0.6},
        {0.25, 2, 0.25, 1.0}, {0.01, 6, 1.0 / 64, 0.64}, {1.0 / 127, 6, 1.0 / 64, 64.0 / 127},
        {4.0, 0, 1.0, 4.0},
    };
    for (const Case& c : cases) {
        double ls = -1, res = -1;
        EXPECT_EQ(SelectMipLevel(c.scale, &ls, &res), c.level) << c.scale;
        EXPECT_DOUBLE_EQ(ls, c.levelScale) << c.scale;
        EXPECT_DOUBLE_EQ(res, c.residual) << c.scale;
    }
    // At 1/128 and below the answer is -1 and neither output is written, so both keep their
    // starting value.
    double ls = -1, res = -1;
    EXPECT_EQ(SelectMipLevel(1.0 / 128, &ls, &res), -1);
    EXPECT_EQ(SelectMipLevel(0.0, &ls, &res), -1);
    EXPECT_EQ(ls, -1);
    EXPECT_EQ(res, -1);
}

}  // namespace
}  // namespace tavu
