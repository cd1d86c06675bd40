#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "image/image32.h"
#include "image/normalize_clip_rect.h"
#include "image/pixel_test_util.h"

using namespace tavu;
using tavu::testing_util::FillRandom;

TEST(Transform, IdentityCopiesAndQuarterTurnMapsAxes) {
    CImage32 src(9, 6), dst(9, 6);
    FillRandom(&src, 31);
    dst.Fill(0);
    dst.TransformFrom(src, 0, 1, 0, nullptr, 9 / 2, 6 / 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(dst.GetPixel(x, y), src.GetPixel(x, y));

    // A quarter turn about the centre of an 8 x 8 image: destination (X, Y) reads source
    // (8 - Y, X); the row that would read column 8 is left alone.
    CImage32 sq(8, 8), turned(8, 8);
    FillRandom(&sq, 32);
    turned.Fill(0x01020304u);
    turned.TransformFrom(sq, M_PI / 2, 1, 0, nullptr, 4, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(turned.GetPixel(x, y), y == 0 ? 0x01020304u : sq.GetPixel(8 - y, x)) << x << "," << y;

    // Scale 4 with the factor 2 across: two destination pixels per source pixel. Positions left
    // of the source floor to column -1 and are left alone.
    CImage32 wide(8, 2);
    wide.Fill(0x01020304u);
    const double factors[2] = {2, 1};
    wide.TransformFrom(src, 0, 4, 0, factors, 0, 0);
    EXPECT_EQ(wide.GetPixel(2, 1), 0x01020304u);
    EXPECT_EQ(wide.GetPixel(3, 1), src.GetPixel(0, 0));
    EXPECT_EQ(wide.GetPixel(4, 1), src.GetPixel(0, 0));
    EXPECT_EQ(wide.GetPixel(5, 1), src.GetPixel(1, 0));
    EXPECT_EQ(wide.GetPixel(6, 1), src.GetPixel(1, 0));
}

TEST(Transform, NegativeExtentsAndScaleZero) {
    CImage32 src(6, 6), dst(6, 6);
    FillRandom(&src, 33);
    dst.Fill(7);
    dst.TransformRectFrom(src, 0, 1, 0, nullptr, 4, 5, -3, -2, 3, 3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 3 && y >= 3 && y <= 4;
            EXPECT_EQ(dst.GetPixel(x, y), inside ? src.GetPixel(x, y) : 7u) << x << "," << y;
        }
    CImage32 untouched(6, 6);
    untouched.Fill(7);
    untouched.TransformFrom(src, 0.3, 0, 1, nullptr, 3, 3);
    EXPECT_TRUE(untouched.IsFilledWith(7));

    struct Case {
        int32_t x, y, w, h;
        bool ok;
        int32_t cx, cy, cw, ch;
    };
    const Case cases[] = {
        {4, 5, -3, -2, true, 1, 3, 3, 2},
        {-2, -2, 4, 4, true, 0, 0, 2, 2},
        {6, 0, 3, 3, false, 0, 0, 0, 0},
        {2, 2, 0, 3, false, 0, 0, 0, 0},
        {INT32_MAX, 0, INT32_MIN, 5, true, 0, 0, 6, 5},
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(NormalizeClipRect(6, 6, &x, &y, &w, &h), c.ok) << c.x << "," << c.y;
        if (c.ok) {
            EXPECT_EQ((std::array{x, y, w, h}), (std::array{c.cx, c.cy, c.cw, c.ch}));
        }
    }
}

TEST(Transform, BilinearSamples) {
    CImage32 src(3, 2);
    src.Fill(0);
    src.SetPixel(2, 0, 0xFF336699u);
    src.SetPixel(1, 1, 0x80FF0000u);
    uint32_t out = 1;
    // An exact position reads the pixel alone.
    CImage32::SampleBilinear(src, 2 << 16, 0, &out);
    EXPECT_EQ(out, 0xFF336699u);
    // Half-way to an absent neighbour: weights 127 and 128; the missing pixel lowers the alpha
    // and leaves the colour.
    CImage32::SampleBilinear(src, (2 << 16) + 32768, 0, &out);
    EXPECT_EQ(out, 0x7F336699u);
    // Half-way down from a transparent pixel to a half-transparent one.
    CImage32::SampleBilinear(src, 1 << 16, 32768, &out);
    EXPECT_EQ(out, (uint32_t(128 * 128 / 255) << 24) | 0xFF0000u);
    CImage32::SampleBilinear(src, -5 << 16, 0, &out);
    EXPECT_EQ(out, 0u);
}

TEST(Transform, FarPositionsNeverWrapBackIntoTheSource) {
    // At scale 1/65536 each destination pixel moves the source position by exactly 2^32 in 16.16:
    // in 32 bits every pixel would wrap onto the centre. Only the centre pixel maps inside.
    CImage32 src(4, 4);
    FillRandom(&src, 34);
    for (uint8_t bilinear : {0, 1}) {
        CImage32 dst(8, 8);
        dst.Fill(0x01020304u);
        dst.TransformFrom(src, 0, 1.0 / 65536, bilinear, nullptr, 1, 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (x != 4 || y != 4) {
                    ASSERT_EQ(dst.GetPixel(x, y), bilinear ? 0u : 0x01020304u) << x << "," << y;
                }
        EXPECT_NE(dst.GetPixel(4, 4), bilinear ? 0u : 0x01020304u);
        // Absurd scales saturate instead of overflowing.
        dst.TransformFrom(src, 0.2, 1e-300, bilinear, nullptr, 1, 1);
    }
}
