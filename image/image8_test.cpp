/*
 * Checks CImage8's pixel access, blending, logic operations, uniformity tests and spans against
 * arithmetic written out in the tests. Small pictures are filled with constants or repeatable
 * random bytes, changed by one call and read back through GetPixel. Coordinates outside the
 * picture appear throughout, since reads there must give 0, writes must be dropped, and spans or
 * rectangles that miss must return false.
 */
#include "image/image8.h"

#include <gtest/gtest.h>

#include "image/random.h"

using namespace tavu;

namespace {

// Keeps the low byte of each draw; the reseeding makes the picture depend on the seed alone.
void FillRandom(CImage8* img, uint32_t seed) {
    SeedRandom(seed);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) img->SetPixel(x, y, uint8_t(DrawRandom()));
}

}  // namespace

TEST(Image8, AccessAndWrap) {
    CImage8 img(4, 3);
    FillRandom(&img, 1);
    EXPECT_EQ(img.GetPixelPtr(2, 1), img.pixels + 6);
    EXPECT_EQ(img.GetPixelPtr(4, 0), nullptr);
    EXPECT_EQ(img.GetPixelPtr(0, -1), nullptr);
    EXPECT_EQ(img.GetPixel(-1, 0), 0);
    uint8_t before = img.GetPixel(3, 2);
    // Writing before + 1 makes sure the value differs from the last pixel, so a write clamped back
    // into the picture would be noticed.
    img.SetPixel(4, 2, uint8_t(before + 1));
    EXPECT_EQ(img.GetPixel(3, 2), before);
    EXPECT_EQ(img.GetPixelWrap(-1, 0), img.GetPixel(3, 0));
    EXPECT_EQ(img.GetPixelWrap(-4, 0), img.GetPixel(0, 0));
    EXPECT_EQ(img.GetPixelWrap(4, 0), img.GetPixel(0, 0));
    // 6 becomes 2 in a width of 4, and -7 becomes 2 in a height of 3, as -7 + 9 = 2.
    EXPECT_EQ(img.GetPixelWrap(6, -7), img.GetPixel(2, 2));
}

// Runs the blend over the extremes and middle of old value, new value and opacity. The division
// cuts off the fraction, so a version that rounds would fail.
TEST(Image8, BlendPixelFollowsItsRule) {
    CImage8 img(1, 1);
    for (int old : {0, 1, 100, 254, 255})
        for (int v : {0, 3, 128, 255})
            for (int a : {0, 1, 127, 128, 254, 255}) {
                img.SetPixel(0, 0, uint8_t(old));
                img.BlendPixel(0, 0, uint8_t(v), uint8_t(a));
                int want = a == 255 ? v : (a * v + (255 - a) * old) / 255;
                ASSERT_EQ(img.GetPixel(0, 0), want) << old << " " << v << " " << a;
            }
    img.BlendPixel(1, 0, 9, 255);  // outside: nothing
}

TEST(Image8, LogicOpsOnTheClippedRectangle) {
    CImage8 img(6, 5), ref(6, 5);
    // Kind 4 is no known operation: the call succeeds and the reference stays equal to the old
    // pixel.
    for (int kind = 0; kind <= 4; ++kind) {
        FillRandom(&img, 7 + kind);
        ref = img;
        // Clipping leaves columns 0 to 2 and rows 1 to 4.
        ASSERT_TRUE(img.LogicOpRect(-2, 1, 5, 10, kind, 0x5A)) << kind;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                uint8_t p = ref.GetPixel(x, y), want = p;
                if (x < 3 && y >= 1) {
                    if (kind == 0) want = p & 0x5A;
                    if (kind == 1) want = p | 0x5A;
                    if (kind == 2) want = p ^ 0x5A;
                    if (kind == 3) want = uint8_t(~p);
                }
                ASSERT_EQ(img.GetPixel(x, y), want) << "kind " << kind << " at " << x << "," << y;
            }
    }
    EXPECT_FALSE(img.LogicOpRect(6, 0, 2, 2, 0, 0));
    // A rectangle of zero width counts as a miss.
    EXPECT_FALSE(img.LogicOpRect(0, 0, 0, 2, 0, 0));
    img.Fill(0xF0);
    EXPECT_TRUE(img.LogicOp(3, 0));
    EXPECT_TRUE(img.IsFilledWith(0x0F));
}

TEST(Image8, Uniformity) {
    for (int w : {4, 5}) {  // block sizes with and without a multiple of 4 bytes
        CImage8 img(w, 3);
        img.Fill(0);
        EXPECT_TRUE(img.IsEmpty());
        EXPECT_TRUE(img.IsUniform());
        // The last pixel of the block is the one changed, so a comparison that works in larger
        // units and skips the tail would be caught.
        img.SetPixel(w - 1, 2, 1);
        EXPECT_FALSE(img.IsEmpty());
        // Starts at 9 so the check for 0 proves that the value is written even when the result is
        // false.
        uint8_t v = 9;
        EXPECT_FALSE(img.IsUniform(&v));
        EXPECT_EQ(v, 0);
        img.Fill(77);
        EXPECT_TRUE(img.IsUniform(&v));
        EXPECT_EQ(v, 77);
        EXPECT_TRUE(img.IsFilledWith(77));
        EXPECT_FALSE(img.IsFilledWith(78));
    }
}

TEST(Image8, BlendHLineAndMeans) {
    CImage8 img(5, 2);
    img.Fill(100);
    // The reversed ends 7 and 2 become columns 2 to 4. There the result is (200 * 51 + 204 * 100)
    // / 255 = 30600 / 255 = 120.
    EXPECT_TRUE(img.BlendHLine(7, 2, 1, 200, 51));
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(img.GetPixel(x, 0), 100);
        EXPECT_EQ(img.GetPixel(x, 1), x >= 2 ? (200 * 51 + 204 * 100) / 255 : 100) << x;
    }
    EXPECT_FALSE(img.BlendHLine(0, 4, 2, 0, 255));
    EXPECT_FALSE(img.BlendHLine(-3, -1, 0, 0, 255));
    EXPECT_FALSE(img.BlendHLine(5, 6, 0, 0, 255));

    // Four different values make the mean depend on all of the block's pixels.
    img.SetPixel(0, 0, 1);
    img.SetPixel(1, 0, 2);
    img.SetPixel(0, 1, 3);
    img.SetPixel(1, 1, 6);
    EXPECT_EQ(img.GetAverage2x2(0, 0), 3);  // 12 / 4
    EXPECT_EQ(img.GetAverage2x2(4, 0), 0);  // block leaves the image
    EXPECT_EQ(img.GetAverage2x2(0, 1), 0);
    EXPECT_EQ(img.GetAverage2x2(-1, 0), 0);
}

TEST(Image8, FillHLineAAWeighsTheEnds) {
    CImage8 img(8, 2);
    img.Fill(0);
    // The ends are passed right to left and must give the same weights as in ascending order.
    EXPECT_TRUE(img.FillHLineAA(5.75, 2.25, 1, 200, 255));
    // Pixel 2 is blended at weight 192, 3 and 4 wholly, 5 at weight 191.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(img.GetPixel(x, 0), 0);
    EXPECT_EQ(img.GetPixel(1, 1), 0);
    EXPECT_EQ(img.GetPixel(3, 1), 200);
    EXPECT_EQ(img.GetPixel(4, 1), 200);
    // On a black row the weights show directly: 38400 / 255 is cut to 150 here and 38200 / 255 to
    // 149 at the right end, so mixing up the two ends would fail.
    EXPECT_EQ(img.GetPixel(2, 1), 200 * 192 / 255);
    EXPECT_EQ(img.GetPixel(5, 1), 200 * 191 / 255);
    EXPECT_EQ(img.GetPixel(6, 1), 0);
    // Rows just below and just above the picture are both refused.
    EXPECT_FALSE(img.FillHLineAA(0, 3, 2, 200, 255));
    EXPECT_FALSE(img.FillHLineAA(0, 3, -1, 200, 255));
}
