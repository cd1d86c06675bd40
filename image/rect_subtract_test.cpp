/*
 * Tests the subtraction twice: against a table of hand-worked pieces, and by counting pixels over
 * a sweep of placements. The table fixes the order of the pieces and the case code, while the
 * sweep looks only at the area covered. Both go through the same call, so a new split has to
 * satisfy its listed order as well as the pixel count.
 */
#include "image/rect_subtract.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(SubtractRect, WorkedCases) {
    // For b = (5, -5, 10, 10) only the corner (5, 5) lies inside a, so the result is the
    // full-width strip below y 5, then the 5 by 5 block to the left of b.
    const NRECT a(0, 0, 10, 10);
    struct Case {
        const char* what;
        NRECT b;
        bool ok;
        int code;
        std::vector<NRECT> pieces;
    } cases[] = {
        {"only the lower-left corner inside", {5, -5, 10, 10}, true, 5, {{0, 5, 10, 5}, {0, 0, 5, 5}}},
        {"inside", {2, 2, 4, 4}, true, 3, {a}},
        {"covering", {-5, -5, 30, 30}, true, 7, {a}},
        {"horizontal band", {-5, 3, 30, 4}, true, 6, {{0, 0, 10, 3}, {0, 7, 10, 3}}},
        {"vertical band", {3, -5, 4, 30}, true, 6, {{0, 0, 3, 10}, {7, 0, 3, 10}}},
        {"touching at the right edge", {10, 0, 5, 5}, true, 2, {a}},
        {"equal", a, false, 1, {}},
        {"empty", {}, true, 0, {a}},
        {"top corners inside", {2, 4, 6, 10}, true, 4, {{0, 0, 10, 4}, {0, 4, 2, 6}, {8, 4, 2, 6}}},
    };
    for (const Case& c : cases) {
        std::vector<NRECT> pieces{NRECT(7, 7, 7, 7)};  // the subtraction only appends
        // -1 is no case code, so a call that fails to set it is noticed.
        int32_t code = -1;
        EXPECT_EQ(SubtractRect(a, c.b, &pieces, &code), c.ok) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        ASSERT_EQ(pieces.size(), c.pieces.size() + 1) << c.what;
        // Results start at index 1, after the rectangle placed there beforehand.
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(pieces[i + 1], c.pieces[i]) << c.what << " " << i;
    }
}

// Except where a is returned whole, the pieces with positive extent cover exactly a minus b,
// each pixel once. B is moved over every position and size around a small A.
TEST(SubtractRect, PiecesCoverTheDifferenceExactlyOnce) {
    // a covers columns 2 to 7 and rows 3 to 7; the scanned pixels run from -3 to 13 both ways, so
    // a piece spilling over a's border is counted too.
    const NRECT a(2, 3, 6, 5);
    for (int bx = -2; bx <= 10; ++bx)
        for (int by = -2; by <= 10; ++by)
            for (int bw = 1; bw <= 12; bw += 3)
                for (int bh = 1; bh <= 12; bh += 2) {
                    NRECT b(bx, by, bw, bh);
                    std::vector<NRECT> pieces;
                    int32_t code = -1;
                    if (!SubtractRect(a, b, &pieces, &code)) continue;
                    // These cases return a whole, so the pixels shared with b would be counted as
                    // well.
                    if (code == 3 || code == 7) continue;
                    for (int y = -3; y < 14; ++y)
                        for (int x = -3; x < 14; ++x) {
                            int hits = 0;
                            for (const NRECT& p : pieces)
                                if (p.width > 0 && p.height > 0 && p.Contains(x, y)) ++hits;
                            // A count of 0 where 1 is wanted means a gap, and 2 means overlapping
                            // pieces.
                            int want = a.Contains(x, y) && !b.Contains(x, y) ? 1 : 0;
                            ASSERT_EQ(hits, want) << "b=(" << bx << "," << by << "," << bw << "," << bh
                                                  << ") code " << code << " pixel " << x << "," << y;
                        }
                }
}
