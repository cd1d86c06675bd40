// Brush strokes as a user draws them: mouse drags and scripted pen packets on the controller,
// painted live, committed as one undo step, taken back when they cannot be committed.
#include <gtest/gtest.h>

#include "brush/manga_brush.h"
#include "document/event_flags.h"
#include "input/input_test_util.h"
#include "support/tablet.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

using testing_util::kShift, testing_util::kSpace;

// Any alpha above 0 counts, so even a faint edge pixel makes the tests that expect 0 fail.
int32_t InkedPixels(const CImageTile32& tiles, int32_t w, int32_t h) {
    int32_t n = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (tiles.GetPixel(x, y) >> 24) ++n;
    return n;
}

// The layer name appears in the undo captions the tests compare. BrushBuffer 0 turns off
// averaging, so the paint follows the drag closely enough to probe single pixels.
struct TStrokeBench : TInputBench {
    TStrokeBench() : TInputBench(160, 120, CMangaLayer::kKind32) {
        Layer()->prop.name = "Layer 1";
        control.brushes[0].size = 6;
        control.BrushBuffer = 0;
    }
};

TEST(LiveStroke, DragIsOneUndoStepThatUndoesExactly) {
    TStrokeBench b;
    const std::string before = b.State();
    b.Drag(20, 30, 120, 80);
    EXPECT_FALSE(b.ev.strokeDirty);
    EXPECT_EQ(b.undo.count, 1);
    EXPECT_EQ(b.LastCaption(), "Brush (Layer 1)");
    const std::string painted = b.State();
    EXPECT_NE(painted, before);
    // (70, 55) is the midpoint of the drag from (20, 30) to (120, 80), and (20, 100) lies well
    // away from it.
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(70, 55), 0xff000000u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(20, 100) >> 24, 0u);
    // The shadow copy equals the layer again, so the next stroke's step starts from here.
    EXPECT_EQ(b.doc->ActiveCopy32().GetPixel(70, 55), 0xff000000u);

    b.Undo();
    EXPECT_EQ(b.State(), before);
    b.Redo();
    EXPECT_EQ(b.State(), painted);
    // Undo and redo restore the document but leave lastStrokeEnd at the release point.
    EXPECT_EQ(b.ev.lastStrokeEnd.x, 120);
    EXPECT_EQ(b.ev.lastStrokeEnd.y, 80);
}

// Button 1 gives the samples a negative altitude, which selects the erase kind while the tool
// stays the brush; the caption therefore still says Brush. The thin vertical stroke crosses the
// wide band at (80, 60), and (60, 60) is far enough aside to keep its ink.
TEST(LiveStroke, RightButtonErases) {
    TStrokeBench b;
    b.control.brushes[0].size = 14;
    b.Drag(20, 60, 140, 60);
    ASSERT_EQ(b.Layer()->tiles32.GetPixel(80, 60), 0xff000000u);
    b.control.brushes[0].size = 4;
    b.Drag(80, 20, 80, 100, 1);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(80, 60) >> 24, 0u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(60, 60), 0xff000000u);
    EXPECT_EQ(b.undo.count, 2);
    EXPECT_EQ(b.LastCaption(), "Brush (Layer 1)");
}

TEST(LiveStroke, SpaceHeldPansAndPaintsNothing) {
    TStrokeBench b;
    const double ox = b.view.info->offsetX;
    b.Press(kSpace);
    b.Drag(20, 30, 100, 30);
    // Checked before the release, because letting go of the key clears the warning.
    EXPECT_FALSE(b.ev.keyWarningText.empty());
    b.Release(kSpace);
    EXPECT_TRUE(b.ev.keyWarningText.empty());
    EXPECT_NE(b.view.info->offsetX, ox);
    EXPECT_EQ(InkedPixels(b.Layer()->tiles32, 160, 120), 0);
    EXPECT_FALSE(b.undo.HasUndo());
}

TEST(LiveStroke, ShiftPressDrawsStraightFromTheLastStrokeEnd) {
    TStrokeBench b;
    b.Drag(10, 10, 40, 10);
    const int32_t steps = b.undo.count;
    // The pointer is moved before Shift goes down, so the key press finds it already at the target
    // of the straight line.
    b.ev.MouseMove(nullptr, 0, 100, 90);
    b.Press(kShift);
    EXPECT_EQ(b.ev.keyMode, 10);
    b.ev.MouseDown(nullptr, 0, 100, 90);
    b.ev.MouseUp(nullptr, 0, 100, 90);
    b.Release(kShift);
    // No freehand stroke: the straight stroke's own command records what it paints.
    EXPECT_FALSE(b.ev.strokeDirty);
    EXPECT_EQ(b.ev.lastStrokeEnd.x, 100);
    EXPECT_EQ(b.ev.lastStrokeEnd.y, 90);
    // The caption is checked only if the straight stroke left an undo step; the test does not
    // require one.
    if (b.undo.count > steps) {
        EXPECT_EQ(b.LastCaption(), "Brush (Straight)");
    }
}

TEST(LiveStroke, LockedOrHiddenLayerTakesNothing) {
    TStrokeBench b;
    b.Layer()->prop.locked = true;
    b.Drag(20, 30, 120, 80);
    // Unlocked before it is hidden, so the second drag is refused for being hidden and not for
    // being locked.
    b.Layer()->prop.locked = false;
    b.Layer()->prop.visible = false;
    b.Drag(20, 30, 120, 80);
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_EQ(InkedPixels(b.Layer()->tiles32, 160, 120), 0);
}

TEST(LiveStroke, StrokeRefusedMidwayIsTakenBack) {
    TStrokeBench b;
    const std::string before = b.State();
    b.ev.MouseMove(nullptr, 0, 20, 30);
    b.ev.MouseDown(nullptr, 0, 20, 30);
    for (int32_t x = 24; x <= 120; x += 4) b.ev.MouseMove(nullptr, 0, x, 30);
    // These two asserts make sure there is paint to take back. Without them the comparison with
    // the earlier state could pass on a stroke that never started.
    ASSERT_TRUE(b.ev.strokeDirty);
    ASSERT_GT(InkedPixels(b.Layer()->tiles32, 160, 120), 0);
    b.Layer()->prop.locked = true;  // locked from the layer window while drawing
    b.ev.MouseUp(nullptr, 0, 120, 30);
    // Unlocked again so that the second half of the test can paint.
    b.Layer()->prop.locked = false;
    EXPECT_FALSE(b.ev.strokeDirty);
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_EQ(b.State(), before);

    // A reset in the middle of a stroke (another window became active) takes it back too.
    b.ev.MouseMove(nullptr, 0, 20, 30);
    b.ev.MouseDown(nullptr, 0, 20, 30);
    for (int32_t x = 24; x <= 120; x += 4) b.ev.MouseMove(nullptr, 0, x, 30);
    ASSERT_TRUE(b.ev.strokeDirty);
    // No mouse release comes before this, so the reset alone has to restore the pixels and end the
    // stroke.
    b.ev.Reset(true);
    EXPECT_EQ(b.State(), before);
    EXPECT_FALSE(b.ev.strokeDirty);
}

TEST(LiveStroke, PenPacketsPaintAndLiftingThePenCommits) {
    TStrokeBench b;
    CTablet tablet;
    tablet.open = true;
    tablet.penActive = true;
    // Attached a second time to hand over the tablet, which the bench leaves null.
    b.ev.Attach(&b.view, &b.tool, &b.undo, &b.control, &tablet, nullptr);
    b.ev.MouseMove(nullptr, 0, 20, 40);
    b.ev.MouseDown(nullptr, 0, 20, 40);
    // Mouse moves add nothing while the pen is near: the packets feed the stroke.
    b.ev.MouseMove(nullptr, 0, 60, 40);
    EXPECT_EQ(b.control.stroke.Count(), 0);
    // 26 packets, 4 pixels apart, from x 20 to x 120. Each reports 0.8, yet the first is stored
    // with pressure 0.
    for (int32_t i = 0; i <= 25; ++i) {
        tablet.pressure = 0.8;
        b.ev.TabletStrokeStep(nullptr, 20 + 4 * i, 40);
    }
    EXPECT_EQ(b.control.stroke.GetPoint(0).pressure, 0.0);  // the pen just touched
    EXPECT_TRUE(b.ev.strokeDirty);
    tablet.pressure = 0;
    // Zero pressure with samples collected commits the stroke from the packet itself. The mouse
    // release that follows finds no stroke, so the undo count stays at 1.
    b.ev.TabletStrokeStep(nullptr, 120, 40);
    EXPECT_FALSE(b.ev.strokeDirty);
    EXPECT_EQ(b.LastCaption(), "Brush (Layer 1)");
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(80, 40) >> 24, 0xffu);
    b.ev.MouseUp(nullptr, 0, 120, 40);
    EXPECT_EQ(b.undo.count, 1);
}

TEST(LiveStroke, SelectionPenPaintsTheMask) {
    TStrokeBench b;
    b.settings.selectPen = 1;
    b.tool.group = TToolState::kSelect;
    b.tool.selectTool = 6;
    b.Drag(20, 30, 120, 30);
    EXPECT_EQ(b.LastCaption(), "SelectPen");
    EXPECT_EQ(b.Mask().GetPixel(70, 30), 255);
    EXPECT_EQ(InkedPixels(b.Layer()->tiles32, 160, 120), 0);
    b.settings.selectPenMode = 1;
    // The erasing stroke runs down x 70 and crosses the first one at (70, 30), so the pixel that
    // was 255 must become 0.
    b.Drag(70, 10, 70, 60);
    EXPECT_EQ(b.LastCaption(), "SelectErase");
    EXPECT_EQ(b.Mask().GetPixel(70, 30), 0);
}

TEST(LiveStroke, XYSnapStraightensTheStroke) {
    TStrokeBench b;
    b.align.SetSnapMode(2);
    b.control.brushes[0].size = 2;
    b.Drag(20, 50, 110, 80);  // 90 right and 30 down: horizontal
    EXPECT_EQ(b.align.xyAxis, 0);
    EXPECT_GT(b.Layer()->tiles32.GetPixel(100, 50) >> 24, 0x80u);
    // An unsnapped line would pass x 100 at y = 50 + 80 * 30 / 90, about 77. No ink there shows
    // that the part drawn before the axis was settled is gone too.
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(100, 77) >> 24, 0u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(100, 60) >> 24, 0u);
    EXPECT_EQ(b.undo.count, 1);
}

TEST(LiveStroke, VectorLayerStrokeCollectsThinnedOutline) {
    TStrokeBench b;
    testing_util::AddLayer(b.doc.get(), 3);
    ASSERT_TRUE(b.Layer()->IsVector());
    b.ev.MouseMove(nullptr, 0, 20, 30);
    b.ev.MouseDown(nullptr, 0, 20, 30);
    // The pointer moves one pixel at a time, so a spacing of 3.5 keeps about every fourth
    // position: 20, 24 and so on to 60, which is 11 points. The bounds of 9 and 13 leave some room
    // around that.
    for (int32_t x = 21; x <= 60; ++x) b.ev.MouseMove(nullptr, 0, x, 30);
    // Points closer than 3.5 window pixels are not collected.
    EXPECT_LE(b.ev.strokePoints.size(), 13u);
    EXPECT_GE(b.ev.strokePoints.size(), 9u);
    // Masked to the two flags under test, so any others the release returns do not matter.
    EXPECT_EQ(b.ev.MouseUp(nullptr, 0, 60, 30) & uint32_t(kEventObjectLayout | kEventFillerLayout),
              uint32_t(kEventObjectLayout | kEventFillerLayout));
    EXPECT_TRUE(b.ev.strokePoints.empty());
    EXPECT_FALSE(b.ev.strokeDirty);
}

}  // namespace
}  // namespace tavu
