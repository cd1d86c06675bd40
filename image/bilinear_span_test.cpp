#include <gtest/gtest.h>

#include <vector>

#include "image/image32.h"
#include "image/pixel_test_util.h"
#include "image/scaling_test_util.h"

using namespace tavu;
using tavu::testing_util::FillRandom;
using tavu::testing_util::SamePixels;
using tavu::testing_util::ScopedSimdLevel;
using tavu::testing_util::ScopedThreadCount;

namespace {

struct TTransformCase {
    int32_t srcW, srcH, dstW, dstH;
    double angle, scale;
    bool factors;
    double cx, cy;
};

// Scaling down and up, steps of about one pixel (where the vector path reads neighbouring pixels
// by contiguous loads), mirrored and stretched axes, sources of one and two pixels, destination
// rows of 0 to 300 pixels, centres that leave the source at every side, and turns (each sample
// with its own rows) small and large, scaled and mirrored.
const TTransformCase kCases[] = {
    {300, 40, 75, 10, 0, 0.25, false, 150, 20},    {300, 40, 150, 20, 0, 0.5, false, 150.3, 20.7},
    {150, 20, 300, 40, 0, 2, false, 75, 10},       {97, 31, 211, 67, 0, 2.2, false, 40.6, 15.2},
    {64, 16, 64, 16, 0, 1, false, 32, 8},          {64, 16, 70, 18, 0, 1.0001, false, 31.9, 7.5},
    {64, 16, 63, 17, 0, 0.9999, false, 33.1, 8.9}, {120, 30, 257, 33, 0, 3.7, false, 100, 3},
    {200, 12, 290, 9, 0, 0.7, true, 10, 6},        {1, 1, 9, 9, 0, 0.3, false, 0, 0},
    {2, 2, 17, 5, 0, 0.11, false, 1, 1},           {300, 9, 0, 4, 0, 1, false, 150, 4},
    {300, 9, 1, 4, 0, 1, false, 150, 4},           {300, 9, 300, 9, 0, 1.5, false, -20, 2},
    {300, 9, 300, 9, 0, 0.9, false, 320, 2},       {37, 50, 80, 90, 0.01, 1.3, false, 18, 25},    {300, 200, 250, 260, 0.5236, 1, false, 150, 100},
    {120, 90, 200, 150, 2.5, 1.7, true, 60, 45},   {64, 64, 100, 100, -0.9, 0.6, false, 10, 70},
};

// Destination pixels start as a varied background, so pixels the transform leaves are compared too.
CImage32 Transformed(const CImage32& src, const TTransformCase& c, int32_t level, int32_t threads, int32_t rx,
                     int32_t rw) {
    ScopedSimdLevel simd{TSimdLevel(level)};
    ScopedThreadCount pool(threads);
    CImage32 dst(c.dstW, c.dstH);
    FillRandom(&dst, 5);
    const double factors[2] = {-1.25, 0.8};
    dst.TransformRectFrom(src, c.angle, c.scale, 1, c.factors ? factors : nullptr, rx, 0, rw, c.dstH, c.cx,
                          c.cy);
    return dst;
}

TEST(BilinearSpan, VectorLevelsAndThreadsGiveTheRulesPixels) {
    uint32_t seed = 100;
    for (const TTransformCase& c : kCases) {
        CImage32 src(c.srcW, c.srcH);
        FillRandom(&src, ++seed);
        // The whole row, and a part starting at an odd column.
        const int32_t parts[2][2] = {{0, c.dstW}, {c.dstW / 3 | 1, c.dstW / 2}};
        for (const auto& part : parts) {
            const CImage32 rule = Transformed(src, c, 0, 1, part[0], part[1]);
            for (int32_t level = 1; level < SupportedSimdLevelCount(); ++level)
                for (int32_t threads : {1, 2, 4})
                    EXPECT_TRUE(SamePixels(Transformed(src, c, level, threads, part[0], part[1]), rule))
                        << c.srcW << "x" << c.srcH << " scale " << c.scale << " level " << level
                        << " threads " << threads << " from " << part[0];
        }
    }
}

// Fully transparent neighbours, alpha 1 next to alpha 255, and the largest sums: every lane of
// the vector arithmetic at its limits.
TEST(BilinearSpan, ExtremeAlphasMatchTheRule) {
    CImage32 src(67, 3);
    const uint32_t kPixels[] = {0x00000000u, 0x00FFFFFFu, 0x01FFFFFFu, 0xFFFFFFFFu, 0xFE010203u,
                                0x01000000u, 0xFF000000u, 0x80FF00FFu, 0xFFFFFFFFu, 0x01FEFDFCu};
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x < src.width; ++x) src.SetPixel(x, y, kPixels[(x * 7 + y * 3) % 10]);
    for (double scale : {0.37, 1.0, 1.9, 4.0}) {
        const TTransformCase c{67, 3, 120, 6, 0, scale, false, 33.4, 1.2};
        const CImage32 rule = Transformed(src, c, 0, 1, 0, c.dstW);
        for (int32_t level = 1; level < SupportedSimdLevelCount(); ++level)
            EXPECT_TRUE(SamePixels(Transformed(src, c, level, 1, 0, c.dstW), rule)) << scale << " " << level;
    }
}

// Wide areas where every pixel has one alpha (opaque, empty, 1, 254) with varied colours, next to
// areas of mixed alphas: whole groups of samples share one alpha, and others straddle the borders.
TEST(BilinearSpan, AreasOfOneAlphaMatchTheRule) {
    CImage32 src(240, 40);
    tavu::testing_util::PixelRandom rnd(9);
    static constexpr uint32_t kAlphas[] = {255, 0, 1, 254};
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x < src.width; ++x) {
            const int32_t area = (x / 48 + y / 20) % 5;
            const uint32_t p = rnd.Pixel();
            src.SetPixel(x, y, area == 4 ? p : (p & 0x00FFFFFFu) | (kAlphas[area] << 24));
        }
    for (double scale : {0.25, 0.5, 0.8, 1.0, 2.0, 3.3})
        for (double angle : {0.0, 0.3}) {
            const TTransformCase c{240, 40, 230, 50, angle, scale, false, 120.2, 20.6};
            const CImage32 rule = Transformed(src, c, 0, 1, 0, c.dstW);
            for (int32_t level = 1; level < SupportedSimdLevelCount(); ++level)
                EXPECT_TRUE(SamePixels(Transformed(src, c, level, 1, 0, c.dstW), rule))
                    << scale << " " << angle << " " << level;
        }
}

}  // namespace

// Transformed onto itself, an image reads what earlier pixels have written: the vector levels and
// threads must keep to the plain order there.
TEST(BilinearSpan, InPlaceTransformKeepsThePlainOrder) {
    CImage32 original(120, 60);
    FillRandom(&original, 17);
    for (double scale : {0.5, 2.0}) {
        CImage32 rule(original);
        {
            const ScopedSimdLevel simd(TSimdLevel::Scalar);
            rule.TransformFrom(rule, 0, scale, 1, nullptr, 40.3, 20.1);
        }
        for (int32_t level = 1; level < SupportedSimdLevelCount(); ++level) {
            const ScopedSimdLevel simd{TSimdLevel(level)};
            const ScopedThreadCount pool(4);
            CImage32 same(original);
            same.TransformFrom(same, 0, scale, 1, nullptr, 40.3, 20.1);
            EXPECT_TRUE(SamePixels(same, rule)) << scale << " " << level;
        }
    }
}
