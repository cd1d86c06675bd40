/*
 * Checks the tile arithmetic for an offset start, an exact boundary, negative origins and the
 * largest extents.
 */
#include "image/tile_range.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tavu;

TEST(RectToTileRange, Cases) {
    // In the first case 130 / 128 gives column 1, and (256 + 127) / 128 + 2 gives 4.
    struct Case {
        NRECT r;
        int col, row, cols, rows;
    } cases[] = {
        {{130, 0, 256, 1}, 1, 0, 4, 3},
        {{0, 128, 128, 129}, 0, 1, 3, 4},
        {{-1, -200, 0, 0}, 0, -1, 2, 2},  // truncation toward zero
        {{0, 0, INT_MAX, INT_MAX}, 0, 0, 16777218, 16777218},
    };
    for (const Case& c : cases) {
        int32_t col, row, cols, rows;
        RectToTileRange(c.r, &col, &row, &cols, &rows);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(cols, c.cols);
        EXPECT_EQ(rows, c.rows);
    }
}
