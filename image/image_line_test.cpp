/*
 * Checks which pixels the line and outline drawing touch and how strongly they blend. Thin lines
 * are compared as sets of coordinates on a cleared image, outlines and anti-aliased lines by pixel
 * value on a white one.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "image/image32.h"
#include "image/line_aa.h"
#include "image/plot_pixel.h"

using namespace tavu;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Counts a pixel as painted when it differs from 0, so the image must be cleared to 0 before
// drawing.
PixelSet Painted(const CImage32& img) {
    PixelSet s;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.GetPixel(x, y) != 0) s.insert({x, y});
    return s;
}

}  // namespace

TEST(ImageLine, OnePixelLinesStepAlongTheMajorAxis) {
    struct Case {
        double x0, y0, x1, y1;
        PixelSet expected;
    };
    // In the third case the slope is 0.8: column 0 is reached at y = 9.4 and plots row 9, column 1
    // at 10.2, already below the ten rows.
    const Case cases[] = {
        // x-major: rows are the rounded 0.4, 0.775, 1.15, 1.525.
        {0.4, 0.4, 3.6, 1.6, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        // 45 degrees is drawn y-major, from the upper end.
        {5, 2, 1, 6, {{5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 6}}},
        // The major axis is clipped, the minor one is not: plots beyond the bottom do nothing.
        {-3, 7, 2, 11, {{0, 9}}},
        {2, 2, 2, 2, {{2, 2}}},
    };
    for (const Case& c : cases) {
        CImage32 img(8, 10);
        img.Fill(0);
        EXPECT_TRUE(img.DrawLine(c.x0, c.y0, c.x1, c.y1, 0xFF102030u, 255));
        EXPECT_EQ(Painted(img), c.expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
    CImage32 img(8, 10);
    img.Fill(0);
    // The whole line lies above and left of the image, so it answers false and writes nothing.
    EXPECT_FALSE(img.DrawLine(-5, -1, -1, -3, 0xFF102030u, 255));
    EXPECT_TRUE(img.IsFilledWith(0));
}

TEST(ImageLine, RectOutlineBlendsEachPixelOnce) {
    CImage32 img(6, 6);
    img.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(img.DrawRectOutline(1, 1, 4, 3, 0xFF000000u, 128));
    // Taken from the middle of the top edge, where only one line passes; a corner blended twice at
    // opacity 128 would come out darker than this.
    const uint32_t once = img.GetPixel(2, 1);
    EXPECT_NE(once, 0xFFFFFFFFu);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // The 4 x 3 rectangle at (1, 1) covers columns 1 to 4 and rows 1 to 3, which leaves
            // only row 2 to the sides.
            const bool edge = (x >= 1 && x <= 4 && (y == 1 || y == 3)) || ((x == 1 || x == 4) && y == 2);
            EXPECT_EQ(img.GetPixel(x, y), edge ? once : 0xFFFFFFFFu) << x << "," << y;
        }

    // Below 2 x 2 the outline is drawn as 2 x 2.
    CImage32 small(4, 4);
    small.Fill(0);
    EXPECT_TRUE(small.DrawRectOutline(0, 0, 1, 1, 0xFF000000u, 255));
    EXPECT_EQ(Painted(small), (PixelSet{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(ImageLine, AntiAliasedLineSplitsCoverageBetweenTwoRows) {
    CImage32 img(6, 4), expected(6, 4);
    img.Fill(0xFFFFFFFFu);
    expected.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(DrawLineAA32(&img, 0, 0, 4, 2, 0xFF000000u, 255));
    // y advances half a row per column: fractions 0, 128, 0, 128, 0.
    const int plots[][3] = {{0, 0, 255}, {0, 1, 0},   {1, 0, 127}, {1, 1, 128}, {2, 1, 255},
                            {2, 2, 0},   {3, 1, 127}, {3, 2, 128}, {4, 2, 255}, {4, 3, 0}};
    // The two opacities of a column add up to 255, so the line keeps its strength between rows.
    for (const auto& p : plots) PlotPixelOnTransparent32(&expected, p[0], p[1], 0xFF000000u, uint8_t(p[2]));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(img.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
}
