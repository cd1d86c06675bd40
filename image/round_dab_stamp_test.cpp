/*
 * Checks the dabs stamped into tile grids by three kinds of evidence: single pixels against worked
 * values, whole grids against a second route to the same result, and partly transparent pixels
 * against a blend rule written out literally. The second routes are the plain-picture dab, a
 * repeated stamp, a mask of 255 everywhere and the other SIMD levels. A test sizes its grids, sets
 * the parameter fields it is about, stamps, and reads pixels or the flattened grid back.
 */
#include "image/round_dab_stamp.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/image32.h"
#include "image/pixel_test_util.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::FlattenGrid;

TEST(StampRoundDab, RefusesBadRadiiAndMissingBoxes) {
    CImageTile8 grid;
    grid.Resize(64, 64);
    TDabParam8 p;
    p.value = 255;
    // The radius range excludes 0 and includes 500, so 500.0001 is refused while 500 draws with
    // its box clipped to the grid. At x = -50 with radius 5 the box ends near -45, left of column
    // 0, and counts as a miss.
    EXPECT_FALSE(StampRoundDab8(&grid, nullptr, 0, 0, 10, 10, 0.0, &p));
    EXPECT_FALSE(StampRoundDab8(&grid, nullptr, 0, 0, 10, 10, 500.0001, &p));
    EXPECT_FALSE(StampRoundDab8(&grid, nullptr, 0, 0, -50, 10, 5, &p));
    EXPECT_TRUE(StampRoundDab8(&grid, nullptr, 0, 0, 10, 10, 500, &p));
    EXPECT_FALSE(grid.GetPixelBounds().IsEmpty());
}

TEST(StampRoundDab, FootprintMatchesThePlainPictureDab) {
    // The same coverage model in tiles and in plain pictures: the same pixels are touched and
    // whole pixels are full, for small and large dabs and across tile borders.
    for (double r : {0.7, 2.5, 6.3, 40.2}) {
        // The radii lie on both sides of 3, the limit up to which every pixel of the box is
        // sampled instead of being sorted by its corners. The fractional centre makes both
        // versions round box and samples alike.
        CImageTile8 grid;
        grid.Resize(300, 300);
        CImage32 image(300, 300);
        image.Fill(0);
        TDabParam8 p8;
        p8.value = 255;
        TDabParam p32;
        p32.color = 0xFF000000u;
        StampRoundDab8(&grid, nullptr, 0, 0, 127.3, 128.6, r, &p8);
        image.DrawRoundDab(127.3, 128.6, r, &p32);
        // Strengths are not compared, only zero against non-zero: the level here, the alpha there.
        // Both surfaces start at 0, so non-zero means touched.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(grid.GetPixel(x, y) != 0, (image.GetPixel(x, y) >> 24) != 0) << r << " " << x << "," << y;
    }
}

TEST(StampRoundDab, MaximumModeIsIdempotentAndSkipsFullPixels) {
    CImageTile8 grid;
    grid.Resize(64, 64);
    // This pixel starts above the level the dab can give, 255 * 128 / 255 = 128, and a maximum has
    // to leave it at 255.
    grid.SetPixel(20, 20, 255);
    TDabParam8 p;
    p.value = 255;
    p.opacity = 128;
    p.maxMode = 1;
    StampRoundDab8(&grid, nullptr, 0, 0, 20.5, 20.5, 6, &p);
    const auto once = FlattenGrid(grid);
    // Taking the maximum with the same dab again changes nothing, whereas an ordinary blend would
    // lift a level of 128 to 191 on the second stamp.
    StampRoundDab8(&grid, nullptr, 0, 0, 20.5, 20.5, 6, &p);
    EXPECT_EQ(FlattenGrid(grid), once);
    EXPECT_EQ(grid.GetPixel(20, 20), 255);
    EXPECT_EQ(grid.GetPixel(21, 21), 128);
}

TEST(StampRoundDab, LevelBlends) {
    CImageTile8 grid;
    grid.Resize(32, 32);
    grid.Fill(128);
    TDabParam8 p;
    p.value = 255;
    p.opacity = 128;
    // Level and dab now combine as two alphas: 128 + 128 - 128 * 128 / 255 = 191.7, cut to 191.
    p.alphaOver = 1;
    StampRoundDab8(&grid, nullptr, 0, 0, 16, 16, 8, &p);
    EXPECT_EQ(grid.GetPixel(16, 16), 191);
    p.alphaOver = 0;
    // Without alphaOver the level moves towards the value and so can fall, which a union of alphas
    // cannot do.
    p.value = 0;
    grid.Fill(200);
    StampRoundDab8(&grid, nullptr, 0, 0, 16, 16, 8, &p);
    // T = 127 * 200 + 1, (T + (T >> 8)) >> 8.
    EXPECT_EQ(grid.GetPixel(16, 16), 99);
}

TEST(StampRoundDab, MaskHalvesAlphaAndMasksOutside) {
    CImageTile8 grid, mask;
    grid.Resize(32, 32);
    mask.Resize(20, 40);
    // A mask level of 128 weights the full opacity down to 255 * 128 / 255 = 128, and that is the
    // level an empty pixel receives.
    mask.Fill(128);
    mask.SetPixel(18, 16, 0);
    TDabParam8 p;
    p.value = 255;
    // The mask is read 2 pixels right of the target: target (16, 16) reads mask (18, 16), which is
    // 0, and columns from 18 on lie outside the mask.
    StampRoundDab8(&grid, &mask, 2, 0, 16, 16, 8, &p);
    EXPECT_EQ(grid.GetPixel(15, 16), 128);
    EXPECT_EQ(grid.GetPixel(16, 16), 0);
    EXPECT_EQ(grid.GetPixel(16, 17), 128);
    // Target column 17 reads mask column 19, the last one, and is still drawn. Column 18 would
    // read column 20, so it stays 0 although the dab covers it.
    EXPECT_EQ(grid.GetPixel(17, 17), 128);
    EXPECT_EQ(grid.GetPixel(18, 17), 0);
}

TEST(StampRoundDab, Composite32OntoTransparentAndProtected) {
    CImageTile32 grid;
    grid.Resize(64, 64);
    TDabParam p;
    p.color = 0xFF336699u;
    p.opacity = 128;
    StampRoundDab32(&grid, nullptr, 0, 0, 30, 30, 10, &p);
    // A transparent pixel adds no colour of its own, so the dab's colour arrives unmixed and only
    // the alpha, 0x80, shows the opacity of 128.
    EXPECT_EQ(grid.GetPixel(30, 30), 0x80336699u);

    CImageTile32 kept;
    kept.Resize(64, 64);
    // One opaque pixel among transparent ones shows both sides of composite = 0: (30, 30) has no
    // alpha and stays undrawn, while (31, 30) takes the colour in full and keeps its alpha of 255.
    kept.SetPixel(31, 30, 0xFFFFFFFFu);
    p.composite = 0;
    p.opacity = 255;
    StampRoundDab32(&kept, nullptr, 0, 0, 30, 30, 10, &p);
    EXPECT_EQ(kept.GetPixel(30, 30) >> 24, 0u);
    EXPECT_EQ(kept.GetPixel(31, 30), 0xFF336699u);
}

TEST(StampRoundDab, OneBitDabs) {
    CImageTile1 fast;
    fast.Resize(100, 100);
    TDabParam8 p;
    p.value = 1;
    // Row 30 is 20 rows above the centre, so the half span is sqrt(20.5 * 20.5 - 20 * 20) = 4.5
    // and the filled columns run from 45.5 to 54.5, that is 46 to 54. Row 29 is 21 rows away, more
    // than the radius, and stays empty.
    StampRoundDab1Fast(&fast, nullptr, 0, 0, 50, 50, 20.5, &p);
    for (int x = 46; x <= 54; ++x) EXPECT_EQ(fast.GetPixel(x, 30), 1) << x;
    EXPECT_EQ(fast.GetPixel(44, 30), 0);
    EXPECT_EQ(fast.GetPixel(55, 30), 0);
    EXPECT_EQ(fast.GetPixel(50, 29), 0);

    CImageTile1 soft;
    soft.Resize(100, 100);
    p.soft = 1;
    StampRoundDab1(&soft, nullptr, 0, 0, 50.5, 50.5, 10, &p);
    EXPECT_EQ(soft.GetPixel(50, 50), 1);
    // Twelve rows below the centre pixel is outside the radius of 10.
    EXPECT_EQ(soft.GetPixel(50, 62), 0);

    // Clearing with value 0 and half-covered pixels decided at 128.
    fast.Fill(1);
    // No field is set, so the value 0 comes from the defaults of the struct. The grid was filled
    // with ones to make clearing visible, and (50, 57), 7 rows from the centre of a dab of radius
    // 5, must keep its bit.
    TDabParam8 clear;
    StampRoundDab1(&fast, nullptr, 0, 0, 50, 50, 5, &clear);
    EXPECT_EQ(fast.GetPixel(50, 50), 0);
    EXPECT_EQ(fast.GetPixel(50, 57), 1);
}

TEST(StampRoundDab, TexturesGiveTheLevel) {
    CImageTile8 grid;
    grid.Resize(32, 32);
    CImage8 texture(4, 4);
    // With one level throughout, the result does not depend on which texture pixel falls on (16,
    // 16). The value of p is left alone, so 77 can only come from the texture.
    texture.Fill(77);
    TDabParam8 p;
    p.texture8 = &texture;
    StampRoundDab8(&grid, nullptr, 0, 0, 16, 16, 6, &p);
    EXPECT_EQ(grid.GetPixel(16, 16), 77);
}

}  // namespace
}  // namespace tavu

namespace tavu {
namespace {

// Source-over onto a partly transparent pixel, written out as the rule states it.
uint32_t LiteralOver(uint32_t d, uint32_t s, uint32_t a) {
    // Despite its name this divides by 255 and cuts the fraction, exactly for the products used
    // here: 254 gives 0, 255 gives 1, 509 gives 1 and 510 gives 2.
    auto round = [](uint32_t v) { return ((v + 1) + ((v + 1) >> 8)) >> 8; };
    const uint32_t P = (s >> 24) * a, Q = (d >> 24) * 255;
    const uint32_t p = round(P), q = round(Q);
    // T is the united alpha times 255. For d = 0x80123456, s = 0xFF0000FF and a = 128, P and Q are
    // both 32640, p and q both 128, so T = 65280 - 16384 = 48896 and the new alpha is 191.
    const uint32_t T = P + Q - p * q;
    // The weights m and P add up to T, which makes each channel a weighted mean. In the same
    // example m = 127 * 128 = 16256, and blue becomes (86 * 16256 + 255 * 32640) / 48896 = 198.
    const uint32_t m = (255 - p) * q;
    uint32_t out = round(T) << 24;
    for (int sh = 0; sh < 24; sh += 8) {
        const uint64_t sc = (s >> sh) & 255, dc = (d >> sh) & 255;
        out |= uint32_t(dc == sc ? dc : (dc * m + sc * P) / T) << sh;
    }
    return out;
}

TEST(StampRoundDab, SourceOverPartlyTransparentPixels) {
    // The alphas run from 1 to 254. None is 0, so T stays above 0 and the division in LiteralOver
    // is defined.
    const uint32_t under[] = {0x40FF0000u, 0x80123456u, 0x01FFFFFFu, 0xFE000000u, 0x7F7F7F7Fu};
    const uint32_t colours[] = {0xFF0000FFu, 0x80ABCDEFu, 0x10FFFFFFu};
    for (uint32_t d : under) {
        for (uint32_t c : colours) {
            for (int opacity : {1, 77, 128, 254, 255}) {
                CImageTile32 grid;
                grid.Resize(16, 16);
                grid.Fill(d);
                TDabParam p;
                p.color = c;
                p.opacity = uint8_t(opacity);
                StampRoundDab32(&grid, nullptr, 0, 0, 8, 8, 5, &p);
                // A fully opaque dab replaces the pixel. The formula agrees, since p = 255 makes m
                // zero and leaves T equal to P.
                const uint32_t expected = (c >> 24) == 255 && opacity == 255 ? c : LiteralOver(d, c, uint32_t(opacity));
                EXPECT_EQ(grid.GetPixel(8, 8), expected) << std::hex << d << " " << c << " " << opacity;
            }
        }
    }
}

}  // namespace
}  // namespace tavu

namespace tavu {
namespace {

TEST(StampRoundDab, PlainSoftDabsMatchTheGeneralPath) {
    // A mask of 255 everywhere leaves every alpha as it is, but takes the general pixel path,
    // through the row buffer; the plain path works in the tiles where they all exist.
    for (double r : {4.5, 23.7})
        for (bool sparse : {false, true}) {
        CImageTile32 plain, masked;
        CImageTile8 mask;
        // Both grids start alike: the sparse filling uses the same seed for each, and the full one
        // the same colour.
        for (CImageTile32* g : {&plain, &masked}) {
            g->Resize(300, 80);
            if (sparse)
                testing_util::FillSparseRandom(g, 77);
            else
                g->Fill(0x60204080u);
        }
        // The mask has the size of the grids and is read at offset 0, so no pixel falls outside it
        // and loses its alpha.
        mask.Resize(300, 80);
        mask.Fill(255);
        TDabParam p;
        p.color = 0xC0FF8000u;
        p.opacity = 200;
        p.soft = 1;
        p.hardness = 2.5;
        for (double x : {40.3, 128.6, 250.2}) {
            StampRoundDab32(&plain, nullptr, 0, 0, x, 39.6, r, &p);
            StampRoundDab32(&masked, &mask, 0, 0, x, 39.6, r, &p);
        }
        EXPECT_EQ(testing_util::FlattenGrid(plain), testing_util::FlattenGrid(masked)) << r << " " << sparse;
        // Equal pixels are not enough: a path that created tiles for untouched areas would show
        // only in the tile count.
        EXPECT_EQ(plain.CountTiles(), masked.CountTiles()) << r << " " << sparse;
    }
}

}  // namespace
}  // namespace tavu

namespace tavu {
namespace {

// Soft dabs composited eight pixels at a time give the pixels of the rule: onto transparent,
// opaque and partly transparent pixels (the over branch with its quotients), in opaque,
// translucent and empty colours, at several opacities and sizes, dabs piling up on each other.
TEST(StampRoundDab, SoftDabsAtEveryVectorLevelMatchTheRule) {
    const uint32_t colours[] = {0xFF000000u, 0xC0FF8000u, 0x01FFFFFFu, 0x00000000u, 0xFF12F0A3u};
    for (uint32_t colour : colours)
        for (double r : {3.3, 18.6, 61.2}) {
            // The starting grid is made once per colour and radius and copied for each level, so
            // the results can differ only through the level.
            CImageTile32 start;
            start.Resize(260, 200);
            testing_util::FillSparseRandom(&start, uint32_t(r * 10) + (colour & 255));
            std::vector<std::vector<uint32_t>> results;
            for (TSimdLevel level : testing_util::SupportedSimdLevels()) {
                const testing_util::ScopedSimdLevel simd(level);
                CImageTile32 grid;
                grid.Copy(start);
                TDabParam p;
                p.color = colour;
                p.soft = 1;
                p.hardness = 1.7;
                for (int k = 0; k < 9; ++k) {
                    // Every third dab is at full opacity, the others at 65, 90, 140, 165, 215 and
                    // 240. The centres step about 13.5 pixels, so dabs of radius 3.3 stay apart
                    // while those of 18.6 and 61.2 overlap.
                    p.opacity = uint8_t(k % 3 == 0 ? 255 : 40 + 25 * k);
                    StampRoundDab32(&grid, nullptr, 0, 0, 70.4 + k * 13.1, 90.7 - k * 3.3, r, &p);
                }
                results.push_back(testing_util::FlattenGrid(grid));
            }
            // The first supported level serves as the reference for the others.
            for (size_t i = 1; i < results.size(); ++i)
                ASSERT_EQ(results[i], results[0]) << std::hex << colour << std::dec << " r " << r << " level " << i;
        }
}

}  // namespace
}  // namespace tavu
