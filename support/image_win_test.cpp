// The 1-bit text surface: cleared at creation, and what is drawn in white comes out as pixels 1 at the
// same place of the image (rows top-down, bit order turned).
#include "support/image_win.h"

#include <gtest/gtest.h>

#include "image/image1.h"
#include "platform/gdi_device_context.h"
#include "platform/test_app.h"

namespace tavu {
namespace {

TEST(ImageWin, WhiteDrawingComesOutAsPixelsOneInPlace) {
    platform::EnsureTestApp();
    CImageWin win;
    EXPECT_EQ(win.GetDC(), nullptr);
    ASSERT_TRUE(win.Create(37, 5));
    EXPECT_EQ(win.bitCount, 1);
    platform::TDeviceContext* dc = win.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->SetPixel(0, 0, 0xFFFFFF);
    dc->SetPixel(9, 1, 0xFFFFFF);
    dc->SetPixel(36, 4, 0xFFFFFF);
    CImage1 image;
    win.ToImage1(image);
    ASSERT_EQ(image.width, 37);
    ASSERT_EQ(image.height, 5);
    int set = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) set += image.GetPixel(x, y);
    EXPECT_EQ(set, 3);
    EXPECT_EQ(image.GetPixel(0, 0), 1);
    EXPECT_EQ(image.GetPixel(9, 1), 1);
    EXPECT_EQ(image.GetPixel(36, 4), 1);

    // A new surface starts black again.
    ASSERT_TRUE(win.Create(8, 2));
    win.ToImage1(image);
    EXPECT_EQ(image.GetByte(0, 0), 0);
    EXPECT_FALSE(win.Create(0, 4));
    EXPECT_EQ(win.GetDC(), nullptr);
}

}  // namespace
}  // namespace tavu
