#include "vector/comic_page_render.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tavu;

namespace {

bool IsGuideBlue(uint32_t p) {
    return (p & 0x00FFFFFFu) == (kPageGuideColor & 0x00FFFFFFu) && p >> 24 != 0;
}

// A band of a 7000 x 8000 canvas at 600 dpi, drawn at scale 1 from canvas row firstRow on.
CImage32 DrawBand(const TComicPageProp& page, int32_t firstRow, int32_t rows, bool noGuides) {
    CImage32 band(7000, rows);
    band.Fill(0);
    TRenderParams params;
    params.offsetY = -firstRow;
    params.noGuides = noGuides;
    DrawComicPage(&band, page, 7000, 8000, 600, params);
    return band;
}

}  // namespace

TEST(ComicPageRender, SubmissionPageInnerFrameIsCentredAndTruncated) {
    // Inner frame 18 x 27 cm at 600 dpi: 4251.97 x 6377.95 pixels, truncated to 4251 x 6377 about
    // the canvas centre (3500, 4000): left 1374, top 811; the second outline grows one pixel out.
    const CImage32 band = DrawBand(TComicPageProp(), 800, 20, false);
    int32_t left = 3500, right = 3500;
    while (IsGuideBlue(band.GetPixel(left - 1, 10))) --left;
    while (IsGuideBlue(band.GetPixel(right + 1, 10))) ++right;
    EXPECT_EQ(left, 1373);
    EXPECT_EQ(right, 5625);  // 1374 + 4251 - 1 + 1
    EXPECT_TRUE(IsGuideBlue(band.GetPixel(3500, 11)));
    for (int32_t x : {1373, 1374, 5624, 5625}) EXPECT_TRUE(IsGuideBlue(band.GetPixel(x, 12))) << x;
    for (int32_t x : {1372, 1375, 5623, 5626}) EXPECT_FALSE(IsGuideBlue(band.GetPixel(x, 12))) << x;
}

TEST(ComicPageRender, CropMarkArmsRunTwoCentimetresAndStayWithoutGuides) {
    // The top-left corner of the bleed box lies at (830.71, 267.71); the horizontal arm on the
    // bleed line runs 472.44 pixels to the left before its ends are truncated: 358 to 830, three
    // rows thick. The right corner's arm runs from 6169 to 6641.
    for (bool noGuides : {false, true}) {
        const CImage32 band = DrawBand(TComicPageProp(), 260, 20, noGuides);
        for (int32_t row : {6, 7, 8}) {
            EXPECT_EQ(band.GetPixel(358, row), kCropMarkColor) << row;
            EXPECT_EQ(band.GetPixel(600, row), kCropMarkColor) << row;
            EXPECT_EQ(band.GetPixel(357, row), 0u) << row;
            EXPECT_EQ(band.GetPixel(6641, row), kCropMarkColor) << row;
            EXPECT_EQ(band.GetPixel(6642, row), 0u) << row;
        }
        EXPECT_EQ(band.GetPixel(600, 9), 0u);
        bool anyBlue = false;
        for (int32_t y = 0; y < band.height; ++y)
            for (int32_t x = 0; x < band.width; ++x) anyBlue |= IsGuideBlue(band.GetPixel(x, y));
        EXPECT_EQ(anyBlue, !noGuides);
    }
}

TEST(ComicPageRender, SpreadHasMarksAtItsOuterCornersOnlyAndNoGuidesWhenAsked) {
    // A 14000 x 8000 canvas drawn at scale 0.1: two finished pages of 519.7 pixels, 2 x 11.8
    // apart about x = 700, so the page centres lie at 428.3 and 971.7.
    TComicPageProp page;
    page.open = true;
    page.openOffset = 0.5;
    CImage32 image(1400, 800);
    TRenderParams params;
    params.scaleX = params.scaleY = 0.1;
    params.noGuides = true;
    image.Fill(0);
    DrawComicPage(&image, page, 14000, 8000, 600, params);
    int32_t blackNearSpine = 0, colour = 0;
    for (int32_t y = 0; y < 800; ++y)
        for (int32_t x = 0; x < 1400; ++x) {
            const uint32_t p = image.GetPixel(x, y);
            if (p != 0 && p != kCropMarkColor) ++colour;
            if (p == kCropMarkColor && x > 600 && x < 800) ++blackNearSpine;
        }
    EXPECT_EQ(colour, 0) << "only black crop marks without guides";
    EXPECT_EQ(blackNearSpine, 0);
    // The centre marks above each page, and the arm of the corner mark at the outer top-left
    // corner (161.4, 26.8) that runs up from it.
    EXPECT_EQ(image.GetPixel(428, 10), kCropMarkColor);
    EXPECT_EQ(image.GetPixel(971, 10), kCropMarkColor);
    EXPECT_EQ(image.GetPixel(161, 18), kCropMarkColor);
    EXPECT_EQ(image.GetPixel(700, 10), 0u);

    // With guides, the spread shows two guide sets whose inner frames do not reach the spine.
    params.noGuides = false;
    image.Fill(0);
    DrawComicPage(&image, page, 14000, 8000, 600, params);
    EXPECT_TRUE(IsGuideBlue(image.GetPixel(428, 400)));  // the left page's centre cross
    EXPECT_TRUE(IsGuideBlue(image.GetPixel(971, 400)));
    EXPECT_FALSE(IsGuideBlue(image.GetPixel(700, 400)));
}

TEST(ComicPageRender, SettingsThatAreNotNumbersDrawNothing) {
    TComicPageProp page;
    page.cutSize = std::numeric_limits<double>::quiet_NaN();
    CImage32 image(700, 800);
    image.Fill(0);
    TRenderParams params;
    params.scaleX = params.scaleY = 0.1;
    DrawComicPage(&image, page, 7000, 8000, 600, params);
    EXPECT_TRUE(image.IsFilledWith(0));
}
