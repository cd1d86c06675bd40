#include "image/poly_sides.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(PolySides, SlopesAndDirections) {
    const CVector2<double> p[] = {{0, 0}, {4, 2}, {4, 10}, {-2, 10}};
    CPolySides s;
    for (int i = 0; i < 4; ++i) s.AddSide(&p[i], &p[(i + 1) % 4]);
    EXPECT_EQ(s.sides[0].dxdy, 0);  // nothing before the slopes are computed
    s.ComputeSlopes();
    struct Want {
        double dxdy;
        bool mostlyHorizontal, downward;
    } want[] = {{2, true, true}, {0, false, true}, {0, true, false}, {-0.2, false, false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(s.sides[i].dxdy, want[i].dxdy) << i;
        EXPECT_EQ(s.sides[i].mostlyHorizontal, want[i].mostlyHorizontal) << i;
        EXPECT_EQ(s.sides[i].downward, want[i].downward) << i;
    }
    s.Clear();
    EXPECT_TRUE(s.sides.empty());
}

TEST(PolySides, BandSelectionMeetsTheClosedBandInListOrder) {
    const CVector2<double> p[] = {{0, 0}, {0, 10}, {5, 16}, {5, 30}, {9, 31}, {1, 40}, {2, 40}, {3, 32}};
    CPolySides s;
    s.AddSide(&p[1], &p[0]);  // 0..10: above the band [16, 32]
    s.AddSide(&p[0], &p[2]);  // 0..16: touches its top
    s.AddSide(&p[3], &p[4]);  // 30..31: inside
    s.AddSide(&p[2], &p[5]);  // 16..40: reaches through it
    s.AddSide(&p[5], &p[6]);  // horizontal at 40: below
    s.AddSide(&p[7], &p[5]);  // 32..40: touches its bottom
    CPolySides band;
    s.SelectSidesInBand(&band, 16.0, 16.0);
    ASSERT_EQ(band.sides.size(), 4u);
    EXPECT_EQ(band.sides[0].p0, &p[0]);
    EXPECT_EQ(band.sides[1].p0, &p[3]);
    EXPECT_EQ(band.sides[2].p0, &p[2]);
    EXPECT_EQ(band.sides[3].p0, &p[7]);
}

// The sample line lies kScanlineOffset below y. A side counts from its top end (included) to its
// bottom end (excluded), in either direction.
TEST(PolySides, CrossingIsHalfOpenBelowTheOffsetLine) {
    const double v = 5.0 + kScanlineOffset;  // a vertex exactly on the sample line of y = 5
    const CVector2<double> p[] = {{10, v - 4}, {14, v}, {10, v + 4}, {0, 3}, {8, 3}};
    CPolySides s;
    s.AddSide(&p[0], &p[1]);  // ends on the line
    s.AddSide(&p[1], &p[2]);  // starts on the line
    s.AddSide(&p[2], &p[1]);  // the same, drawn upward
    s.AddSide(&p[3], &p[4]);  // horizontal
    s.ComputeSlopes();
    double x = -1;
    EXPECT_FALSE(s.GetXAtScanline(0, 5.0, &x));
    EXPECT_TRUE(s.GetXAtScanline(1, 5.0, &x));
    EXPECT_DOUBLE_EQ(x, 14);
    EXPECT_TRUE(s.GetXAtScanline(2, 5.0, &x));
    EXPECT_DOUBLE_EQ(x, 14);
    EXPECT_TRUE(s.GetXAtScanline(0, 3.0, &x));
    EXPECT_NEAR(x, 12, 1e-9);  // halfway down the first side
    EXPECT_FALSE(s.GetXAtScanline(3, 3.0 - kScanlineOffset, &x));
    EXPECT_FALSE(s.GetXAtScanline(0, 100.0, &x));
    EXPECT_FALSE(s.GetXAtScanline(4, 3.0, &x));
    EXPECT_FALSE(s.GetXAtScanline(-1, 3.0, &x));
}
