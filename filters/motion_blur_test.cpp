// Motion blur: the reach along 0 degrees of a vertical edge, the worked five samples of strength 1,
// transparent samples lowering alpha, angles a half turn apart smearing alike, the mask's mix, and
// tiles with nothing around them left alone.
#include "filters/motion_blur.h"

#include <gtest/gtest.h>

#include <numbers>

#include "filters/filter_test_util.h"

namespace tavu {
namespace {

using testing_util::Whole;

TEST(MotionBlur, AlongZeroDegreesAVerticalEdgeChangesOnlyTheColumnsWithinReach) {
    CImageTile8 g;
    g.Resize(300, 40);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 300; ++x) g.SetPixel(x, y, x < 150 ? 10 : 200);
    CImageTile8 before;
    before.Copy(g);
    // Length 4: samples at half-pixel steps from -4 to +4 pixels.
    ASSERT_TRUE(MotionBlurTiles8(Whole(g), &g, 4, 0));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            const bool reach = x >= 146 && x <= 153;
            EXPECT_EQ(g.GetPixel(x, y) != before.GetPixel(x, y), reach) << x << "," << y;
        }
    // The same edge smeared vertically does not change at all.
    CImageTile8 v;
    v.Copy(before);
    MotionBlurTiles8(Whole(v), &v, 4, std::numbers::pi / 2);
    for (int32_t x = 0; x < 300; ++x) EXPECT_EQ(v.GetPixel(x, 20), before.GetPixel(x, 20));
}

TEST(MotionBlur, StrengthOneTakesFiveSamplesFlooredToWholePixels) {
    CImageTile8 g;
    g.Resize(64, 4);
    for (int32_t x = 0; x < 64; ++x) g.SetPixel(x, 1, uint8_t(x * 3 + 1));
    CImageTile8 a, b;
    a.Copy(g);
    b.Copy(g);
    MotionBlurTiles8(Whole(a), &a, 1, 0);
    // Offsets -1, -0.5, 0, 0.5, 1 floor to -1, -1, 0, 0, 1: (28 + 28 + 31 + 31 + 34) / 5 = 30.
    EXPECT_EQ(a.GetPixel(10, 1), 30);
    // A half turn further smears alike.
    MotionBlurTiles8(Whole(b), &b, 1, std::numbers::pi);
    for (int32_t x = 0; x < 64; ++x) EXPECT_NEAR(b.GetPixel(x, 1), a.GetPixel(x, 1), 1) << x;
    // At the image's left edge only the samples inside count: (1 + 1 + 4) / 3... of 0, 0, 1 = 2.
    EXPECT_EQ(a.GetPixel(0, 1), (1 + 1 + 4) / 3);
}

TEST(MotionBlur, TransparentSamplesLowerAlphaAndAllTransparentGivesZero) {
    CImageTile32 g;
    g.Resize(64, 4);
    g.SetPixel(0, 0, 0x01000000u);  // makes the tile present; its neighbours are transparent
    g.SetPixel(0, 0, 0);
    g.SetPixel(10, 1, 0xFFFF0000u);
    g.SetPixel(30, 1, 0x00123456u);  // transparent colour: becomes 0
    TFilterTarget t;
    t.rect = NRECT(0, 0, 64, 4);
    MotionBlurTiles32(t, &g, 1, 0);
    // Samples at 9, 9, 10, 10, 11: two opaque of five.
    EXPECT_EQ(g.GetPixel(10, 1), 0x66FF0000u);
    EXPECT_EQ(g.GetPixel(30, 1), 0u);
}

TEST(MotionBlur, TheMaskMixesResultAndSourceWithIntegerDivision) {
    CImageTile8 g, mask;
    g.Resize(64, 4);
    for (int32_t x = 0; x < 64; ++x) g.SetPixel(x, 0, x < 20 ? 255 : 0);
    g.SetPixel(63, 3, 1);
    mask.Resize(64, 4);
    mask.SetPixel(17, 0, 255);
    mask.SetPixel(18, 0, 128);
    mask.SetPixel(19, 0, 128);
    CImageTile8 full;
    full.Copy(g);
    MotionBlurTiles8(Whole(full), &full, 4, 0);
    TFilterTarget t = Whole(g);
    t.mask = &mask;
    MotionBlurTiles8(t, &g, 4, 0);
    EXPECT_EQ(g.GetPixel(17, 0), full.GetPixel(17, 0));
    for (const int32_t x : {18, 19})
        EXPECT_EQ(g.GetPixel(x, 0), (128 * full.GetPixel(x, 0) + 127 * 255) / 255) << x;
    EXPECT_EQ(g.GetPixel(16, 0), 255) << "unselected pixels keep their value";
    EXPECT_EQ(g.GetPixel(22, 0), 0);
}

TEST(MotionBlur, TilesWithNothingAroundThemAreNeitherReadNorWritten) {
    CImageTile8 g;
    g.Resize(1000, 128);
    g.SetPixel(127, 5, 200);
    MotionBlurTiles8(Whole(g), &g, 4, 0);
    EXPECT_NE(g.GetTile(1, 0), nullptr) << "the blur reaches into the next tile";
    EXPECT_GT(g.GetPixel(128, 5), 0);
    for (int32_t c = 2; c < g.tilesAcross; ++c) EXPECT_EQ(g.GetTile(c, 0), nullptr) << c;
}

}  // namespace
}  // namespace tavu
