// The per-pixel filters: their tables' worked numbers, the tile walk's three paths (no mask, an
// aligned mask, an offset mask), and what each kernel leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/channel_filter.h"
#include "filters/color_balance.h"
#include "filters/curve_tiles.h"
#include "filters/homogenize.h"
#include "filters/hsv_tiles32.h"
#include "filters/level.h"
#include "filters/lut_tiles.h"
#include "filters/mono_tiles32.h"
#include "filters/parallel_bands.h"
#include "filters/posterize.h"
#include "image/blend_pixel.h"

namespace tavu {
namespace {

// Runs a table builder that takes one whole number, such as a level count or a percentage. The
// bytes are widened to int so that failures print as numbers and whole tables compare with plain
// int lists.
std::vector<int> Table(void (*build)(uint8_t*, int32_t), int32_t arg) {
    uint8_t t[256];
    build(t, arg);
    return std::vector<int>(t, t + 256);
}

std::vector<int> LevelTable(TLevelParams p) {
    uint8_t t[256];
    BuildLevelLut(t, p);
    return std::vector<int>(t, t + 256);
}

// The tests change only mask and offsetX on this target, so used as it stands it means no
// selection and no shift.
TFilterTarget Whole(int32_t w, int32_t h) {
    TFilterTarget t;
    t.rect = NRECT(0, 0, w, h);
    return t;
}

TEST(LevelTable, IdentityInversionRangeAndGamma) {
    std::vector<int> id(256);
    for (int i = 0; i < 256; ++i) id[size_t(i)] = i;
    EXPECT_EQ(LevelTable(TLevelParams()), id);
    TLevelParams inv;
    inv.outputLow = 255;
    inv.outputHigh = 0;
    const std::vector<int> t = LevelTable(inv);
    // Swapped output bounds are valid input: the ramp runs downward, 0 giving 255 and 255 giving
    // 0.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[size_t(i)], 255 - i);
    TLevelParams range;
    range.inputLow = 100;
    range.inputHigh = 200;
    const std::vector<int> r = LevelTable(range);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[100], 0);
    EXPECT_EQ(r[150], 127);  // 50 / 100 x 255 = 127.5, truncated
    EXPECT_EQ(r[200], 255);
    EXPECT_EQ(r[255], 255);
    TLevelParams bright;
    bright.gamma = 3.0;
    // The exponent is 1 / gamma, so a gamma above 1 brightens: 64 / 255 = 0.251, its cube root is
    // 0.631, and 255 times that truncates to 160.
    EXPECT_EQ(LevelTable(bright)[64], int(255 * std::pow(64 / 255.0, 1 / 3.0)));
}

TEST(LevelTable, ScriptValuesOutsideTheDialogsRangeStayBytes) {
    TLevelParams equal;  // equal bounds: a step at the bound, no division by zero
    equal.inputLow = equal.inputHigh = 90;
    const std::vector<int> step = LevelTable(equal);
    EXPECT_EQ(step[89], 0);
    EXPECT_EQ(step[90], 255);
    // NaN needs its own case because it compares false with every number, so an ordinary lower
    // bound test can let it through. White and black must hold for all three, since 1 and 0 keep
    // their value under any positive exponent.
    for (double gamma : {0.0, -2.0, std::nan("")}) {
        TLevelParams p;
        p.gamma = gamma;
        const std::vector<int> t = LevelTable(p);
        EXPECT_EQ(t[255], 255);
        EXPECT_EQ(t[0], 0);
        EXPECT_LE(t[128], 1) << gamma;  // the smallest gamma: everything but white goes dark
    }
    // Only the two ends are pinned: -300 must not wrap round to some other byte, nor 900. The
    // slope between them is left open.
    TLevelParams wide;
    wide.outputLow = -300;
    wide.outputHigh = 900;
    const std::vector<int> w = LevelTable(wide);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[255], 255);
}

TEST(PosterTable, WorkedLevelsAndExactlyNOutputsWithWhiteKept) {
    const std::vector<int> two = Table(BuildPosterLut, 2);
    EXPECT_EQ(two[127], 0);
    EXPECT_EQ(two[128], 255);
    const std::vector<int> three = Table(BuildPosterLut, 3);
    EXPECT_EQ(three[84], 0);
    EXPECT_EQ(three[85], 127);
    EXPECT_EQ(three[169], 127);
    EXPECT_EQ(three[170], 255);
    const std::vector<int> four = Table(BuildPosterLut, 4);
    // The inputs sit on both sides of each band edge. Bands are 255 / 4 = 63.75 wide, so 63 is in
    // band 0 and 64 in band 1, and the outputs are multiples of 255 / 3 = 85.
    EXPECT_EQ((std::vector<int>{four[63], four[64], four[127], four[128], four[191], four[192]}),
              (std::vector<int>{0, 85, 85, 170, 170, 255}));
    std::vector<int> five = Table(BuildPosterLut, 5);
    // std::unique drops only neighbouring repeats, so the table is sorted before the distinct
    // outputs are counted.
    std::sort(five.begin(), five.end());
    five.erase(std::unique(five.begin(), five.end()), five.end());
    EXPECT_EQ(five, (std::vector<int>{0, 63, 127, 191, 255}));
    const std::vector<int> all = Table(BuildPosterLut, 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(all[size_t(i)], i);
    // Where 255 / n rounds upward as a double, an input that is an exact multiple of it falls into
    // the level below; where 255 / (n - 1) rounds downward, a level's value is cut one short.
    struct Case {
        int n, input, output;
    };
    // Worked for n = 45: 17 is exactly 3 x 255 / 45, yet it lands in level 2, and 2 x 255 / 44 =
    // 11.59 gives 11. For n = 106, input 51 is in level 21, whose exact value 21 x 255 / 105 = 51
    // is stored as 50. Rewriting the arithmetic in an equivalent form can change these bytes.
    const Case cases[] = {{108, 84, 83},  {108, 85, 83},  {108, 86, 85},   {108, 169, 169}, {108, 170, 169},
                          {108, 171, 171}, {27, 85, 78},  {27, 170, 166},  {45, 17, 11},    {45, 238, 237},
                          {106, 51, 50},   {26, 245, 244}, {26, 246, 255},  {2, 255, 255}};
    for (const Case& c : cases) EXPECT_EQ(Table(BuildPosterLut, c.n)[size_t(c.input)], c.output) << c.n << " " << c.input;
    // The step rounded short made the top level 254 for n = 26 and others: white stays white.
    for (int n = 2; n <= 256; ++n) {
        std::vector<int> t = Table(BuildPosterLut, n);
        EXPECT_EQ(t[255], 255) << n;
        std::sort(t.begin(), t.end());
        // Exactly n distinct bytes means that no level is skipped and no two levels share an
        // output, for each count up to 256.
        EXPECT_EQ(std::unique(t.begin(), t.end()) - t.begin(), n) << n;
    }
}

TEST(ChannelTable, PercentagesOfEachValue) {
    EXPECT_EQ(Table(BuildChannelLut, 0)[200], 0);
    const std::vector<int> triple = Table(BuildChannelLut, 300);
    // 84 x 3 = 252, and 85 x 3 = 255 is the last product that still fits in a byte.
    EXPECT_EQ(triple[84], 252);
    EXPECT_EQ(triple[85], 255);
    const std::vector<int> half = Table(BuildChannelLut, 50);
    // 255 x 50 / 100 = 127.5 and 1 x 50 / 100 = 0.5: fractions are dropped, not rounded.
    EXPECT_EQ(half[255], 127);
    EXPECT_EQ(half[1], 0);
    EXPECT_EQ(Table(BuildChannelLut, 100)[77], 77);
}

TEST(CurveTable, TruncatesAndKeepsBytes) {
    double curve[256];
    // The line leaves the byte range at both ends: entry 0 is -40.5 and entry 255 is 393. Entry
    // 100 is 129.5, which tells truncation (129) from rounding (130).
    for (int i = 0; i < 256; ++i) curve[i] = i * 1.7 - 40.5;
    uint8_t t[256];
    BuildCurveLut(t, curve);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[100], 129);
    EXPECT_EQ(t[255], 255);
}

// One 32-bit grid of 300 x 200 with a few pixels and an absent tile.
struct TGrid32 {
    CImageTile32 grid;
    // Tiles are 128 pixels on a side, so the grid is 3 x 2 tiles. The pixels fall in tiles (0, 0)
    // and (1, 1), which leaves tile (2, 0) absent. Kernels write in place, so each case builds its
    // own grid.
    TGrid32() {
        grid.Resize(300, 200);
        grid.SetPixel(10, 10, 0xFF204080u);
        grid.SetPixel(11, 10, 0x00204080u);  // transparent, colour bytes set
        grid.SetPixel(200, 150, 0x80FF0000u);
    }
};

TEST(LutWalk, ThirtyTwoBitPathsWeightByTheMaskAndSkipAbsentTiles) {
    uint8_t inv[256];
    for (int i = 0; i < 256; ++i) inv[i] = uint8_t(255 - i);
    {
        TGrid32 g;  // no mask: every pixel of present tiles, transparent ones too; absent stay absent
        ApplyLutTiles32(Whole(300, 200), &g.grid, inv, inv, inv);
        EXPECT_EQ(g.grid.GetPixel(10, 10), 0xFFDFBF7Fu);
        EXPECT_EQ(g.grid.GetPixel(11, 10), 0x00DFBF7Fu);
        // This pixel was never set, but its tile exists: its zero colour bytes invert to 255 while
        // its zero alpha stays, as the tables touch colour only.
        EXPECT_EQ(g.grid.GetPixel(12, 10), 0x00FFFFFFu);
        EXPECT_EQ(g.grid.GetTile(2, 0), nullptr);
    }
    CImageTile8 mask;
    mask.Resize(300, 200);
    mask.SetPixel(10, 10, 128);
    mask.SetPixel(11, 10, 255);
    {
        TGrid32 g;  // aligned mask: 128 mixes halfway, 255 stores, transparent pixels included
        TFilterTarget t = Whole(300, 200);
        t.mask = &mask;
        ApplyLutTiles32(t, &g.grid, inv, inv, inv);
        // A mask of 128 weighs the new value 129 and the old one 127 out of 256: (223 x 129 + 32 x
        // 127) >> 8 = 128.
        EXPECT_EQ((g.grid.GetPixel(10, 10) >> 16) & 255, (0xDFu * 129 + 0x20u * 127) >> 8);
        EXPECT_EQ(g.grid.GetPixel(11, 10), 0x00DFBF7Fu);
        EXPECT_EQ(g.grid.GetPixel(200, 150), 0x80FF0000u);  // its mask tile is absent
    }
    {
        // The same selection seen by a layer moved by (128, 0): the offset path reads the mask at
        // pixel + offset and leaves transparent pixels.
        CImageTile8 wide;
        // The mask is wider than the layer so that pixel + offset stays inside it: 299 + 128 =
        // 427. Layer pixels 10 and 11 therefore read mask pixels 138 and 139.
        wide.Resize(600, 200);
        wide.SetPixel(138, 10, 128);
        wide.SetPixel(139, 10, 255);
        TGrid32 g;
        TFilterTarget t = Whole(300, 200);
        t.mask = &wide;
        t.offsetX = 128;
        ApplyLutTiles32(t, &g.grid, inv, inv, inv);
        EXPECT_EQ((g.grid.GetPixel(10, 10) >> 16) & 255, (0xDFu * 129 + 0x20u * 127) >> 8);
        // The aligned path above changed this same transparent pixel under a full mask. The two
        // paths differ here on purpose in this test, so merging them would break one of the cases.
        EXPECT_EQ(g.grid.GetPixel(11, 10), 0x00204080u);
    }
}

TEST(LutWalk, EightBitTablesCreateTilesOnlyWhenZeroChanges) {
    CImageTile8 g;
    g.Resize(300, 200);
    g.SetPixel(5, 5, 100);
    // What matters is entry 0. An absent tile reads as zeros, so a table that keeps 0 can skip it,
    // while one that turns 0 into 10 has to create all 3 x 2 tiles.
    uint8_t keepZero[256], liftZero[256];
    for (int i = 0; i < 256; ++i) {
        keepZero[i] = uint8_t(i / 2);
        liftZero[i] = uint8_t(std::min(255, i + 10));
    }
    ApplyLutTiles8(Whole(300, 200), &g, keepZero);
    EXPECT_EQ(g.GetPixel(5, 5), 50);
    EXPECT_EQ(g.CountTiles(), 1);
    ApplyLutTiles8(Whole(300, 200), &g, liftZero);
    EXPECT_EQ(g.CountTiles(), 6);  // every tile of the walked range, filled
    EXPECT_EQ(g.GetPixel(299, 199), 10);
    // A mask of 128 gives an even mix: (128 x new + 127 x old) / 255.
    CImageTile8 h;
    h.Resize(100, 100);
    h.SetPixel(1, 1, 200);
    CImageTile8 mask;
    mask.Resize(100, 100);
    mask.SetPixel(1, 1, 128);
    uint8_t zero[256] = {};
    TFilterTarget t = Whole(100, 100);
    t.mask = &mask;
    ApplyLutTiles8(t, &h, zero);
    // The table's new value is 0, so only the old part remains: 127 x 200 / 255 = 99.
    EXPECT_EQ(h.GetPixel(1, 1), 127 * 200 / 255);
}

TEST(Homogenize, NonZeroPixelsTakeTheValueAndEmptyTilesStayAbsent) {
    CImageTile8 g;
    g.Resize(300, 200);
    g.SetPixel(3, 3, 40);
    // A zero inside a tile that exists counts as empty too, so the test is made per pixel and not
    // just per tile.
    g.SetPixel(4, 3, 0);
    HomogenizeTiles8(Whole(300, 200), &g, 200);
    EXPECT_EQ(g.GetPixel(3, 3), 200);
    EXPECT_EQ(g.GetPixel(4, 3), 0);
    EXPECT_EQ(g.CountTiles(), 1);
}

TEST(HsvFilter, IntegerRoundTripFactorsAndCaps) {
    const THsvShift identity = MakeHsvShift(0, 100 * 0.01, 100 * 0.01);
    EXPECT_EQ(identity.saturationPermille, 1000);
    // Green 3 comes back as 2 even with no shift asked for, so an identity shift is not a no-op on
    // every pixel.
    EXPECT_EQ(HsvShiftPixel(0xFF000309u, identity), 0xFF000209u);  // the integer model loses a step
    EXPECT_EQ(HsvShiftPixel(0xFFFF0000u, identity), 0xFFFF0000u);
    EXPECT_EQ(HsvShiftPixel(0xFF808080u, MakeHsvShift(180, 1, 1)), 0xFF808080u);  // greys have no hue
    EXPECT_EQ(HsvShiftPixel(0xFF808080u, MakeHsvShift(0, 1, 0.5)), 0xFF404040u);
    EXPECT_EQ(HsvShiftPixel(0xFFFF0000u, MakeHsvShift(360, 1, 1)), 0xFFFF0000u);
    EXPECT_EQ(HsvShiftPixel(0xFFFF0000u, MakeHsvShift(120, 1, 1)), 0xFF00FF00u);
    // The factor is scaled by 1000 and truncated. 3 x 0.01 lands just below 30 and gives 29, while
    // 57 x 0.01 reaches 570. The products are written out because a literal such as 0.57 can be a
    // different double.
    EXPECT_EQ(MakeHsvShift(0, 3 * 0.01, 1).saturationPermille, 29);
    EXPECT_EQ(MakeHsvShift(0, 58 * 0.01, 1).saturationPermille, 579);
    EXPECT_EQ(MakeHsvShift(0, 57 * 0.01, 1).saturationPermille, 570);
    // Value 200 doubled caps at 255; saturation 600 doubled caps at 1000.
    EXPECT_EQ(HsvShiftPixel(0xFFC8C8C8u, MakeHsvShift(0, 1, 2)), 0xFFFFFFFFu);
    // Saturation starts at (255 - 102) / 255 = 0.6; at the cap, green and blue fall to 0.
    EXPECT_EQ(HsvShiftPixel(0xFFFF6666u, MakeHsvShift(0, 2, 1)), 0xFFFF0000u);
}

TEST(ColorBalance, MidtonesOnlyAtTheWorkedStrength) {
    TBalanceParams red;
    red.red = 255;
    uint32_t grey = 0xFF808080u;
    BalancePixel(grey, red);
    uint32_t expect = 0xFF808080u;
    // The expected pixel goes through the same blend, so the check pins the strength, 63 at mid
    // grey, without repeating the blend's rounding.
    BlendPixelNormal(expect, 0xFFFF0000u, 63);
    EXPECT_EQ(grey, expect);
    // The strength fades to nothing at both ends: even with red at 255, levels 0, 1, 254 and 255
    // come back unchanged.
    for (uint32_t c : {0xFF000000u, 0xFF010101u, 0xFFFEFEFEu, 0xFFFFFFFFu}) {
        uint32_t p = c;
        BalancePixel(p, red);
        EXPECT_EQ(p, c);
    }
    TBalanceParams cyan;
    cyan.cyan = 255;
    cyan.mixType = 2;
    uint32_t mid = 0xFF808080u;
    BalancePixel(mid, cyan);
    EXPECT_EQ((mid >> 16) & 255, 0x80u);
    EXPECT_LT((mid >> 8) & 255, 0x80u);
    EXPECT_LT(mid & 255, 0x80u);
    CImageTile32 g;
    g.Resize(10, 10);
    // The same grey changes when it is opaque, so it is the zero alpha that keeps this one as it
    // was.
    g.SetPixel(1, 1, 0x00808080u);
    BalanceTiles32(Whole(10, 10), &g, red);
    EXPECT_EQ(g.GetPixel(1, 1), 0x00808080u);  // transparent pixels never change
}

TEST(Monochrome, LuminanceMeanAndSelectionMix) {
    CImageTile32 g;
    g.Resize(10, 10);
    g.SetPixel(0, 0, 0xFFFF0000u);
    g.SetPixel(1, 0, 0x00FF0000u);
    g.SetPixel(2, 0, 0xFFFFFFFFu);
    CImageTile32 h;
    // Both kernels write in place, so the second needs its own copy of the untouched pixels.
    h.Copy(g);
    MonoLumaTiles32(Whole(10, 10), &g);
    MonoAverageTiles32(Whole(10, 10), &h);
    // Pure red weighs 0.299 in the luminance, 255 x 0.299 = 76 (0x4C); the plain mean below is 255
    // / 3 = 85 (0x55).
    EXPECT_EQ(g.GetPixel(0, 0), 0xFF4C4C4Cu);
    EXPECT_EQ(h.GetPixel(0, 0), 0xFF555555u);
    EXPECT_EQ(g.GetPixel(1, 0), 0x00FF0000u);
    EXPECT_EQ(g.GetPixel(2, 0), 0xFFFFFFFFu);
    CImageTile32 s;
    s.Resize(10, 10);
    s.SetPixel(0, 0, 0xFFFF0000u);
    CImageTile8 mask;
    mask.Resize(10, 10);
    mask.SetPixel(0, 0, 128);
    TFilterTarget t = Whole(10, 10);
    t.mask = &mask;
    MonoLumaTiles32(t, &s);
    // This mix divides by 255: (128 x 76 + 127 x 255) / 255 = 165, and 128 x 76 / 255 = 38. The
    // 129 and 127 weights of the 32-bit table walk would make red 164.
    EXPECT_EQ(s.GetPixel(0, 0), 0xFFA52626u);  // (165, 38, 38)
}

// Every per-pixel kernel, with and without a selection at an offset: the same pixels at one
// thread and at four.
TEST(LutWalk, AMaskedTileReachesItsLastRowAndNoFurther) {
    CImage32 tile;
    tile.Resize(128, 128);
    std::fill_n(tile.pixels, 128 * 128, 0xFF102030u);
    CImage8 mask;
    mask.Resize(128, 128);
    // Only the last row is selected, so a loop that stops a row early misses it, and one that
    // mixes up rows changes a row checked below.
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) mask.SetPixel(x, y, y == 127 ? 255 : 0);
    uint8_t inv[256];
    for (int i = 0; i < 256; ++i) inv[i] = uint8_t(255 - i);
    ApplyLutTileMasked32(&tile, mask, inv, inv, inv);
    EXPECT_EQ(tile.GetPixel(5, 127), 0xFFEFDFCFu);
    EXPECT_EQ(tile.GetPixel(5, 126), 0xFF102030u);
    EXPECT_EQ(tile.GetPixel(5, 31), 0xFF102030u);
}

TEST(PixelKernels, ResultsDoNotDependOnTheThreadCount) {
    const auto paint = [](CImageTile32* g) {
        g->Resize(700, 400);
        // The seed restarts on each call, so both runs begin with identical pixels. Setting the
        // lowest alpha bit keeps painted pixels from being fully transparent, and the steps of 3
        // and 2 leave unpainted ones between them.
        uint32_t seed = 7;
        for (int32_t y = 0; y < 400; y += 3)
            for (int32_t x = 0; x < 700; x += 2) {
                seed = seed * 22695477u + 1;
                g->SetPixel(x, y, seed | 0x01000000u);
            }
    };
    CImageTile8 mask;
    mask.Resize(900, 500);
    for (int32_t y = 40; y < 300; ++y)
        for (int32_t x = 50; x < 600; ++x) mask.SetPixel(x, y, uint8_t(x + y));
    for (int masked = 0; masked < 2; ++masked) {
        std::vector<CImageTile32> out(2);
        for (int run = 0; run < 2; ++run) {
            SetFilterThreadCount(run == 0 ? 1 : 4);
            paint(&out[size_t(run)]);
            TFilterTarget t = Whole(700, 400);
            if (masked) {
                t.mask = &mask;
                // 13 is not a multiple of the tile size, so a layer tile reads its selection
                // across a mask tile border.
                t.offsetX = 13;
            }
            TLevelParams p;
            p.gamma = 1.7;
            // The kernels run as a chain on one grid, each working on what the one before it left.
            LevelTiles32(t, &out[size_t(run)], p, p, p);
            HsvTiles32(t, &out[size_t(run)], 40, 1.3, 0.9);
            TBalanceParams b;
            b.blue = 200;
            BalanceTiles32(t, &out[size_t(run)], b);
            MonoAverageTiles32(t, &out[size_t(run)]);
        }
        // Reset before comparing: ASSERT_EQ leaves the test at the first mismatch, and the thread
        // count would otherwise carry over into later tests.
        SetFilterThreadCount(0);
        for (int32_t y = 0; y < 400; ++y)
            for (int32_t x = 0; x < 700; ++x)
                ASSERT_EQ(out[0].GetPixel(x, y), out[1].GetPixel(x, y)) << x << "," << y << " masked " << masked;
    }
}

}  // namespace
}  // namespace tavu
