// The colour picker driven through its host calls: presses and drags in the square and the strip,
// and colours pushed into it.
#include "support/color_palette.h"

#include <gtest/gtest.h>

#include "platform/test_app.h"

namespace tavu {
namespace {

class ColorPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        picker.Setup(128, 20, NRECT{52, 4, 128, 128}, NRECT{184, 4, 20, 128});
    }
    CColorPalette picker;
};

TEST_F(ColorPaletteTest, DragsPickFromSquareAndStrip) {
    EXPECT_EQ(picker.GetColor(), 0xFF000000u);  // bottom-left under red
    picker.MouseDown(52 + 127, 4);
    EXPECT_TRUE(picker.draggingSquare);
    EXPECT_EQ(picker.GetColor(), 0xFFFF0000u);
    picker.MouseMove(-400, -400);  // pinned to the corner
    EXPECT_EQ(picker.GetColor(), 0xFFFFFFFFu);
    picker.MouseMove(52 + 127, 4);
    picker.MouseUp();

    picker.MouseDown(190, 4 + 42);  // the strip: hue row 42 is blue-ish
    EXPECT_TRUE(picker.draggingHue);
    EXPECT_FALSE(picker.draggingSquare);
    EXPECT_EQ(picker.hueRow, 42);
    const uint32_t c = picker.GetColor();
    EXPECT_GT(c & 0xFF, (c >> 16) & 0xFF);
    picker.MouseMove(190, 4000);
    EXPECT_EQ(picker.hueRow, 127);
    picker.MouseUp();

    // A press on neither starts no drag, and moves change nothing.
    picker.MouseDown(10, 10);
    EXPECT_FALSE(picker.draggingHue || picker.draggingSquare);
    const uint32_t before = picker.GetColor();
    picker.MouseMove(60, 60);
    EXPECT_EQ(picker.GetColor(), before);
}

TEST_F(ColorPaletteTest, SetColorFindsTheNearestPlace) {
    struct Case {
        uint32_t colour;
        int32_t row, x, y;
    } cases[] = {
        {0xFFFFFFFF, 125, 0, 0},
        {0xFF000000, 125, 0, 127},
        {0xFFFF0000, 0, 127, 0},
    };
    for (const Case& c : cases) {
        picker.SetColor(c.colour);
        EXPECT_EQ(picker.hueRow, c.row);
        EXPECT_EQ(picker.markerX, c.x);
        EXPECT_EQ(picker.markerY, c.y);
        EXPECT_EQ(picker.GetColor(), c.colour);
    }
    // Any colour comes back close.
    picker.SetColor(0xFF12AB0C);
    const uint32_t got = picker.GetColor();
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int((got >> shift) & 255), int((0x12AB0Cu >> shift) & 255), 6);
}

}  // namespace
}  // namespace tavu
