// The window image: a plain 32-bit image whose rows are a top-down DIB section; what is drawn into it
// reaches a window's picture exactly, grabs come back opaque, and contrast outlines keep their black
// and white copies one pixel apart.
#include "image/image_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "image/contrast_outline.h"
#include "platform/forms_form.h"
#include "platform/gdi_device_context.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

namespace tavu {
namespace {

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        form = std::make_unique<platform::TForm>("TFormImageViewTest");
        form->SetClientSize(64, 48);
        form->Show();
        platform::test::Pump();
        auto dc = platform::GetWindowDC(form.get());
        dc->FillRect(platform::TRect{0, 0, 64, 48}, 0x808080);
    }
    uint32_t WindowPixel(int x, int y) {
        uint32_t v = 0;
        EXPECT_TRUE(platform::ReadWindowPixels(form.get(), x, y, 1, 1, &v));
        return v;
    }
    std::unique_ptr<platform::TForm> form;
};

TEST_F(ImageViewTest, SizesKeepTheSectionAndNeverGoBelowOnePixel) {
    CImageView view;
    EXPECT_EQ(view.width, 8);
    EXPECT_EQ(view.height, 8);
    EXPECT_NE(view.MemoryDC(), nullptr);
    view.SetPixel(3, 3, 0x12345678u);
    uint32_t* block = view.pixels;
    ASSERT_TRUE(view.Resize(8, 8));
    EXPECT_EQ(view.pixels, block);
    EXPECT_EQ(view.GetPixel(3, 3), 0x12345678u);
    ASSERT_TRUE(view.Resize(0, 0));
    EXPECT_EQ(view.width, 1);
    EXPECT_EQ(view.height, 1);
    EXPECT_NE(view.MemoryDC(), nullptr);
    view.Free();
    EXPECT_EQ(view.pixels, nullptr);
    EXPECT_EQ(view.MemoryDC(), nullptr);
}

TEST_F(ImageViewTest, PictureDrawnIntoTheWindowReadsBackExactly) {
    CImageView view(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            view.SetPixel(x, y, (x % 2 ? 0x00000000u : 0xFF000000u) | uint32_t(x * 0x10203 + y * 0x302010));
    view.SetPixel(0, 0, 0xFFFF0000u);  // rows are top-down: the first pixel lands at the top-left
    view.DrawToWindowAt(form.get(), 20, 30);
    form->Repaint();
    platform::test::Pump();
    std::vector<uint32_t> back(7 * 5);
    ASSERT_TRUE(platform::ReadWindowPixels(form.get(), 20, 30, 7, 5, back.data()));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(back[size_t(y * 7 + x)], view.GetPixel(x, y) | 0xFF000000u) << x << "," << y;

    // A part of the picture, and a blit to another device context.
    view.DrawRectToWindow(form.get(), 0, 0, 2, 1, 3, 2);
    EXPECT_EQ(WindowPixel(0, 0), view.GetPixel(2, 1) | 0xFF000000u);
    EXPECT_EQ(WindowPixel(3, 0), 0xFF808080u);
    CImageView target(4, 4);
    target.Fill(0);
    view.BltRectToDC(target.MemoryDC(), 1, 1, 0, 0, 2, 2);
    EXPECT_EQ(target.GetPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(2, 1), view.GetPixel(1, 0));  // memory to memory keeps the alpha
}

TEST_F(ImageViewTest, CopyFromDCGrabsTheWindowOpaque) {
    CImageView view(3, 2);
    view.Fill(0x00123456u);
    view.DrawToWindow(form.get());
    CImage32 grab;
    ASSERT_TRUE(grab.CopyFromDC(platform::GetWindowDC(form.get()).get(), 4, 2));
    EXPECT_EQ(grab.width, 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(grab.GetPixel(x, y), 0xFF123456u);
        EXPECT_EQ(grab.GetPixel(3, y), 0xFF808080u);
    }
    // From a memory context the alpha is forced too.
    CImageView source(2, 1);
    source.Fill(0x00ABCDEFu);
    ASSERT_TRUE(grab.CopyFromDC(source.MemoryDC(), 2, 1));
    EXPECT_EQ(grab.GetPixel(1, 0), 0xFFABCDEFu);
}

TEST_F(ImageViewTest, ContrastLinesPutTheWhiteCopyBelowShallowLinesAndRightOfSteepOnes) {
    constexpr uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu, grey = 0xFF808080u;
    struct Case {
        int x1, y1, wx, wy;  // end point; a pixel of the white copy
    };
    for (const Case c : {Case{10, 3, 0, 1}, Case{3, 10, 1, 0}, Case{5, 5, 1, 0}}) {
        SetUp();
        DrawContrastLine(form.get(), 0, 0, c.x1, c.y1);
        EXPECT_EQ(WindowPixel(0, 0), black) << c.x1;
        EXPECT_EQ(WindowPixel(c.wx, c.wy), white) << c.x1;
        EXPECT_EQ(WindowPixel(c.x1, c.y1), grey) << c.x1;  // the end pixel is left out
    }

    SetUp();
    DrawContrastRect(form.get(), 10, 10, 5, 5);
    EXPECT_EQ(WindowPixel(15, 12), black);  // w is added without subtracting 1
    EXPECT_EQ(WindowPixel(16, 12), white);
    EXPECT_EQ(WindowPixel(12, 15), black);
    EXPECT_EQ(WindowPixel(12, 16), white);

    SetUp();
    DrawContrastEllipse(form.get(), 4, 4, 40, 20);  // wider than tall: the white copy one pixel lower
    EXPECT_EQ(WindowPixel(22, 4), black);
    EXPECT_EQ(WindowPixel(22, 5), white);
    EXPECT_EQ(WindowPixel(22, 3), grey);
    SetUp();
    DrawContrastEllipse(form.get(), 4, 4, 20, 40);  // taller: one pixel to the right
    EXPECT_EQ(WindowPixel(4, 22), black);
    EXPECT_EQ(WindowPixel(5, 22), white);

    SetUp();
    DrawContrastPolyline(form.get(), {{2.7, 3.2}, {12.2, 3.9}});
    EXPECT_EQ(WindowPixel(2, 3), black);
    EXPECT_EQ(WindowPixel(3, 4), white);
    EXPECT_EQ(WindowPixel(12, 3), grey);  // open: the last vertex is not drawn
}

}  // namespace
}  // namespace tavu
