/*
 * Checks the clipping functions against results worked out by hand. The functions change their
 * arguments in place, so the tests pass copies or locals and then look at what is left. Same-scale
 * blits and rectangles run through tables of cases, while scaled blits and lines use separate
 * values, since there a cut on one side moves the other by a scale or a slope.
 */
#include "image/blit_clip.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tavu;

namespace {

// Joins the six fields into one string, so that a single comparison covers them and a failure
// prints both rectangles whole.
std::string Show(const TBltRect& r) {
    return "src(" + std::to_string(r.srcX) + "," + std::to_string(r.srcY) + ") size(" +
           std::to_string(r.width) + "," + std::to_string(r.height) + ") dst(" + std::to_string(r.dstX) +
           "," + std::to_string(r.dstY) + ")";
}

}  // namespace

// In the first case the destination start (-3, -4) cuts 3 columns and 4 rows, which moves the
// source start to (3, 4) and leaves 7 x 6; the 5 x 5 destination then cuts that to 5 x 5. In the
// last case a start of 5 plus the uncut extent INT_MAX would not fit in 32 bits.
TEST(ClipBltRect, Cases) {
    struct Case {
        const char* what;
        int sw, sh, dw, dh;
        TBltRect in;
        bool ok;
        TBltRect out;  // checked only when ok
    } cases[] = {
        {"whole source at negative destination",
         10,
         10,
         5,
         5,
         {0, 0, 10, 10, -3, -4},
         true,
         {3, 4, 5, 5, 0, 0}},
        {"source left of destination", 10, 10, 5, 5, {0, 0, 4, 4, -4, 0}, false, {}},
        {"source above destination", 10, 10, 5, 5, {0, 0, 4, 4, 0, -4}, false, {}},
        {"destination start beyond far edge", 10, 10, 5, 5, {0, 0, 4, 4, 5, 0}, false, {}},
        {"source start beyond far edge", 10, 10, 5, 5, {10, 0, 4, 4, 0, 0}, false, {}},
        {"negative source start moves destination",
         10,
         10,
         10,
         10,
         {-2, -1, 5, 5, 1, 1},
         true,
         {0, 0, 3, 4, 3, 2}},
        {"source far edges", 10, 10, 20, 20, {8, 7, 5, 5, 0, 0}, true, {8, 7, 2, 3, 0, 0}},
        {"destination far edges", 20, 20, 10, 10, {0, 0, 8, 8, 6, 5}, true, {0, 0, 4, 5, 6, 5}},
        {"extent near the 32-bit limit",
         10,
         10,
         10,
         10,
         {0, 0, INT_MAX, INT_MAX, -5, -5},
         true,
         {5, 5, 5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        TBltRect r = c.in;
        bool ok = ClipBltRect(c.sw, c.sh, c.dw, c.dh, &r);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (ok && c.ok) {
            EXPECT_EQ(Show(r), Show(c.out)) << c.what;
        }
    }
}

TEST(ClipScaledBltRect, SourceStartFollowsWholeDestinationPixel) {
    // Scale 2 with the destination starting half-way into pixel 2: drawing starts at pixel 2,
    // so the source starts one source pixel earlier.
    TScaledBltRect r{10, 0, 20, 20, 2.5, 0, 10, 10};
    ASSERT_TRUE(ClipScaledBltRect(100, 100, 100, 100, &r));
    // The half pixel from 2 to 2.5 is worth 0.5 * 2 = 1 source pixel, so 10 becomes 9. The
    // destination start keeps its fraction; only the source start moves.
    EXPECT_DOUBLE_EQ(r.srcX, 9);
    EXPECT_DOUBLE_EQ(r.dstX, 2.5);
    EXPECT_DOUBLE_EQ(r.scaleX, 2);
    EXPECT_DOUBLE_EQ(r.scaleY, 2);

    // The same move from source start 0 would give -1, outside the image, so the start must stop
    // at 0.
    TScaledBltRect z{0, 0, 20, 20, 2.5, 0, 10, 10};
    ASSERT_TRUE(ClipScaledBltRect(100, 100, 100, 100, &z));
    EXPECT_DOUBLE_EQ(z.srcX, 0);
}

TEST(ClipScaledBltRect, ClipsEachEdge) {
    // Negative destination start: the source start advances by scale × overhang.
    TScaledBltRect a{0, 0, 20, 20, -5, 0, 10, 10};
    ASSERT_TRUE(ClipScaledBltRect(100, 100, 100, 100, &a));
    EXPECT_DOUBLE_EQ(a.srcX, 10);
    EXPECT_DOUBLE_EQ(a.srcWidth, 10);
    EXPECT_DOUBLE_EQ(a.dstX, 0);
    EXPECT_DOUBLE_EQ(a.dstWidth, 5);

    // Negative source start: the destination moves right by overhang / scale.
    TScaledBltRect b{-4, 0, 20, 20, 0, 0, 10, 10};
    ASSERT_TRUE(ClipScaledBltRect(100, 100, 100, 100, &b));
    EXPECT_DOUBLE_EQ(b.srcX, 0);
    EXPECT_DOUBLE_EQ(b.dstX, 2);
    EXPECT_DOUBLE_EQ(b.dstWidth, 8);

    // Destination far edge, then the source far edge with the width rounded up.
    TScaledBltRect c{0, 0, 20, 20, 8, 0, 10, 10};
    ASSERT_TRUE(ClipScaledBltRect(100, 100, 12, 100, &c));
    EXPECT_DOUBLE_EQ(c.dstWidth, 4);
    TScaledBltRect d{15, 0, 20, 20, 0, 0, 10, 10};
    ASSERT_TRUE(ClipScaledBltRect(20, 100, 100, 100, &d));
    EXPECT_DOUBLE_EQ(d.dstWidth, 3);  // 2.5 rounded up

    // A zero extent on either side must be refused: the scale is 20 / 0 here, and 0 for the next
    // blit, where an overhang could not be divided by it.
    TScaledBltRect empty{0, 0, 20, 20, 0, 0, 0, 10};
    EXPECT_FALSE(ClipScaledBltRect(100, 100, 100, 100, &empty));
    TScaledBltRect noSource{0, 0, 0, 20, 0, 0, 10, 10};
    EXPECT_FALSE(ClipScaledBltRect(100, 100, 100, 100, &noSource));
    // Columns run from 0 to 99, so a start at 100 already lies outside.
    TScaledBltRect outside{0, 0, 20, 20, 100, 0, 10, 10};
    EXPECT_FALSE(ClipScaledBltRect(100, 100, 100, 100, &outside));
}

// The four numbers are x, y, width and height. INT_MIN + INT_MAX is -1, so that rectangle ends
// left of the image, while -5 + INT_MAX still reaches past it and leaves the full 10 x 10.
TEST(ClipRectToSize, Cases) {
    struct Case {
        NRECT in;
        bool ok;
        NRECT out;
    } cases[] = {
        {{10, 0, 5, 5}, false, {}},  // touches the image only at its right edge
        {{0, 10, 5, 5}, false, {}},
        {{-5, 0, 5, 5}, false, {}},
        {{0, 0, 0, 5}, false, {}},
        {{2, 3, 4, 4}, true, {2, 3, 4, 4}},
        {{-3, -2, 20, 20}, true, {0, 0, 10, 10}},
        {{8, 9, 5, 5}, true, {8, 9, 2, 1}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false, {}},
        {{-5, -5, INT_MAX, INT_MAX}, true, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        NRECT r = c.in;
        EXPECT_EQ(ClipRectToSize(10, 10, &r), c.ok) << c.in.x << "," << c.in.y;
        if (c.ok) {
            EXPECT_EQ(r, c.out) << c.in.x << "," << c.in.y;
        }
    }
}

// The x extent 20 exceeds the y extent 10. After the exchange the line runs from (-5, 10) to (15,
// 0) with slope -0.5, so y is 10 - 2.5 = 7.5 at x = 0 and 10 - 7.5 = 2.5 at x = 10.
TEST(ClipLineToRect, XMajorSwapsAndClipsTheMajorAxisOnly) {
    double x0 = 15, y0 = 0, x1 = -5, y1 = 10;
    bool swapped, xMajor;
    ASSERT_TRUE(ClipLineToRect(&x0, &y0, &x1, &y1, NRECT(0, 0, 10, 10), &swapped, &xMajor));
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(xMajor);
    EXPECT_DOUBLE_EQ(x0, 0);
    EXPECT_DOUBLE_EQ(y0, 7.5);
    EXPECT_DOUBLE_EQ(x1, 10);
    EXPECT_DOUBLE_EQ(y1, 2.5);
}

TEST(ClipLineToRect, VerticalAndDiagonalAreYMajor) {
    bool swapped, xMajor;
    double x0 = 3, y0 = 20, x1 = 3, y1 = -4;
    ASSERT_TRUE(ClipLineToRect(&x0, &y0, &x1, &y1, NRECT(0, 0, 10, 10), &swapped, &xMajor));
    EXPECT_FALSE(xMajor);
    EXPECT_TRUE(swapped);
    EXPECT_DOUBLE_EQ(y0, 0);
    EXPECT_DOUBLE_EQ(y1, 10);
    EXPECT_DOUBLE_EQ(x0, 3);

    double a0 = 0, b0 = -2, a1 = 12, b1 = 10;  // equal extents count as y-major
    ASSERT_TRUE(ClipLineToRect(&a0, &b0, &a1, &b1, NRECT(0, 0, 10, 10), &swapped, &xMajor));
    EXPECT_FALSE(xMajor);
    EXPECT_FALSE(swapped);
    // Cutting y from -2 to 0 moves x by the same 2, as the slope is 1.
    EXPECT_DOUBLE_EQ(a0, 2);
    EXPECT_DOUBLE_EQ(b0, 0);
    EXPECT_DOUBLE_EQ(a1, 12);  // the minor axis is left to the caller
}

// In these cases the segment lies inside the rectangle's range on its major axis and outside on
// the minor one, so cutting the major axis alone would keep it whole. The minor axis needs its own
// test for both ends beyond the same side.
TEST(ClipLineToRect, SegmentsWhollyOnOneSideMiss) {
    bool swapped, xMajor;
    struct Case {
        double x0, y0, x1, y1;
    } misses[] = {{-3, 0, -1, 9}, {0, -3, 9, -1}, {11, 0, 12, 9}, {0, 11, 9, 12}};
    for (auto c : misses) {
        EXPECT_FALSE(ClipLineToRect(&c.x0, &c.y0, &c.x1, &c.y1, NRECT(0, 0, 10, 10), &swapped, &xMajor))
            << c.x0 << "," << c.y0;
    }
}
