// The halftone screens: cell sizes, the ends of the level range, the dot lattice's checkerboard at
// level 128, line cells, the mixing of levels between two cells, and the 1-bit disc.
#include "document/halftone_data.h"

#include <gtest/gtest.h>

#include "image/round_dab.h"

namespace tavu {
namespace {

// GetPixel gives 0 or 1 here, so the plain sum is the number of set pixels; the disc test uses it
// on a whole image as well.
int32_t CountCell(const CImage1& cell) {
    int32_t n = 0;
    for (int32_t y = 0; y < cell.height; ++y)
        for (int32_t x = 0; x < cell.width; ++x) n += cell.GetPixel(x, y);
    return n;
}

TEST(HalftoneData, CellSizesFollowLinesAndResolution) {
    // Lines take 600 / 60 = 10 as it is; dots divide it by 1.414, and 7.07 rounds to 7, as 84.85
    // rounds to 85. The quotient 0.6 and the zero or negative inputs end at the floor of 2, while
    // 1 line at 32760 dpi, about 23165, is held to the dot limit.
    const struct {
        uint8_t type;
        double lines;
        int32_t dpi, side;
    } cases[] = {{1, 60, 600, 7}, {2, 60, 600, 10}, {3, 60, 600, 10}, {1, 5, 600, 85}, {2, 1000, 600, 2},
                 {1, 0, 600, 2},  {1, 60, 0, 2},    {2, -3, 600, 2},  {1, 1, 32760, CHalftoneData::kMaxDotCell}};
    for (const auto& c : cases) {
        CHalftoneData h;
        h.Setup(c.type, c.lines, c.dpi);
        EXPECT_EQ(h.cellWidth, c.side) << int(c.type) << " " << c.lines << " " << c.dpi;
        EXPECT_EQ(h.cellHeight, c.side);
        EXPECT_TRUE(h.IsSetUp());
    }
}

// Ink is counted over a fixed 240 x 240 window while the level climbs, so a screen that loses
// pixels from one sampled level to the next fails. The window starts at y = -40, where remainders
// can be negative, yet level 255 must still set every bit.
TEST(HalftoneData, EveryScreenKeepsTheEndsAndGrowsWithTheLevel) {
    for (uint8_t type : {1, 2, 3}) {
        for (double lines : {60.0, 5.0}) {
            CHalftoneData h;
            h.Setup(type, lines, 600);
            int32_t previous = -1;
            // Steps of 5 land exactly on 255 (51 x 5), so the last pass checks the full end.
            for (int32_t level = 0; level <= 255; level += 5) {
                int32_t n = 0;
                for (int32_t y = -40; y < 200; ++y)
                    for (int32_t x = 0; x < 240; ++x) n += h.GetBit(x, y, level);
                if (level == 0) {
                    EXPECT_EQ(n, 0);
                }
                if (level == 255) {
                    EXPECT_EQ(n, 240 * 240);
                }
                EXPECT_GE(n, previous) << int(type) << " " << lines << " " << level;
                previous = n;
            }
        }
    }
}

// At 128 the growing dot has filled its even cell and the clear dot of an odd cell has not begun
// to shrink, so a pixel's bit depends only on the parity of its cell.
TEST(HalftoneData, DotsAtLevel128AreACheckerboardOfCells) {
    for (double lines : {60.0, 5.0}) {  // small cells and large cells
        CHalftoneData h;
        h.Setup(1, lines, 600);
        const int32_t a = h.cellWidth;
        for (int32_t cy = 0; cy < 3; ++cy)
            for (int32_t cx = 0; cx < 3; ++cx) {
                const bool even = (cx + cy) % 2 == 0;
                for (int32_t y = 0; y < a; y += 3)
                    for (int32_t x = 0; x < a; x += 3)
                        ASSERT_EQ(h.GetBit(cx * a + x, cy * a + y, 128), even) << lines;
                // Below 128 an odd cell never inks; from 128 an even cell is full.
                EXPECT_FALSE(h.GetBit(a + 1, 1, 127) && !even);
            }
    }
}

TEST(HalftoneData, SmallDotCellsMixNeighbouringLevelsByTheOrderedMatrix) {
    CHalftoneData h;
    h.Setup(1, 60, 600);  // 7 x 7: levels 0 to 2 share the clear cell, level 3 has one pixel
    const std::vector<CImage1>& cells = *h.cells;
    EXPECT_EQ(CountCell(cells[0]), 0);
    EXPECT_EQ(CountCell(cells[2]), 0);
    EXPECT_EQ(CountCell(cells[3]), 1);
    EXPECT_EQ(h.mix[0], 0);
    // Level 1 is a third of the way from level 0 to level 3: 64 / 3 = 21.3, cut to 21. Level 2 is
    // two thirds of the way, 42.7 cut to 42.
    EXPECT_EQ(h.mix[1], 21);
    EXPECT_EQ(h.mix[2], 42);
    EXPECT_EQ(h.lower[1], 0);
    EXPECT_EQ(h.upper[1], 3);
    // Level 1 shows the one-pixel dot in 22 of every 64 even cells (over 16 x 8 cells: 44 of 128 even).
    int32_t dotted = 0;
    for (int32_t cy = 0; cy < 16; ++cy)
        for (int32_t cx = 0; cx < 16; ++cx) {
            // Odd cells stay clear below level 128, so only the 128 even cells of these 256 can
            // show the dot.
            if ((cx + cy) % 2) continue;
            bool any = false;
            for (int32_t y = 0; y < 7; ++y)
                for (int32_t x = 0; x < 7; ++x) any |= h.GetBit(cx * 7 + x, cy * 7 + y, 1);
            dotted += any;
        }
    EXPECT_EQ(dotted, 44);
}

TEST(HalftoneData, LineCellsFillRowsOrColumnsAndNegativeRemaindersReadClear) {
    CHalftoneData across, down;
    across.Setup(2, 60, 600);
    down.Setup(3, 60, 600);
    const CImage1& c = (*across.cells)[128];
    EXPECT_EQ(CountCell(c), 51);  // five rows and the sixth row's first pixel
    EXPECT_EQ(c.GetPixel(0, 5), 1);
    EXPECT_EQ(c.GetPixel(1, 5), 0);
    // The column screen must be the row screen with x and y swapped, checked below, at and above
    // half ink.
    for (int32_t level : {40, 128, 200})
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x)
                ASSERT_EQ((*across.cells)[size_t(level)].GetPixel(x, y), (*down.cells)[size_t(level)].GetPixel(y, x));
    // In C++ -3 % 10 is -3, not 7, so the lookup falls outside the cell and reads 0.
    EXPECT_FALSE(across.GetBit(-3, -3, 128));
}

TEST(HalftoneData, CopiesShareCellsAndNoScreenFallsBackToHalf) {
    CHalftoneData h;
    h.Setup(1, 60, 600);
    const CHalftoneData copy = h;
    EXPECT_EQ(copy.cells.get(), h.cells.get());
    // This drops only h's share of the cells; copy keeps them alive. The type stays 1, so it is
    // the null pointer that sends GetBit to the comparison with 128.
    h.FreeCells();
    EXPECT_EQ(h.type, 1);
    EXPECT_FALSE(h.IsSetUp());
    EXPECT_TRUE(h.GetBit(3, 3, 128));
    EXPECT_FALSE(h.GetBit(3, 3, 127));
    EXPECT_TRUE(copy.IsSetUp());
}

TEST(RoundDab1, DiscsAreSetByCornersAndHalfCoverage) {
    CImage1 image;
    ASSERT_TRUE(image.Resize(40, 40));
    image.Fill(0);
    TDabParam8 p;
    p.value = 1;
    p.grid = TParam3(20, 1, 1);
    ASSERT_TRUE(image.DrawRoundDab(20, 20, 10, p));
    EXPECT_EQ(image.GetPixel(20, 20), 1);
    // The probes down column 20 lie 9 and 11 pixels from the centre, on either side of the radius
    // of 10.
    EXPECT_EQ(image.GetPixel(20, 29), 1);
    EXPECT_EQ(image.GetPixel(20, 31), 0);
    EXPECT_EQ(image.GetPixel(31, 20), 0);
    const int32_t area = CountCell(image);
    // The ideal area is pi x 10 x 10, about 314; the margin allows for rim pixels that are either
    // wholly set or wholly clear.
    EXPECT_NEAR(area, 314, 12);
    // Refused draws: a zero radius, one just past the limit of 500, and a disc wholly off the
    // image.
    EXPECT_FALSE(image.DrawRoundDab(20, 20, 0, p));
    EXPECT_FALSE(image.DrawRoundDab(20, 20, 501, p));
    EXPECT_FALSE(image.DrawRoundDab(-100, -100, 5, p));
}

}  // namespace
}  // namespace tavu
