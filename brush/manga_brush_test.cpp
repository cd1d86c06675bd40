#include "brush/manga_brush.h"

#include <gtest/gtest.h>

#include "brush/stroke_driver_test_util.h"
#include "image/safe_math.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::CStrokeDriver;
using testing_util::FlattenGrid;

TEST(MangaBrush, TargetsAreExclusive) {
    CMangaBrush b;
    CImageTile32 l32;
    CImageTile8 c;
    CImageTile1 l1;
    b.SetTarget32(&l32, &l32, &c, &c, &l32, &c, &l32);
    EXPECT_EQ(b.depth, 32);
    b.SetTarget1(&l1, &l1, &c, &c, nullptr);
    EXPECT_EQ(b.depth, 1);
    EXPECT_EQ(b.layer32, nullptr);
    EXPECT_EQ(b.coverage32, nullptr);
    EXPECT_EQ(b.layer8, nullptr);
    EXPECT_EQ(b.layer1, &l1);
}

TEST(MangaBrush, LatestSegmentWaitsForNeighbours) {
    CStrokeDriver d(32, 64, 64);
    d.info.width = 6;
    d.Begin(CMangaBrush::kKindPen);
    EXPECT_FALSE(d.Add(10, 10));
    EXPECT_FALSE(d.Add(20, 10));
    EXPECT_TRUE(d.Add(30, 10));
    d.stroke.curve = true;
    EXPECT_TRUE(d.Add(40, 10));
    CStrokeDriver c(32, 64, 64);
    c.Begin(CMangaBrush::kKindPen);
    c.stroke.curve = true;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(c.Add(10 + i, 10));
}

TEST(MangaBrush, EmptyWalkReportsTheSmallRectangle) {
    CStrokeDriver d(32, 64, 64);
    d.Begin(CMangaBrush::kKindPen);
    d.Add(5, 5);
    EXPECT_FALSE(d.renderer.DrawSegment(d.stroke, d.changed, d.info, 3, 3));
    EXPECT_EQ(d.changed, NRECT(-2, -2, 4, 4));
    d.renderer.SetKind(CMangaBrush::kKindNothing);
    d.Add(9, 9);
    EXPECT_FALSE(d.renderer.DrawSegment(d.stroke, d.changed, d.info, 0, 1));
    EXPECT_FALSE(d.layer32.HasTiles());
}

TEST(MangaBrush, PenPaintsEveryDepth) {
    for (int32_t depth : {32, 8, 1}) {
        CStrokeDriver d(depth, 100, 100);
        d.info.width = 10;
        d.Stroke(CMangaBrush::kKindPen, {{10, 50}, {50, 50}, {90, 50}});
        if (depth == 32) {
            EXPECT_EQ(d.layer32.GetPixel(50, 50), 0xFF000000u);
            EXPECT_EQ(d.layer32.GetPixel(50, 60), 0u);
        } else if (depth == 8) {
            EXPECT_EQ(d.layer8.GetPixel(50, 50), 255);
            EXPECT_EQ(d.layer8.GetPixel(50, 60), 0);
        } else {
            EXPECT_EQ(d.layer1.GetPixel(50, 50), 1);
            EXPECT_EQ(d.layer1.GetPixel(50, 60), 0);
        }
        EXPECT_TRUE(d.changed.Contains(50, 54)) << depth;
    }
}

TEST(MangaBrush, NoBuildUpWithinAStroke) {
    // A half-opaque pen crossing itself stays half opaque in the overlap, and rendering the whole
    // stroke again, as the pen is lifted, leaves every pixel as it was.
    for (int32_t depth : {32, 8}) {
        CStrokeDriver d(depth, 120, 120);
        d.info.width = 12;
        d.brush.alpha = 128 / 255.0;
        d.Stroke(CMangaBrush::kKindPen, {{10, 60}, {110, 60}, {60, 10}, {60, 110}});
        if (depth == 32) {
            EXPECT_EQ(d.layer32.GetPixel(60, 60) >> 24, 128u);
            EXPECT_EQ(d.layer32.GetPixel(30, 60) >> 24, 128u);
        } else {
            EXPECT_EQ(d.layer8.GetPixel(60, 60), d.layer8.GetPixel(30, 60));
        }
        const auto once32 = FlattenGrid(d.layer32);
        const auto once8 = FlattenGrid(d.layer8);
        d.End();
        d.End();
        EXPECT_EQ(FlattenGrid(d.layer32), once32);
        EXPECT_EQ(FlattenGrid(d.layer8), once8);
    }
}

TEST(MangaBrush, AirbrushBuildsUpWherePenDoesNot) {
    CStrokeDriver d(32, 120, 120);
    d.info.width = 20;
    d.brush.SetTypeAirbrush();
    d.brush.alpha = 0.3;
    d.Stroke(CMangaBrush::kKindAirbrushDirect, {{20, 60}, {100, 60}});
    const uint32_t single = d.layer32.GetPixel(60, 60) >> 24;
    EXPECT_GT(single, 77u);
}

TEST(MangaBrush, EraserRemovesAndEdgeRings) {
    CStrokeDriver e(32, 100, 100);
    e.layer32.Fill(0xFF00FF00u);
    e.info.width = 10;
    e.Stroke(CMangaBrush::kKindErase, {{10, 50}, {90, 50}});
    EXPECT_EQ(e.layer32.GetPixel(50, 50) >> 24, 0u);
    EXPECT_EQ(e.layer32.GetPixel(50, 70), 0xFF00FF00u);

    CStrokeDriver g(32, 100, 100);
    g.brush.SetTypeEdge();
    g.info.width = 40;
    g.info.color = 0xFF000000u;
    g.info.color2 = 0xFFFF0000u;
    g.Stroke(CMangaBrush::kKindEdge, {{10, 50}, {90, 50}});
    EXPECT_EQ(g.layer32.GetPixel(50, 50), 0xFFFF0000u);
    EXPECT_EQ(g.layer32.GetPixel(50, 68), 0xFF000000u);
}

TEST(MangaBrush, RoundBrushBristlesRepeatWithTheSeed) {
    CBrushInfo b;
    b.SetTypeRound();
    b.size = 50;
    CStrokeDriver d1(32, 160, 100), d2(32, 160, 100);
    for (CStrokeDriver* d : {&d1, &d2}) {
        d->brush = b;
        d->info.width = 50;
        d->Begin(CMangaBrush::kKindRound);
        d->renderer.strokeTime = 1234;
        d->Add(30, 50);
        d->Add(80, 50);
        d->Add(130, 50);
        d->End();
    }
    EXPECT_EQ(FlattenGrid(d1.layer32), FlattenGrid(d2.layer32));
    EXPECT_TRUE(d1.layer32.HasTiles());
    // Bristles leave gaps: not every pixel on the centre line is painted fully.
    int full = 0;
    for (int y = 30; y < 70; ++y) full += d1.layer32.GetPixel(80, y) == 0xFF000000u;
    EXPECT_LT(full, 40);
    EXPECT_EQ(d1.changed.x, TruncToInt32(30 - (1.2 * 25 + 2) - 2));
}

TEST(MangaBrush, MaskAndCoverageAreInCanvasCoordinates) {
    // The layer sits 10 pixels right of the canvas origin; the selection covers canvas x < 50, so
    // the stroke stops at layer x 40, on every depth.
    for (int32_t depth : {32, 8, 1}) {
        CStrokeDriver d(depth, 100, 60);
        CImageTile8 mask;
        mask.Resize(100, 60);
        TFillInfo8 all;
        all.value = 255;
        mask.FillRectOp(all, 0, 0, 50, 60);
        d.mask = &mask;
        d.offsetX = 10;
        d.info.width = 8;
        d.Stroke(CMangaBrush::kKindPen, {{5, 30}, {45, 30}, {85, 30}});
        auto at = [&](int x) -> uint32_t {
            if (depth == 32) return d.layer32.GetPixel(x, 30) >> 24;
            if (depth == 8) return d.layer8.GetPixel(x, 30);
            return d.layer1.GetPixel(x, 30) ? 255u : 0u;
        };
        EXPECT_EQ(at(35), 255u) << depth;
        EXPECT_EQ(at(39), 255u) << depth;
        EXPECT_EQ(at(40), 0u) << depth;
        EXPECT_EQ(at(60), 0u) << depth;
    }
}

TEST(MangaBrush, ProtectedAlphaAndBufferedAirbrush) {
    CStrokeDriver d(32, 100, 60);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 60; ++y) d.layer32.SetPixel(x, y, 0xFFFFFFFFu);
    d.brush.SetTypeAirbrush();
    d.info.width = 20;
    d.info.color = 0xFF0000FFu;
    d.renderer.SetProtectAlpha(1);
    d.Stroke(CMangaBrush::kKindAirbrushDirect, {{10, 30}, {90, 30}});
    EXPECT_NE(d.layer32.GetPixel(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(d.layer32.GetPixel(30, 30) >> 24, 255u);
    // Transparent pixels take colour but keep alpha 0.
    EXPECT_EQ(d.layer32.GetPixel(70, 30) >> 24, 0u);

    CStrokeDriver g(8, 100, 60);
    g.brush.SetTypeAirbrush();
    g.info.width = 20;
    g.Stroke(CMangaBrush::kKindAirbrush, {{10, 30}, {50, 30}, {10, 30}, {50, 30}});
    // Overlapping soft dabs raise the coverage towards full ink without passing it.
    EXPECT_GT(g.layer8.GetPixel(30, 30), 200);
    EXPECT_LE(g.coverageA.GetPixel(30, 30), 255);
    EXPECT_EQ(g.layer8.GetPixel(30, 45), 0);
}

TEST(MangaBrush, SpacingFollowsTheRadius) {
    // One sample pair at a time, a radius below 15 is examined every 20 % of the radius: with
    // radius 10 every 2 pixels, so the last dab before x = 100 lies at 98. From radius 15 on the
    // positions are 2 % apart and the pen draws every 10 %: the last dab lies within 1.5 of 100.
    for (double width : {20.0, 30.0}) {
        CStrokeDriver d(8, 140, 40);
        d.info.width = width;
        d.Begin(CMangaBrush::kKindPen);
        d.Add(0, 20);
        d.Add(100, 20);
        NRECT changed;
        EXPECT_TRUE(d.renderer.DrawSegment(d.stroke, changed, d.info, 0, 1));
        if (width == 20.0) {
            EXPECT_NEAR(d.renderer.lastDabX, 98.0, 1e-6);
        } else {
            EXPECT_GT(d.renderer.lastDabX, 98.5);
            EXPECT_LT(d.renderer.lastDabX, 100.0);
        }
    }
}

TEST(MangaBrush, BristleCount) {
    EXPECT_EQ(RoundBristleCount(60, 50), 19);
    EXPECT_EQ(RoundBristleCount(5, 50), 6);
    EXPECT_EQ(RoundBristleCount(100, 8), 6);
    EXPECT_EQ(RoundBristleCount(100, 300), 200);
    // Values from outside the brush's ranges neither overflow nor make a stroke take minutes.
    EXPECT_EQ(RoundBristleCount(INT32_MAX, 500), kMaxRoundBristles);
    EXPECT_EQ(RoundBristleCount(100, 1e300), kMaxRoundBristles);
    EXPECT_EQ(RoundBristleCount(INT32_MIN, 60), 6);
    EXPECT_EQ(RoundBristleCount(60, NAN), 6);
}

TEST(MangaBrush, EdgeRingOnOneBitLayers) {
    CStrokeDriver d(1, 100, 100);
    d.brush.SetTypeEdge();
    d.info.width = 40;
    d.info.color = 0xFF000000u;
    d.info.color2 = 0xFFFFFFFFu;
    d.layer1.Fill(0);
    d.Stroke(CMangaBrush::kKindEdge, {{10, 50}, {90, 50}});
    // A ring of ink a quarter of the radius wide around a cleared inner disc.
    EXPECT_EQ(d.layer1.GetPixel(50, 50), 0);
    EXPECT_EQ(d.layer1.GetPixel(50, 68), 1);
    EXPECT_EQ(d.layer1.GetPixel(50, 75), 0);
}

TEST(MangaBrush, DotPenPlotsSquaresAlongThePath) {
    CStrokeDriver d(1, 50, 50);
    d.brush.dotSize = 2;
    d.info.color = 0xFF000000u;
    d.Stroke(CMangaBrush::kKindDotPen, {{5.5, 5.5}, {15.5, 5.5}});
    for (int x = 5; x <= 15; ++x) EXPECT_EQ(d.layer1.GetPixel(x, 5), 1) << x;
    EXPECT_EQ(d.layer1.GetPixel(10, 6), 1);
    EXPECT_EQ(d.layer1.GetPixel(10, 7), 0);
    d.layer1.Fill(1);
    d.Stroke(CMangaBrush::kKindDotErase, {{5.5, 20.5}, {15.5, 20.5}});
    EXPECT_EQ(d.layer1.GetPixel(10, 20), 0);
    EXPECT_EQ(d.layer1.GetPixel(10, 22), 1);
}

TEST(MangaBrush, WatercolourPicksUpTheColourUnderTheFirstDab) {
    CStrokeDriver d(32, 100, 100);
    d.layer32.FillRectOp([] {
        TFillInfo32 f;
        f.color = 0xFFFF0000u;
        return f;
    }(), 0, 0, 100, 100);
    d.brush.SetTypeWatercolor();
    d.brush.options.values[0] = 0;
    d.brush.options.values[1] = 0;
    d.info.width = 10;
    d.info.color = 0xFF0000FFu;
    d.Stroke(CMangaBrush::kKindWatercolor, {{20, 50}, {80, 50}});
    // Refill and influence 0: the colour taken at the start, fully red, for the whole stroke.
    EXPECT_EQ(d.layer32.GetPixel(60, 50), 0xFFFF0000u);
}

TEST(MangaBrush, BlurSoftensOnlyOnce) {
    CStrokeDriver d(8, 80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; x += 2) d.layer8.SetPixel(x, y, 255);
    d.brush.SetTypeBlur();
    d.info.width = 20;
    d.Stroke(CMangaBrush::kKindBlur, {{20, 40}, {60, 40}});
    const int centre = d.layer8.GetPixel(40, 40);
    EXPECT_GT(centre, 60);
    EXPECT_LT(centre, 200);
    EXPECT_EQ(d.layer8.GetPixel(40, 5), 255);
}

TEST(MangaBrush, CopyBrushOffsets) {
    CStrokeDriver d(32, 100, 100);
    for (int y = 0; y < 100; ++y) d.layer32.SetPixel(70, y, 0xFF0000FFu);
    d.brush.textureOffsetX = 40;
    d.info.width = 8;
    d.Stroke(CMangaBrush::kKindCopy, {{30, 20}, {30, 80}});
    EXPECT_EQ(d.layer32.GetPixel(30, 50), 0xFF0000FFu);
    EXPECT_EQ(d.layer32.GetPixel(32, 50), 0u);
}

TEST(MangaBrush, CopyDabsIntoTheSameLayer) {
    CImageTile8 layer;
    layer.Resize(40, 40);
    for (int y = 0; y < 40; ++y) layer.SetPixel(20, y, 200);
    TDabParam8 p;
    p.opacity = 128;
    p.grid = TParam3(4, 1, 1);
    // A whole source width to the left wraps to the same column: each pixel repaints itself.
    DrawCopyDab8(&layer, nullptr, 0, 0, 20.5, 20.5, 6, -40, 0, p);
    EXPECT_EQ(layer.GetPixel(20, 20), 200);
    EXPECT_EQ(layer.GetPixel(18, 20), 0);
    // From 2 pixels right: the dark column lands 2 pixels left, at 128 x 128 / 255.
    DrawCopyDab8(&layer, nullptr, 0, 0, 20.5, 20.5, 6, 2, 0, p);
    EXPECT_EQ(layer.GetPixel(18, 20), 200 * 64 / 255);

    CImageTile1 bits;
    bits.Resize(40, 40);
    for (int y = 0; y < 40; ++y) bits.SetPixel(30, y, 1);
    p.opacity = 255;
    DrawCopyDab1(&bits, nullptr, 0, 0, 20.5, 20.5, 6, 10, 0, p);
    EXPECT_EQ(bits.GetPixel(20, 20), 1);
    EXPECT_EQ(bits.GetPixel(21, 20), 0);
}

TEST(MangaBrush, TextureBrushWithoutATexturePaintsNothing) {
    // A stamp in pattern mode before any pattern is chosen: the layer keeps its ink at every depth.
    for (int32_t depth : {32, 8, 1}) {
        CStrokeDriver d(depth, 100, 100);
        d.layer32.Fill(0xFF00FF00u);
        d.layer8.Fill(200);
        d.layer1.Fill(1);
        const auto before32 = FlattenGrid(d.layer32);
        const auto before8 = FlattenGrid(d.layer8);
        const auto before1 = FlattenGrid(d.layer1);
        d.info.width = 10;
        d.renderer.SetKindParams(nullptr, nullptr, nullptr);
        d.Stroke(CMangaBrush::kKindTexture, {{10, 50}, {50, 50}, {90, 50}});
        EXPECT_TRUE(FlattenGrid(d.layer32) == before32) << depth;
        EXPECT_TRUE(FlattenGrid(d.layer8) == before8) << depth;
        EXPECT_TRUE(FlattenGrid(d.layer1) == before1) << depth;
    }
    // With a texture the same stroke paints it.
    CStrokeDriver d(8, 100, 100);
    CImage8 texture;
    texture.Resize(8, 8);
    texture.Fill(255);
    d.info.width = 10;
    d.renderer.SetKindParams(nullptr, &texture, nullptr);
    d.Stroke(CMangaBrush::kKindTexture, {{10, 50}, {50, 50}, {90, 50}});
    EXPECT_EQ(d.layer8.GetPixel(50, 50), 255);
}

TEST(MangaBrush, HelpersAndPickUpAtTheEdge) {
    EXPECT_DOUBLE_EQ(MixByPressure(10, 0.2, 0.5), 6.0);
    std::vector<CVector2<double>> points;
    AddSampleGrid(points, 0, 0, 16);
    ASSERT_EQ(points.size(), 289u);
    EXPECT_EQ(points[0].x, -8.0);
    EXPECT_EQ(points[288].y, 8.0);
    CImageTile32 grid;
    grid.Resize(32, 32);
    grid.Fill(0xFF204060u);
    // A quarter of the samples lie inside: the colour is kept, the alpha lowered.
    const uint32_t c = AverageTileColor32(grid, points);
    EXPECT_EQ(c & 0xFFFFFFu, 0x204060u);
    EXPECT_LT(c >> 24, 255u);
    CImageTile32 clear;
    clear.Resize(32, 32);
    clear.Fill(0x00FFFFFFu);
    EXPECT_EQ(AverageTileColor32(clear, points), 0u);
}

}  // namespace
}  // namespace tavu
