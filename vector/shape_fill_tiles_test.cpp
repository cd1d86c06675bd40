// The polygon fill service's worked examples: degenerate outlines, the rows a fill visits, half
// covered pixels at 32 and 1 bits, the even-odd rule and the touched rectangle.
#include "vector/shape_fill_tiles.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace tavu;

namespace {

CShape Outline(std::initializer_list<CVector2<double>> points) {
    CShape shape;
    shape.points.assign(points.begin(), points.end());
    return shape;
}

TPolyFillParam Options(bool antialias) {
    TPolyFillParam param;
    param.fractional = antialias;
    param.subRows = antialias;
    return param;
}

uint32_t Alpha(const CImageTile32& image, int32_t x, int32_t y) { return image.GetPixel(x, y) >> 24; }

TEST(ShapeFillTiles, OutlinesThatDrawNothing) {
    CImageTile32 image;
    image.Resize(20, 20);
    CImageTile1 bits;
    bits.Resize(20, 20);
    TPolyFillParam param = Options(true);
    const CShape two = Outline({{1, 1}, {15, 15}});
    EXPECT_EQ(FillShapeTiles32(&image, two, 0xFF000000u, 255, param), 0);
    EXPECT_EQ(FillShapeTiles1(&bits, two, 1, 255, param), 0);
    const CShape below = Outline({{2, 25}, {12, 25}, {7, 40}});
    EXPECT_EQ(FillShapeTiles32(&image, below, 0xFF000000u, 255, param), 0);
    const CShape above = Outline({{2, -25}, {12, -25}, {7, -1}});
    EXPECT_EQ(FillShapeTiles1(&bits, above, 1, 255, param), 0);
    EXPECT_FALSE(image.HasTilesInRowSpan(0, 0, 20));
    EXPECT_TRUE(param.touched.IsEmpty());
}

TEST(ShapeFillTiles, RowsFromMinusAHalfToNineAndAHalf) {
    const CShape rect = Outline({{2, -0.5}, {8, -0.5}, {8, 9.5}, {2, 9.5}});
    // Without anti-aliasing rows 0 to 9 are filled whole, and the touched rectangle covers them.
    CImageTile32 plain;
    plain.Resize(20, 20);
    TPolyFillParam param = Options(false);
    EXPECT_EQ(FillShapeTiles32(&plain, rect, 0xFF102030u, 255, param), 1);
    for (int32_t y = 0; y < 12; ++y) EXPECT_EQ(Alpha(plain, 5, y), y <= 9 ? 255u : 0u) << y;
    EXPECT_EQ(plain.GetPixel(2, 0), 0xFF102030u);
    EXPECT_EQ(plain.GetPixel(7, 9), 0xFF102030u);
    EXPECT_EQ(plain.GetPixel(8, 5), 0u);
    EXPECT_EQ(plain.GetPixel(1, 5), 0u);
    EXPECT_TRUE(param.touched.ContainsRect(NRECT(2, 0, 6, 10))) << param.touched.x << " " << param.touched.y;

    // With it row 9 is half covered: two of its four sample lines lie inside.
    CImageTile32 smooth;
    smooth.Resize(20, 20);
    param = Options(true);
    EXPECT_EQ(FillShapeTiles32(&smooth, rect, 0xFF102030u, 255, param), 1);
    EXPECT_EQ(Alpha(smooth, 5, 0), 255u);
    EXPECT_EQ(Alpha(smooth, 5, 8), 255u);
    EXPECT_NEAR(double(Alpha(smooth, 5, 9)), 127.5, 1.0);
    EXPECT_EQ(Alpha(smooth, 5, 10), 0u);
    // The opacity alone makes a fill transparent.
    CImageTile32 faint;
    faint.Resize(20, 20);
    EXPECT_EQ(FillShapeTiles32(&faint, rect, 0xFF102030u, 100, param), 1);
    EXPECT_EQ(faint.GetPixel(5, 5), 0x64102030u);
}

TEST(ShapeFillTiles, HalfCoveredPixels) {
    // Left edge at 2.75 covers a quarter of column 2, the right edge at 7.25 a quarter of column 7;
    // at 2.25 and 7.75 three quarters.
    struct TCase {
        double left, right;
        bool edgesSet;
    };
    for (const TCase& c : {TCase{2.75, 7.25, false}, TCase{2.25, 7.75, true}}) {
        const CShape rect = Outline({{c.left, 1}, {c.right, 1}, {c.right, 9}, {c.left, 9}});
        TPolyFillParam param = Options(true);
        CImageTile32 image;
        image.Resize(12, 12);
        FillShapeTiles32(&image, rect, 0xFF000000u, 255, param);
        const double share = c.edgesSet ? 0.75 : 0.25;
        EXPECT_NEAR(double(Alpha(image, 2, 5)), 255 * share, 2.0) << c.left;
        EXPECT_NEAR(double(Alpha(image, 7, 5)), 255 * share, 2.0) << c.right;
        EXPECT_EQ(Alpha(image, 5, 5), 255u);
        CImageTile1 bits;
        bits.Resize(12, 12);
        FillShapeTiles1(&bits, rect, 1, 255, param);
        EXPECT_EQ(bits.GetPixel(2, 5), c.edgesSet ? 1 : 0) << c.left;
        EXPECT_EQ(bits.GetPixel(7, 5), c.edgesSet ? 1 : 0) << c.right;
        EXPECT_EQ(bits.GetPixel(5, 5), 1);
        EXPECT_EQ(bits.GetPixel(5, 10), 0);
        // A value of 0 clears what is set.
        FillShapeTiles1(&bits, rect, 0, 255, param);
        EXPECT_EQ(bits.GetPixel(5, 5), 0);
    }
}

TEST(ShapeFillTiles, OverlapOfTwoOutlinesInOneListStaysEmpty) {
    // Two squares joined at their first corners; the joining side runs there and back.
    const CShape pair = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 5}, {15, 5}, {15, 15}, {5, 15},
                                 {5, 5}});
    for (bool antialias : {false, true}) {
        TPolyFillParam param = Options(antialias);
        CImageTile32 image;
        image.Resize(20, 20);
        EXPECT_EQ(FillShapeTiles32(&image, pair, 0xFF000000u, 255, param), 1);
        // (The joining side itself runs through the pixels of the diagonal from (0, 0) to (5, 5).)
        EXPECT_EQ(Alpha(image, 1, 8), 255u) << antialias;
        EXPECT_EQ(Alpha(image, 12, 12), 255u) << antialias;
        EXPECT_EQ(Alpha(image, 7, 2), 255u) << antialias;
        EXPECT_EQ(Alpha(image, 7, 7), 0u) << antialias;
        EXPECT_EQ(Alpha(image, 2, 12), 0u) << antialias;
        CImageTile1 bits;
        bits.Resize(20, 20);
        FillShapeTiles1(&bits, pair, 1, 255, param);
        EXPECT_EQ(bits.GetPixel(7, 7), 0) << antialias;
        EXPECT_EQ(bits.GetPixel(12, 12), 1) << antialias;
    }
}

}  // namespace
