#include <gtest/gtest.h>

#include <cmath>

#include "image/image32.h"
#include "image/pixel_test_util.h"
#include "image/rotated_row.h"

using namespace tavu;
using tavu::testing_util::FillRandom;
using tavu::testing_util::PixelRandom;
using tavu::testing_util::ScopedSimdLevel;
using tavu::testing_util::SimdLevelName;
using tavu::testing_util::SupportedSimdLevels;

namespace {

constexpr uint32_t kMark = 0x5A01020Au;

}  // namespace

TEST(DrawRotated, NearestCopiesAndMirrors) {
    CImage32 src(10, 7), dst(10, 7);
    FillRandom(&src, 41);
    dst.Fill(kMark);
    dst.DrawRotated(src, 0, 1, 0, nullptr, 5, 3);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(dst.GetPixel(x, y), src.GetPixel(x, y));

    // Factor -1 across: column X shows source column 10 - X; column 0 would read column 10, which
    // does not exist, and keeps its value.
    const double mirror[2] = {-1, 1};
    dst.Fill(kMark);
    dst.DrawRotated(src, 0, 1, 0, mirror, 5, 3);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(dst.GetPixel(x, y), x == 0 ? kMark : src.GetPixel(10 - x, y));

    // Scale 0 and a rectangle clipped to nothing draw nothing.
    dst.Fill(kMark);
    dst.DrawRotated(src, 0.4, 0, 0, nullptr, 5, 3);
    dst.DrawRotatedRect(src, 0, 1, 1, nullptr, 10, 0, 4, 4, 5, 3);
    dst.DrawRotatedRect(src, 0, 1, 0, nullptr, 2, 2, 0, 3, 5, 3);
    EXPECT_TRUE(dst.IsFilledWith(kMark));
}

TEST(DrawRotated, BilinearBlocks) {
    // At angle 0 and scale 1 with the centre on (2, 1), destination (X, Y) reads the block whose
    // top-left is source (X, Y - 1), at fraction 0.
    CImage32 src(4, 3);
    src.Fill(0x80406080u);            // uniform: copied whole, alpha included
    src.SetPixel(2, 1, 0xFF000000u);  // black beside red
    src.SetPixel(3, 1, 0xFFFF0000u);
    CImage32 dst(4, 4);
    dst.Fill(kMark);
    dst.DrawRotated(src, 0, 1, 1, nullptr, 2, 1);
    EXPECT_EQ(dst.GetPixel(0, 1), 0x80406080u);
    // The block at (2, 1) mixes black and red; at fraction 0 all weight falls on black, and the
    // + 510 rounding lifts every channel to 1. The alpha byte is the destination's.
    EXPECT_EQ(dst.GetPixel(2, 2), (kMark & 0xFF000000u) | 0x010101u);
    // The last source column and row are never the top-left of a block.
    EXPECT_EQ(dst.GetPixel(3, 2), kMark);
    EXPECT_EQ(dst.GetPixel(1, 3), kMark);
    EXPECT_EQ(dst.GetPixel(0, 0), kMark);

    // A source narrower than two pixels has no block at all.
    CImage32 thin(1, 5), out(4, 4);
    thin.Fill(0xFFFFFFFFu);
    out.Fill(kMark);
    out.DrawRotated(thin, 0.3, 0.5, 1, nullptr, 0, 2);
    EXPECT_TRUE(out.IsFilledWith(kMark));
}

TEST(DrawRotated, FarPositionsNeverWrapBackIntoTheSource) {
    // Steps of exactly 2^32 in 16.16 (scale 1/65536): in 32 bits every pixel would land on the
    // centre; only the destination centre may.
    CImage32 src(4, 4);
    FillRandom(&src, 42);
    for (uint8_t bilinear : {0, 1}) {
        CImage32 dst(8, 8);
        dst.Fill(kMark);
        dst.DrawRotated(src, 0, 1.0 / 65536, bilinear, nullptr, 1, 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (x != 4 || y != 4) {
                    ASSERT_EQ(dst.GetPixel(x, y), kMark) << x << "," << y;
                }
        // Absurd scales saturate instead of overflowing.
        dst.DrawRotated(src, 0.2, 1e-300, bilinear, nullptr, 1, 1);
    }
}

TEST(DrawRotated, VectorLevelsMatchTheScalarRule) {
    PixelRandom rnd(43);
    CImage32 src(37, 29);
    FillRandom(&src, 44);
    // Flat patches exercise the equal-neighbour shortcut.
    src.FillRect(3, 3, 9, 7, 0xFF808080u);
    // Random turns, then straight rows (angle 0, and a half turn stepping leftwards), which take
    // their own vector path.
    for (int k = 0; k < 60; ++k) {
        const double randomAngle = rnd.Int(-700, 700) / 100.0, scale = rnd.Int(20, 400) / 100.0;
        const double angle = k < 40 ? randomAngle : k % 2 ? 3.14159265358979323846 : 0.0;
        const double factors[2] = {rnd.Int(0, 1) ? -1.0 : 1.0, rnd.Int(50, 150) / 100.0};
        const int cx = rnd.Int(-5, 40), cy = rnd.Int(-5, 33);
        for (uint8_t bilinear : {0, 1}) {
            CImage32 rule(45, 31);
            FillRandom(&rule, 45 + k);
            CImage32 start;
            start.Copy(rule);
            {
                const ScopedSimdLevel scalar(TSimdLevel::Scalar);
                rule.DrawRotated(src, angle, scale, bilinear, factors, cx, cy);
            }
            for (TSimdLevel level : SupportedSimdLevels()) {
                const ScopedSimdLevel simd(level);
                CImage32 fast;
                fast.Copy(start);
                fast.DrawRotated(src, angle, scale, bilinear, factors, cx, cy);
                for (int y = 0; y < 31; ++y)
                    for (int x = 0; x < 45; ++x)
                        ASSERT_EQ(fast.GetPixel(x, y), rule.GetPixel(x, y))
                            << k << " " << SimdLevelName(level) << " bilinear " << int(bilinear) << ":" << x << ","
                            << y;
            }
        }
    }
}
