#include "image/quad_list.h"

#include <gtest/gtest.h>

#include "image/poly_sides.h"
#include "image/quad_pixel.h"

using namespace tavu;

TEST(QuadList, VerticesAndEdgesHoldFourAtMost) {
    TQuadVertices q;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AddQuadVertex(&q, i, 10 + i, 20 + i, 30 + i));
    EXPECT_FALSE(AddQuadVertex(&q, 9, 9, 9, 9));
    ASSERT_EQ(q.count, 4);
    double x = -1, y = -1;
    EXPECT_TRUE(GetQuadVertex(q, &x, &y, 3));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 13);
    EXPECT_FALSE(GetQuadVertex(q, &x, &y, 4));
    EXPECT_EQ(x, 3);

    TQuadEdges e;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AddQuadEdge(&e, &q.vertices[i], &q.vertices[(i + 1) % 4]));
    EXPECT_FALSE(AddQuadEdge(&e, &q.vertices[0], &q.vertices[1]));
    const TQuadVertex *a = nullptr, *b = nullptr;
    EXPECT_TRUE(GetQuadEdge(e, &a, &b, 3));
    EXPECT_EQ(a, &q.vertices[3]);
    EXPECT_EQ(b, &q.vertices[0]);
    EXPECT_FALSE(GetQuadEdge(e, &a, &b, -1));

    ClearQuadList(&q);
    ClearQuadList(&e);
    EXPECT_EQ(q.count, 0);
    EXPECT_EQ(e.count, 0);
}

// A diamond with its left and right corners exactly on the sample line of y = 10: the line meets
// one edge at each corner, so the row's first two crossings are its two ends.
TEST(QuadList, CrossingsInterpolateTheSourceAndCountHalfOpen) {
    const double mid = 10 + kScanlineOffset;
    TQuadVertices q;
    AddQuadVertex(&q, 10, mid - 8, 0, 0);  // top
    AddQuadVertex(&q, 18, mid, 100, 0);    // right
    AddQuadVertex(&q, 10, mid + 8, 100, 100);
    AddQuadVertex(&q, 2, mid, 0, 100);  // left
    TQuadEdges e;
    for (int i = 0; i < 4; ++i) AddQuadEdge(&e, &q.vertices[i], &q.vertices[(i + 1) % 4]);

    std::vector<double> xs;
    for (int i = 0; i < 4; ++i) {
        double x, u, v;
        if (GetQuadEdgeAtScanline(e, i, 10.0, &x, &u, &v)) xs.push_back(x);
    }
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[0], 18);
    EXPECT_EQ(xs[1], 2);

    // A quarter of the way down the first edge.
    double x, u, v;
    ASSERT_TRUE(GetQuadEdgeAtScanline(e, 0, 4.0, &x, &u, &v));
    EXPECT_NEAR(x, 12, 1e-9);
    EXPECT_NEAR(u, 25, 1e-9);
    EXPECT_NEAR(v, 0, 1e-9);
    // The same edge drawn the other way round gives the same crossing.
    TQuadEdges back;
    AddQuadEdge(&back, &q.vertices[1], &q.vertices[0]);
    ASSERT_TRUE(GetQuadEdgeAtScanline(back, 0, 4.0, &x, &u, &v));
    EXPECT_NEAR(u, 25, 1e-9);

    EXPECT_FALSE(GetQuadEdgeAtScanline(e, 0, 30.0, &x, &u, &v));
    TQuadEdges flat;
    AddQuadEdge(&flat, &q.vertices[1], &q.vertices[3]);  // horizontal
    EXPECT_FALSE(GetQuadEdgeAtScanline(flat, 0, 10.0, &x, &u, &v));
    EXPECT_FALSE(GetQuadEdgeAtScanline(e, 4, 4.0, &x, &u, &v));
}

TEST(QuadPixel, WritersByDepth) {
    TQuadPixelParam p;
    p.color = 0x12345678;
    p.opacity = 255;
    CImage32 im(4, 1);
    im.Fill(0);
    PlotQuadAlpha8To32(&im, 0, 0, 0x80, p);
    PlotQuadBit1To32(&im, 1, 0, 3, p);
    PlotQuadPixel32(&im, 2, 0, 0xFF00FF00, p);
    EXPECT_EQ(im.GetPixel(0, 0), 0x80345678u);
    EXPECT_EQ(im.GetPixel(1, 0), 0xFF345678u);
    EXPECT_EQ(im.GetPixel(2, 0), 0xFF00FF00u);

    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(300, 10));
    PlotQuadValueTiles8(&grey, 200, 3, 128, p);  // value 255 at the sampled coverage
    EXPECT_EQ(grey.GetPixel(200, 3), 128);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 10));
    PlotQuadBitTiles1(&bits, 5, 5, 1, p);
    PlotQuadBitTiles1(&bits, 5, 5, 2, p);  // an even sample never clears
    PlotQuadBitTiles1(&bits, 6, 5, 0, p);
    EXPECT_EQ(bits.GetPixel(5, 5), 1);
    EXPECT_EQ(bits.GetPixel(6, 5), 0);

    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(300, 10));
    PlotQuadPixelTiles32(&colour, 299, 9, 0xFF0000FF, p);
    EXPECT_EQ(colour.GetPixel(299, 9), 0xFF0000FFu);
}
