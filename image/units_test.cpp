/*
 * Checks resolution conversions against whole numbers and length conversions as doubles, including
 * zero, negative and extreme input.
 */
#include "image/units.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(Units, ResolutionConversions) {
    struct Case {
        int ppm, dpi;
    } toDpi[] = {{2835, 72}, {3780, 96}, {23622, 600}, {0, 0}, {-2835, -72}};
    // The streamed input names the failing row of the table.
    for (auto c : toDpi) EXPECT_EQ(PpmToDpi(c.ppm), c.dpi) << c.ppm;
    struct Case2 {
        int dpi, ppm;
    } toPpm[] = {{72, 2835}, {600, 23622}, {96, 3780}, {300, 11811}, {0, 0}};
    for (auto c : toPpm) EXPECT_EQ(DpiToPpm(c.dpi), c.ppm) << c.dpi;
    // A resolution whose metre count leaves the 32-bit range saturates instead of wrapping.
    EXPECT_EQ(DpiToPpm(INT32_MAX), INT32_MAX);
}

TEST(Units, Lengths) {
    EXPECT_DOUBLE_EQ(InchToPixel(1.5, 600), 900);
    // The inch factor is a rounded constant, so the product may miss 600 by a last digit; hence
    // the tolerance.
    EXPECT_NEAR(CmToPixel(2.54, 600), 600, 1e-9);
    EXPECT_DOUBLE_EQ(PixelToInch(300, 600), 0.5);
    EXPECT_NEAR(PixelToCm(600, 600), 2.54, 1e-12);
    // A resolution of 0 has to answer 0 instead of dividing by it.
    EXPECT_EQ(PixelToInch(300, 0), 0);
    EXPECT_EQ(PixelToCm(300, 0), 0);
}
