/*
 * Pins the guarded math helpers at the inputs where plain arithmetic would go wrong: halves, NaN,
 * infinities, the int limits and zero arguments. Most tests loop over a small table and print the
 * failing input.
 */
#include "image/safe_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace tavu;

TEST(SafeMath, RoundHalfAway) {
    // The last entry lies far beyond 32 bits, yet its half is exact in a double, so it must still
    // round up.
    struct Case {
        double x, want;
    } cases[] = {{2.5, 3},     {-2.5, -3},    {2.4999, 2}, {-0.5, -1}, {0.0, 0},
                 {0.49999, 0}, {-0.49999, 0}, {7.0, 7},    {-7.0, -7}, {1e12 + 0.5, 1e12 + 1}};
    for (auto c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.want) << c.x;
}

TEST(SafeMath, TruncToInt32Saturates) {
    struct Case {
        double v;
        int32_t want;
    } cases[] = {{2.9, 2}, {-2.9, -2}, {3e9, INT_MAX}, {-3e9, INT_MIN}, {NAN, 0}, {INFINITY, INT_MAX}};
    for (auto c : cases) EXPECT_EQ(TruncToInt32(c.v), c.want) << c.v;
}

TEST(FractionalPart, KeepsTheSign) {
    EXPECT_DOUBLE_EQ(FractionalPart(2.75), 0.75);
    // Truncation takes -2 from -2.75 and leaves -0.75; rounding down to -3 would leave 0.25.
    EXPECT_DOUBLE_EQ(FractionalPart(-2.75), -0.75);
    EXPECT_EQ(FractionalPart(5.0), 0.0);
}

TEST(SafeMath, WrapCoordinate) {
    // A multiple such as -8 must give 0, not n. For INT_MIN, 2147483648 % 7 is 2, so the answer is
    // 7 - 2 = 5.
    struct Case {
        int v, n, want;
    } cases[] = {{-1, 8, 7}, {-8, 8, 0},          {9, 8, 1},      {0, 8, 0},
                 {-9, 8, 7}, {INT_MIN, 7, 7 - 2}, {INT_MAX, 8, 7}};
    for (auto c : cases) EXPECT_EQ(WrapCoordinate(c.v, c.n), c.want) << c.v << " mod " << c.n;
}

TEST(SafeMath, IsPowerOfTwo) {
    struct Case {
        int v;
        bool want;
    } cases[] = {{0, true},
                 {1, true},
                 {64, true},
                 {6, false},
                 {0x40000000, true},
                 {0x40000001, false},
                 {INT_MIN, true} /* bit 31 is not looked at */,
                 {-1, false}};
    for (auto c : cases) EXPECT_EQ(IsPowerOfTwo(c.v), c.want) << c.v;
}

TEST(SafeMath, GuardedFunctions) {
    EXPECT_EQ(SafeAtan2(0, 0), 0);
    EXPECT_EQ(SafeAtan2(-1, 0), -1.5707963267948966);
    EXPECT_EQ(SafeAtan2(3, 0), 1.5707963267948966);
    // The signs of both arguments pick the quadrant; the bare quotient -1 would give -pi/4.
    EXPECT_DOUBLE_EQ(SafeAtan2(1, -1), 3 * M_PI / 4);
    EXPECT_EQ(SafeSqrt(-4), 0);
    EXPECT_EQ(SafeSqrt(0), 0);
    EXPECT_EQ(SafeSqrt(6.25), 2.5);
    EXPECT_DOUBLE_EQ(DegToRad(180), M_PI);
    EXPECT_DOUBLE_EQ(RadToDeg(M_PI / 2), 90);
}
