// Objects and anchors edited with the mouse: picking at the 7-pixel reach, point moves, adds and
// removals, reshaping and pressure drags of strokes and lines, object, layer and transform-frame
// drags, each with its undo step.
#include <gtest/gtest.h>

#include "input/input_test_util.h"
#include "vector/manga_vector.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

using testing_util::kShift, testing_util::kCtrl;

// A raster document with a vector layer on top holding one selected, current object.
struct TObjectBench : TInputBench {
    CMangaLayer* layer;
    CMangaVector* object;
    explicit TObjectBench(int32_t size = 120) : TInputBench(size, size, CMangaLayer::kKind32) {
        layer = testing_util::AddLayer(doc.get(), CMangaLayer::kKindVector);
        int32_t index = 0;
        object = layer->objects.AddNew(&index);
        object->SetOwner(doc.get());
        layer->SelectObjects({index});
        tool.group = TToolState::kObject;
    }
    CMangaVector* Add() {
        int32_t index = 0;
        CMangaVector* o = layer->objects.AddNew(&index);
        o->SetOwner(doc.get());
        return o;
    }
};

TEST(ObjectPicking, ReachIsBelowSevenWindowPixels) {
    for (double zoom : {1.0, 2.0}) {
        TObjectBench b;
        b.view.info->zoom = zoom;
        // Points 6.9 and 7.0 window pixels right of the pointer at (10, 10) canvas.
        b.object->SetPolygon({{10 + 6.9 / zoom, 10}, {80, 80}, {10, 80}}, false, 0);
        double wx, wy;
        b.view.CanvasToWindow(10, 10, &wx, &wy);
        EXPECT_TRUE(b.ev.UpdateAnchorHover(nullptr, int32_t(wx), int32_t(wy))) << zoom;
        EXPECT_TRUE(b.ev.anchor.vertexHover);
        EXPECT_EQ(b.ev.anchor.hoverVertex, 0);
        b.object->points[0].x = 10 + 7.0 / zoom;
        EXPECT_FALSE(b.ev.UpdateAnchorHover(nullptr, int32_t(wx), int32_t(wy))) << zoom;
        EXPECT_FALSE(b.ev.anchor.vertexHover);
    }
}

TEST(ObjectPicking, NearestWinsAndSeveralSelectedMoveTogether) {
    TObjectBench b;
    b.object->SetPolygon({{13, 10}, {60, 60}, {13, 60}}, false, 0);
    CMangaVector* second = b.Add();
    second->SetPolygon({{10, 15}, {70, 70}, {10, 70}}, false, 0);
    b.layer->SelectObjects({0});
    b.layer->objects.items.SetCurrent(0);
    b.ev.UpdateAnchorHover(nullptr, 10, 10);
    EXPECT_TRUE(b.ev.anchor.vertexHover);
    EXPECT_EQ(b.ev.anchor.hoverVertex, 0);
    // Both selected: the 3-pixel point wins over the 5-pixel one, and the hover is the object.
    b.layer->SelectObjects({0, 1});
    EXPECT_TRUE(b.ev.UpdateAnchorHover(nullptr, 10, 10));
    EXPECT_FALSE(b.ev.anchor.vertexHover);
    EXPECT_TRUE(b.ev.anchor.objectHover);
    // A hidden object that stays selected is not looked at.
    b.layer->SelectObjects({0});
    b.object->prop.visible = false;
    EXPECT_FALSE(b.ev.UpdateAnchorHover(nullptr, 13, 10));
}

TEST(ObjectPicking, PointBeatsItsSegmentAndTextHandlesGrab) {
    TObjectBench b;
    b.object->SetPolygon({{10, 10}, {50, 10}, {50, 50}}, false, 0);
    b.ev.UpdateAnchorHover(nullptr, 30, 12);
    EXPECT_TRUE(b.ev.anchor.segmentHover);
    EXPECT_EQ(b.ev.anchor.segmentIndex, 0);
    EXPECT_NEAR(b.ev.anchor.insertPoint.x, 30, 1e-9);
    EXPECT_NEAR(b.ev.anchor.insertPoint.y, 10, 1e-9);
    b.ev.UpdateAnchorHover(nullptr, 49, 11);
    EXPECT_TRUE(b.ev.anchor.vertexHover);
    EXPECT_FALSE(b.ev.anchor.segmentHover);

    TObjectBench t;
    t.object->InitText("note");
    t.object->rect = NRECT{20, 20, 30, 10};
    t.ev.UpdateAnchorHover(nullptr, 21, 21);
    EXPECT_TRUE(t.ev.anchor.objectHover);
    EXPECT_FALSE(t.ev.anchor.vertexHover);
}

TEST(ObjectPicking, TransformFrameHoverAndTopmostObject) {
    TObjectBench b;
    b.view.transformBounds = NRECT{20, 20, 40, 20};
    b.view.transformAngle = 3.14159265358979 / 2;  // turned a quarter
    EXPECT_EQ(b.ev.UpdateTransformHover(nullptr, 40, 30), 1);
    EXPECT_EQ(b.ev.transformHandle, -1);
    // The turned frame reaches 20 up and down from the centre, 10 left and right.
    EXPECT_EQ(b.ev.UpdateTransformHover(nullptr, 40, 42), 1);
    EXPECT_EQ(b.ev.UpdateTransformHover(nullptr, 60, 30), 2);
    EXPECT_EQ(b.ev.UpdateTransformHover(nullptr, 41, 51), 0);
    EXPECT_EQ(b.ev.transformHandle, 3);

    // The pick reads the outlines the view drew; the upper layer and the later object win.
    b.object->viewShapePoints = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    CMangaVector* later = b.Add();
    later->viewShapePoints = {{10, 10}, {30, 10}, {30, 30}};
    int32_t l = 0, o = 0;
    EXPECT_TRUE(b.ev.PickObjectAtWindowPoint(25, 15, &l, &o));
    EXPECT_EQ(l, 1);
    EXPECT_EQ(o, 1);
    EXPECT_TRUE(b.ev.PickObjectAtWindowPoint(5, 40, &l, &o));
    EXPECT_EQ(o, 0);
    EXPECT_FALSE(b.ev.PickObjectAtWindowPoint(90, 90, &l, &o));
    EXPECT_EQ(l, -1);
}

TEST(ObjectDrags, RectHandleFlipsPastTheOppositeCorner) {
    TObjectBench b;
    b.object->SetRect(10, 10, 40, 30);
    b.Drag(10, 10, 60, 45);
    EXPECT_EQ(b.LastCaption(), "Anchor (Rect)");
    EXPECT_EQ(b.undo.count, 1);
    EXPECT_EQ(b.object->rect.x, 50);
    EXPECT_EQ(b.object->rect.y, 40);
    EXPECT_EQ(b.object->rect.width, 10);
    EXPECT_EQ(b.object->rect.height, 5);
    b.Undo();
    EXPECT_EQ(b.layer->objects.GetCurrent()->rect.x, 10);

    // Shift locks the dragged corner to the larger axis.
    TObjectBench s;
    s.object->SetRect(10, 10, 40, 30);
    s.Press(kShift);
    s.Drag(50, 40, 57, 43);
    EXPECT_EQ(s.object->rect.width, 47);
    EXPECT_EQ(s.object->rect.height, 30);
}

TEST(ObjectDrags, PolygonPointMovesAndRemoval) {
    TObjectBench b;
    b.object->SetPolygon({{10, 10}, {50, 10}, {50, 50}, {10, 50}}, false, 0);
    b.Drag(50, 10, 70, 20);
    EXPECT_EQ(b.LastCaption(), "Anchor (Move)");
    EXPECT_EQ(b.object->points[1].x, 70);
    EXPECT_EQ(b.object->points[1].y, 20);

    // Ctrl + click removes a point of the square: one click, one undo step, the next point stays.
    const int32_t steps = b.undo.count;
    b.Press(kCtrl);
    b.Click(70, 20);
    b.Release(kCtrl);
    EXPECT_EQ(b.undo.count, steps + 1);
    EXPECT_EQ(b.LastCaption(), "Remove Vertex");
    ASSERT_EQ(b.object->points.size(), 3u);
    EXPECT_EQ(b.object->points[1].x, 50);
    EXPECT_EQ(b.object->points[1].y, 50);
    // A triangle keeps its three points.
    b.tool.objectTool = 2;
    b.Click(50, 50);
    EXPECT_EQ(b.object->points.size(), 3u);
    EXPECT_EQ(b.undo.count, steps + 1);
}

TEST(ObjectDrags, AddedStrokePointTakesTheMeanPressure) {
    TObjectBench b;
    b.object->SetStroke({{10, 10, 0.2}, {60, 10, 0.6}}, 2, 0, true);
    b.tool.objectTool = 1;
    b.Click(30, 11);
    EXPECT_EQ(b.LastCaption(), "Anchor (Add)");
    ASSERT_EQ(b.object->strokePoints.size(), 3u);
    EXPECT_NEAR(b.object->strokePoints[1].pressure, 0.4, 1e-12);
    EXPECT_NEAR(b.object->strokePoints[1].x, 30, 1e-9);
    // Not in a mirrored view.
    b.view.info->scaleX = -1;
    b.tool.objectTool = 0;
    b.Press(kShift);
    const int32_t steps = b.undo.count;
    b.ev.UpdateAnchorHover(nullptr, 45, 11);
    b.ev.MouseDown(nullptr, 0, 45, 11);
    b.ev.MouseUp(nullptr, 0, 45, 11);
    EXPECT_EQ(b.undo.count, steps);
}

TEST(ObjectDrags, WidthAndLineTransform) {
    TObjectBench b;
    b.object->SetStroke({{10, 10, 0.2}, {40, 10, 0.5}, {70, 10, 0.2}}, 2, 0, true);
    b.tool.objectTool = 4;
    b.Drag(10, 10, 90, 10);
    EXPECT_EQ(b.LastCaption(), "Stroke Width");
    EXPECT_NEAR(b.object->strokePoints[0].pressure, 1.0, 1e-12);
    b.Drag(70, 10, 40, 10);
    EXPECT_NEAR(b.object->strokePoints[2].pressure, 0.0, 1e-12);

    TObjectBench l;
    l.object->SetLine({{10, 20}, {40, 20}}, false, 0, 1);
    l.tool.objectTool = 3;
    l.Drag(40, 20, 70, 20);
    EXPECT_EQ(l.LastCaption(), "Transform (Line)");
    EXPECT_NEAR(l.object->points[0].x, 10, 1e-9);
    EXPECT_NEAR(l.object->points[1].x, 70, 1e-9);
    EXPECT_NEAR(l.object->points[1].y, 20, 1e-9);
}

TEST(ObjectDrags, ClosedOrStraightEndDragKeepsTheShape) {
    // Dragging the end of a curved stroke twice as far along its chord doubles it; the bulge
    // keeps its height.
    TObjectBench b;
    b.object->SetStroke({{10, 50, 0.5}, {30, 40, 0.5}, {50, 50, 0.5}}, 2, 0, true);
    b.tool.objectTool = 3;
    b.Drag(50, 50, 90, 50);
    EXPECT_EQ(b.LastCaption(), "Transform (Stroke)");
    EXPECT_NEAR(b.object->strokePoints[1].x, 50, 1e-9);
    EXPECT_NEAR(b.object->strokePoints[1].y, 40, 1e-9);
    EXPECT_NEAR(b.object->strokePoints[2].x, 90, 1e-9);

    // A closed stroke, its ends on one point, moves whole instead of collapsing.
    TObjectBench c;
    c.object->SetStroke({{20, 20, 0.5}, {40, 30, 0.5}, {20, 40, 0.5}, {20, 20, 0.5}}, 2, 0, true);
    c.tool.objectTool = 3;
    c.Drag(40, 30, 40, 30);  // press on the inner point first: the hover needs a move
    c.ev.anchor.Reset();
    c.ev.UpdateAnchorHover(nullptr, 20, 20);
    ASSERT_TRUE(c.ev.anchor.vertexHover);
    const int32_t end = c.ev.anchor.hoverVertex;
    EXPECT_TRUE(end == 0 || end == 3);
    c.ev.MouseDown(nullptr, 0, 20, 20);
    c.ev.MouseMove(nullptr, 0, 30, 25);
    c.ev.MouseUp(nullptr, 0, 30, 25);
    EXPECT_NEAR(c.object->strokePoints[1].x, 50, 1e-9);
    EXPECT_NEAR(c.object->strokePoints[1].y, 35, 1e-9);
    EXPECT_NEAR(c.object->strokePoints[2].y, 45, 1e-9);
}

TEST(ObjectDrags, LayerAndObjectMovesAndTransformFrame) {
    TInputBench b(100, 100, CMangaLayer::kKind32);
    b.Layer()->tiles32.SetPixel(10, 10, 0xff000000u);
    b.tool.group = TToolState::kMove;
    b.Drag(20, 20, 32, 17);
    EXPECT_EQ(b.LastCaption(), "Move Layer");
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(10 + 12 - b.Layer()->prop.ofsx, 10 - 3 - b.Layer()->prop.ofsy), 0xff000000u);

    // A grabbed text object moves with the pointer and is recorded as one vector move.
    TObjectBench o;
    o.object->InitText("note");
    o.object->rect = NRECT{20, 20, 30, 10};
    o.Drag(21, 21, 41, 31);
    EXPECT_EQ(o.LastCaption(), "Move Vector");
    EXPECT_EQ(o.object->rect.x, 40);
    EXPECT_EQ(o.object->rect.y, 30);

    // The transform frame's corner handle scales both ways by the mean.
    TInputBench t(200, 200, CMangaLayer::kKind32);
    t.view.transformActive = true;
    t.view.transformBounds = NRECT{40, 40, 40, 40};
    t.ev.MouseMove(nullptr, 0, 80, 80);
    t.ev.MouseDown(nullptr, 0, 80, 80);
    EXPECT_TRUE(t.ev.transformDragScale);
    t.ev.MouseMove(nullptr, 0, 90, 70);  // 1.5 half-widths across, 0.5 down
    EXPECT_NEAR(t.view.transformScaleX, 1.0, 1e-9);
    EXPECT_NEAR(t.view.transformScaleY, 1.0, 1e-9);
    t.ev.MouseMove(nullptr, 0, 100, 100);
    EXPECT_NEAR(t.view.transformScaleX, 2.0, 1e-9);
    t.ev.MouseUp(nullptr, 0, 100, 100);
    t.view.transformActive = false;
}

}  // namespace
}  // namespace tavu
