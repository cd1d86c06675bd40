#include "filters/tone_curve.h"

#include <gtest/gtest.h>

using namespace tavu;

namespace {

bool IsIdentity(const CToneCurveData& c) {
    for (int32_t i = 0; i < 256; ++i)
        if (c.table[i] != i) return false;
    return true;
}

void ExpectInRange(const CToneCurveData& c) {
    for (int32_t i = 0; i < 256; ++i) {
        EXPECT_GE(c.table[i], 0) << i;
        EXPECT_LE(c.table[i], 255) << i;
    }
}

TEST(ToneCurve, PointsAddedDraggedAndRemovedKeepTheTableInStep) {
    CToneCurve editor;
    CToneCurveData& c = editor.curves[0];
    EXPECT_TRUE(IsIdentity(c));
    // A press 7 units from the diagonal does nothing; 6 units inserts a point and drags it.
    const double d7 = 7 / std::sqrt(2.0), d6 = 6 / std::sqrt(2.0);
    editor.MouseDown(100 - d7, 100 + d7, 0);
    EXPECT_EQ(c.points.size(), 2u);
    EXPECT_FALSE(editor.dragging);
    editor.MouseDown(100 - d6, 100 + d6, 0);
    ASSERT_EQ(c.points.size(), 3u);
    EXPECT_TRUE(editor.dragging);
    EXPECT_EQ(editor.draggedPoint, 1);
    // Dragged to (128, 200): the curve passes through it.
    editor.MouseMove(128, 200);
    editor.MouseUp();
    EXPECT_DOUBLE_EQ(c.table[128], 200);
    EXPECT_EQ(c.table[0], 0);
    EXPECT_EQ(c.table[255], 255);
    ExpectInRange(c);
    // A right press on an end point removes nothing; on the inner point it removes it.
    editor.MouseDown(0, 0, 1);
    editor.MouseDown(255, 255, 1);
    EXPECT_EQ(c.points.size(), 3u);
    editor.MouseDown(128, 200, 1);
    EXPECT_EQ(c.points.size(), 2u);
    EXPECT_TRUE(IsIdentity(c));
}

TEST(ToneCurve, EndPointsClampInnerPointsLeaveTheBoxAndNeighboursBoundTheDrag) {
    CToneCurve editor;
    CToneCurveData& c = editor.curves[0];
    // The end point (0, 0) moved to (40, 60): the table is flat at 60 before it.
    editor.MouseDown(0, 0, 0);
    editor.MouseMove(40, 60);
    editor.MouseUp();
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(c.table[i], 60) << i;
    // Dragged outside, an end point is clamped.
    editor.MouseDown(255, 255, 0);
    editor.MouseMove(300, 300);
    editor.MouseUp();
    EXPECT_EQ(c.points.back().x, 255);
    EXPECT_EQ(c.points.back().y, 255);
    // Inner points at x = 100 and 150; the one at 125 stops at 100 leftward and at 149 rightward.
    c.points = {{0, 0}, {100, 100}, {125, 125}, {150, 150}, {255, 255}};
    c.Update();
    editor.MouseDown(125, 125, 0);
    editor.MouseMove(90, 125);
    EXPECT_EQ(c.points[2].x, 100);
    editor.MouseMove(170, 125);
    EXPECT_EQ(c.points[2].x, 149);
    // Above the box it is removed at once.
    editor.MouseMove(149, 256);
    EXPECT_EQ(c.points.size(), 4u);
    EXPECT_FALSE(editor.dragging);
    ExpectInRange(c);
}

TEST(ToneCurve, DrawShowsTheCurrentChannelOpaqueAndTheOthersFaint) {
    CToneCurve editor;
    editor.channel = 1;
    editor.curves[1].points = {{0, 0}, {128, 200}, {255, 255}};
    editor.curves[1].Update();
    CImage32 image;
    image.Resize(256, 256);
    editor.Draw(&image);
    // Red dot of channel 1 at (200, 255 - 255 * table): opaque.
    const int32_t y = int32_t(255 - editor.curves[1].table[200]);
    EXPECT_EQ(image.GetPixel(200, y) & 0xFFFFFF, 0xFF0000u);
    // A handle on the inner point, a hollow centre on the end points.
    EXPECT_EQ(image.GetPixel(128, 255 - 200), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(0, 255), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(2, 253), 0xFF000000u);
}

}  // namespace
