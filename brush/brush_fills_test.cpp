/*
 * Checks that one brush, pointed in turn at 32-bit, 1-bit and 8-bit layers, fills shapes in each
 * and keeps them inside the mask when one is set.
 */
#include <gtest/gtest.h>

#include "brush/manga_brush.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using Points = std::vector<CVector2<double>>;

Points Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(PolygonFillTiles, BrushFillsHonourTheMask) {
    CImageTile32 layer, scratchLike;
    CImageTile8 mask, cov;
    layer.Resize(40, 40);
    mask.Resize(40, 40);
    TFillInfo8 half;
    half.value = 255;
    mask.FillRectOp(half, 0, 0, 20, 40);
    CMangaBrush b;
    b.SetTarget32(&layer, nullptr, &cov, &cov, nullptr, &mask, nullptr);
    b.FillPolygon(Rect(5, 5, 35, 35), 0xFF0000FFu, 255);
    // Both pixels lie inside the polygon, but only the first is within the mask's 20 filled
    // columns.
    EXPECT_EQ(layer.GetPixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(layer.GetPixel(30, 10), 0u);
    // Points 5 to 35 span 31 pixels, and 2 more on each side make 35; the mask does not shrink
    // this area.
    EXPECT_EQ(b.dabRect, NRECT(3, 3, 35, 35));

    CImageTile1 bits;
    bits.Resize(40, 40);
    b.SetTarget1(&bits, nullptr, &cov, &cov, &mask);
    b.FillRect(0, 0, 40, 40, 0xFF000000u, 255);
    EXPECT_EQ(bits.GetPixel(10, 30), 1);
    EXPECT_EQ(bits.GetPixel(30, 30), 0);

    CImageTile8 grey;
    grey.Resize(40, 40);
    b.SetTarget8(&grey, nullptr, &cov, &cov, nullptr, nullptr);
    b.FillOutlines({Rect(0, 0, 10, 10)}, 0xFF000000u, 255);
    EXPECT_EQ(grey.GetPixel(5, 5), 255);
}

}  // namespace
}  // namespace tavu
