// The rubber band of the rectangle and ellipse tools: its corner and extent after the options.
#include <gtest/gtest.h>

#include "input/input_test_util.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

// Checks the band's numbers through ShapeFeedbackBox, then calls the drawing methods with a null
// window and compares the document's state before and after. The first test writes positions and
// options directly, without mouse events. Its expected window values equal the canvas values, so
// it relies on the bench's view starting at 1:1 with no offset.
TEST(DragFeedback, BandFollowsAspectAndCentreOptions) {
    TInputBench b(300, 300, CMangaLayer::kKind32);
    b.tool.group = TToolState::kFill;
    struct {
        bool aspect, centre;
        double x0, y0, x1, y1;
        // Expected corner (px, py) and signed extent (dx, dy).
        double px, py, dx, dy;
    } cases[] = {
        {false, false, 100, 100, 60, 130, 100, 100, -40, 30},  // leftward: negative width
        {true, false, 100, 100, 140, 90, 100, 100, 40, -40},
        {true, false, 100, 100, 100, 125, 100, 100, -25, 25},
        {false, true, 100, 100, 130, 120, 70, 80, 60, 40},
        {false, false, 10.7, 20.2, 30.9, 40.5, 10, 20, 20, 20},  // truncated corners
    };
    for (const auto& c : cases) {
        // All rows share one bench, so both options are written on each pass and none carries
        // over.
        b.control.FillAspect = c.aspect;
        b.control.FillCenter = c.centre;
        b.ev.snappedPressCanvas = CMangaEvent::Point(c.x0, c.y0);
        b.ev.snappedPointerCanvas = CMangaEvent::Point(c.x1, c.y1);
        CMangaEvent::Point p0, d;
        b.ev.ShapeFeedbackBox(true, &p0, &d);
        EXPECT_EQ(p0.x, c.px);
        EXPECT_EQ(p0.y, c.py);
        EXPECT_EQ(d.x, c.dx);
        EXPECT_EQ(d.y, c.dy);
    }
    // The select tools read their own options; the object tool none.
    b.tool.group = TToolState::kSelect;
    // FillAspect is false after the last row, so a height of 30 instead of 10 can only come from
    // the select option.
    b.control.SelectAspect = true;
    b.ev.snappedPressCanvas = CMangaEvent::Point(0, 0);
    b.ev.snappedPointerCanvas = CMangaEvent::Point(30, 10);
    CMangaEvent::Point p0, d;
    b.ev.ShapeFeedbackBox(true, &p0, &d);
    EXPECT_EQ(d.y, 30);
    b.tool.group = TToolState::kObject;
    // SelectAspect is still on, yet the height stays 10, and the 0.5 survives because raw corners
    // are not truncated.
    b.ev.pressCanvas = CMangaEvent::Point(0.5, 0);
    b.ev.pointerCanvas = CMangaEvent::Point(30.5, 10);
    b.ev.ShapeFeedbackBox(false, &p0, &d);
    EXPECT_EQ(p0.x, 0.5);
    EXPECT_EQ(d.y, 10);
}

TEST(DragFeedback, BandsDrawOverTheWindowWithoutTouchingTheDocument) {
    TInputBench b(120, 100, CMangaLayer::kKind32);
    const std::string before = b.State();
    b.tool.group = TToolState::kFill;
    for (uint8_t fill : {0, 1, 2}) {
        b.tool.fillTool = fill;
        // Gives the point-list band segments to draw.
        b.ev.clickPoints = {{10, 10}, {40, 20}};
        b.ev.MouseMove(nullptr, 0, 50, 50);
        b.ev.MouseDown(nullptr, 0, 50, 50);
        b.ev.MouseMove(nullptr, 0, 70, 60);
        b.ev.DrawRectFeedback(nullptr);
        b.ev.DrawEllipseFeedback(nullptr);
        b.ev.DrawPolylineFeedback(nullptr);
        b.ev.DrawLineFeedback(nullptr);
        b.ev.DrawStrokeLineFeedback(nullptr);
        b.ev.DrawScriptCrosshair(nullptr);
        // There is no MouseUp in the loop, so this ends the gesture before the next sub-tool
        // starts.
        b.ev.Reset(true);
    }
    EXPECT_EQ(b.State(), before);
}

}  // namespace
}  // namespace tavu
