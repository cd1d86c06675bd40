#include "image/mask_edge_ramps.h"

#include <gtest/gtest.h>

using namespace tavu;

namespace {

TEST(MaskEdgeRamps, RampShapesOfShortRuns) {
    const int32_t want1[4] = {85, 85, 170, 170};
    const int32_t want2[4][2] = {{63, 127}, {126, 129}, {192, 128}, {129, 126}};
    for (int32_t shape = 0; shape < 4; ++shape) {
        EXPECT_EQ(EdgeRampOpacity(shape, 0, 1), want1[shape]) << shape;
        EXPECT_EQ(EdgeRampOpacity(shape, 0, 2), want2[shape][0]) << shape;
        EXPECT_EQ(EdgeRampOpacity(shape, 1, 2), want2[shape][1]) << shape;
    }
    CImageTile8 g;
    g.Resize(50, 10);
    int32_t x = 3;
    WriteEdgeRampRow(&g, 0, x, 2, 2);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(g.GetPixel(3, 2), 63);
    EXPECT_EQ(g.GetPixel(4, 2), 127);
    int32_t y = 4;
    WriteEdgeRampColumn(&g, 2, 10, y, 1);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(g.GetPixel(10, 4), 170);
}

TEST(MaskEdgeRamps, RectangleGainsTentsOutsideItsSides) {
    CImageTile8 m;
    m.Resize(100, 80);
    for (int32_t y = 20; y < 40; ++y)
        for (int32_t x = 10; x < 50; ++x) m.SetPixel(x, y, 255);
    ASSERT_TRUE(AntialiasMaskEdges(&m, m.GetTileBounds()));
    for (int32_t y = 20; y < 40; ++y)
        for (int32_t x = 10; x < 50; ++x) ASSERT_EQ(m.GetPixel(x, y), 255);
    // Above the top side: a tent of 40 pixels, small at the ends, nearly full in the middle.
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(m.GetPixel(10 + i, 19), EdgeRampOpacity(1, i, 40)) << i;
    EXPECT_LT(m.GetPixel(10, 19), 20);
    EXPECT_GT(m.GetPixel(30, 19), 230);
    // Left of the left side (column pass), and nothing beyond the ramps.
    for (int32_t j = 0; j < 20; ++j) EXPECT_EQ(m.GetPixel(9, 20 + j), EdgeRampOpacity(1, j, 20)) << j;
    EXPECT_EQ(m.GetPixel(9, 19), 0);
    EXPECT_EQ(m.GetPixel(10, 18), 0);
}

TEST(MaskEdgeRamps, StairStepGetsRisingAndFallingRamps) {
    // Two steps: rows 0..9 inside from x = 20, rows 10..19 inside from x = 10.
    CImageTile8 m;
    m.Resize(64, 40);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = y < 10 ? 20 : 10; x < 60; ++x) m.SetPixel(x, y, 255);
    ASSERT_TRUE(AntialiasMaskEdges(&m, m.GetTileBounds()));
    // Row 9 over the lower step's top: the inside row below begins at x = 10, the run ends at the
    // step up at x = 20: a rising ramp.
    // (Pixel 19 also takes the ramp of the column pass beside the step.)
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(m.GetPixel(10 + i, 9), EdgeRampOpacity(0, i, 10)) << i;
}

TEST(MaskEdgeRamps, EmptyMaskUnchanged) {
    CImageTile8 m;
    m.Resize(300, 300);
    EXPECT_TRUE(AntialiasMaskEdges(&m, m.GetTileBounds()));
    EXPECT_FALSE(m.HasTiles());
}

}  // namespace
