#include "image/image32.h"

#include <gtest/gtest.h>

#include "image/random.h"

using namespace tavu;

namespace {

void FillRandom(CImage32* img, uint32_t seed) {
    SeedRandom(seed);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            img->SetPixel(x, y, uint32_t(DrawRandom()) << 17 ^ uint32_t(DrawRandom()) << 2 ^ uint32_t(DrawRandom()));
}

}  // namespace

TEST(Image32, AccessAndWrap) {
    CImage32 img(4, 3);
    FillRandom(&img, 3);
    EXPECT_EQ(img.GetPixelPtr(1, 2), img.pixels + 9);
    EXPECT_EQ(img.GetPixelPtr(-1, 0), nullptr);
    EXPECT_EQ(img.GetPixel(0, 3), 0u);
    uint32_t before = img.GetPixel(0, 0);
    img.SetPixel(-1, 0, 5);
    img.SetPixel(0, -1, 5);
    EXPECT_EQ(img.GetPixel(0, 0), before);
    EXPECT_EQ(img.GetPixelWrap(-1, 0), img.GetPixel(3, 0));
    EXPECT_EQ(img.GetPixelWrap(-4, 0), img.GetPixel(0, 0));
    EXPECT_EQ(img.GetPixelWrap(4, 4), img.GetPixel(0, 1));
}

TEST(Image32, CheckerIsAnchoredToImageCoordinates) {
    const uint32_t A = 0xffffffff, B = 0xffcccccc;
    for (int period : {1, 2, 4, 8})
        for (int ox : {0, 3, -5})
            for (int oy : {0, -1, 6}) {
                CImage32 img(13, 9);
                img.Fill(0);
                // Two adjacent fills must continue one pattern.
                ASSERT_TRUE(img.FillCheckerRect(-3, -2, 8, 20, A, B, period, ox, oy));
                ASSERT_TRUE(img.FillCheckerRect(5, 0, 20, 20, A, B, period, ox, oy));
                const int half = period / 2, mask = period - 1;
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 13; ++x) {
                        bool row = ((y - oy) & mask) < half;
                        bool col = ((x - ox) & mask) < half;
                        ASSERT_EQ(img.GetPixel(x, y), col != row ? B : A)
                            << "period " << period << " offset " << ox << "," << oy << " at " << x << "," << y;
                    }
            }
    CImage32 img(4, 4);
    EXPECT_FALSE(img.FillCheckerRect(4, 0, 2, 2, A, B, 2, 0, 0));
    EXPECT_FALSE(img.FillChecker(A, B, 0));
    EXPECT_TRUE(img.FillCheckerOffset(A, B, 2, 1, 0));
    EXPECT_EQ(img.GetPixel(0, 0), B);
}

TEST(Image32, BitwisePixelOps) {
    const uint32_t c = 0x5A00FF81;
    CImage32 img(5, 4), ref(5, 4);
    for (int kind : {0, 1, 2, 3, 9}) {
        FillRandom(&img, 20 + kind);
        ref = img;
        ASSERT_TRUE(img.PixelOpRect(1, -1, 3, 3, kind, c));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                uint32_t p = ref.GetPixel(x, y), want = p;
                if (x >= 1 && x < 4 && y < 2) {
                    if (kind == 0) want = p & c;
                    if (kind == 1) want = p | c;
                    if (kind == 2) want = p ^ c;
                    if (kind == 3) want = ~p;
                }
                ASSERT_EQ(img.GetPixel(x, y), want) << "kind " << kind << " at " << x << "," << y;
            }
    }
    EXPECT_FALSE(img.PixelOpRect(0, 4, 5, 1, 1, c));
    img.Fill(0x00123456);
    EXPECT_TRUE(img.PixelOp(1, 0xff000000));
    EXPECT_TRUE(img.IsFilledWith(0xff123456));
}

TEST(Image32, Uniformity) {
    CImage32 img(3, 3);
    img.Fill(0x00ffffff);
    EXPECT_TRUE(img.IsTransparent());
    uint32_t c = 0;
    EXPECT_TRUE(img.IsUniform(&c));
    EXPECT_EQ(c, 0x00ffffffu);
    img.SetPixel(2, 2, 0x01000000);
    EXPECT_FALSE(img.IsTransparent());
    EXPECT_FALSE(img.IsUniform(&c));
    EXPECT_FALSE(img.IsFilledWith(0x00ffffff));
    img.SetPixel(2, 2, 0x00000000);
    EXPECT_TRUE(img.IsTransparent());
}
