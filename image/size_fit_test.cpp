/*
 * Checks aspect-ratio fitting against a table of whole-number results, and the rotated bounding
 * box at angles whose extents are known.
 */
#include "image/size_fit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavu;

TEST(FitSizeKeepAspect, Cases) {
    struct Case {
        int boxW, boxH, srcW, srcH;
        NRECT want;
    } cases[] = {
        {50, 50, 200, 100, {0, 0, 50, 25}}, {50, 50, 100, 200, {0, 0, 25, 50}},
        {40, 30, 7, 0, {0, 0, 30, 30}},  // zero source height counts as square
        {40, 30, 0, 9, {0, 0, 0, 30}},   // zero source width: height-limited
        {0, 30, 0, 9, {0, 0, 0, 30}},       {100, 10, 3, 1, {0, 0, 30, 10}},
        {10, 100, 1, 3, {0, 0, 10, 30}},
    };
    for (const Case& c : cases) {
        // Starting from nonzero fields shows that the position is overwritten along with the size.
        NRECT r(9, 9, 9, 9);
        FitSizeKeepAspect(c.boxW, c.boxH, c.srcW, c.srcH, &r);
        EXPECT_EQ(r, c.want) << c.boxW << "x" << c.boxH << " " << c.srcW << "x" << c.srcH;
    }
}

TEST(GetRotatedExtent, TurnsTheSizeAboutItsCentre) {
    double w, h;
    GetRotatedExtent(NRECT(100, 200, 40, 10), 0, &w, &h);
    EXPECT_DOUBLE_EQ(w, 40);
    EXPECT_DOUBLE_EQ(h, 10);
    // A quarter turn swaps the sides; the cosine of M_PI / 2 is not exactly 0 in doubles, so the
    // comparison needs a tolerance.
    GetRotatedExtent(NRECT(0, 0, 40, 10), M_PI / 2, &w, &h);
    EXPECT_NEAR(w, 10, 1e-9);
    EXPECT_NEAR(h, 40, 1e-9);
    GetRotatedExtent(NRECT(0, 0, 10, 10), M_PI / 4, &w, &h);
    EXPECT_NEAR(w, 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(h, 10 * std::sqrt(2.0), 1e-9);
}
