// Tools reached through the controller's mouse events as a user drives them: shape fills and
// selections dragged, point lists closed by a double click, the bucket, the freehand selection,
// the colour picker, the layer pick and the view tools.
#include <gtest/gtest.h>

#include "document/event_flags.h"
#include "input/input_test_util.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

using testing_util::kShift, testing_util::kCtrl, testing_util::kA;

TEST(ToolDispatch, DraggedRectangleIsFilledAsOneUndoStep) {
    TInputBench b(120, 100, CMangaLayer::kKind32);
    b.tool.group = TToolState::kFill;
    b.tool.fillTool = 0;
    const std::string before = b.State();
    EXPECT_EQ(b.Drag(10, 20, 50, 40), uint32_t(kEventLayerList | kEventObjectLayout | kEventFillerLayout));
    EXPECT_EQ(b.LastCaption(), "Fill (Rect)");
    EXPECT_EQ(b.undo.count, 1);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(30, 30), 0xff000000u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(60, 30) >> 24, 0u);
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // A click fills nothing; the right button fills with the background colour.
    EXPECT_EQ(b.Click(70, 70), 0u);
    EXPECT_EQ(b.undo.HasUndo(), false);
    b.control.backColor = 0xff00ff00;
    b.Drag(60, 10, 80, 30, 1);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(70, 20), 0xff00ff00u);

    // Centred: the press is the centre and the drag the half size.
    b.control.FillCenter = true;
    b.Drag(40, 60, 50, 65);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(31, 56), 0xff000000u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(29, 56) >> 24, 0u);
}

TEST(ToolDispatch, HiddenOrLockedLayerTakesNoFill) {
    TInputBench b(100, 100, CMangaLayer::kKind32);
    b.tool.group = TToolState::kFill;
    b.Layer()->prop.locked = true;
    b.Drag(10, 10, 40, 40);
    b.tool.fillTool = 5;  // the bucket
    b.Click(50, 50);
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(20, 20), 0u);
}

TEST(ToolDispatch, RectangleSelectionCombinesByTheHeldKey) {
    TInputBench b(200, 120, CMangaLayer::kKind32);
    b.tool.group = TToolState::kSelect;
    b.tool.selectTool = 0;
    b.Drag(10, 10, 60, 60);
    EXPECT_EQ(b.LastCaption(), "Select (Rect)");
    EXPECT_EQ(b.Mask().GetPixel(30, 30), 255);
    b.Press(kShift);
    b.Drag(100, 10, 130, 40);
    b.Release(kShift);
    EXPECT_EQ(b.LastCaption(), "Select (+Rect)");
    EXPECT_EQ(b.Mask().GetPixel(30, 30), 255);
    EXPECT_EQ(b.Mask().GetPixel(110, 20), 255);
    b.Press(kCtrl);
    b.Drag(20, 20, 40, 40);
    b.Release(kCtrl);
    EXPECT_EQ(b.LastCaption(), "Select (-Rect)");
    EXPECT_EQ(b.Mask().GetPixel(30, 30), 0);

    // A drag that starts inside the selection moves it instead.
    const int32_t steps = b.undo.count;
    b.Drag(105, 15, 115, 25);
    EXPECT_EQ(b.LastCaption(), "Select (Move)");
    EXPECT_EQ(b.undo.count, steps + 1);
    EXPECT_EQ(b.Mask().GetPixel(138, 48), 255);
    EXPECT_FALSE(b.ev.selectionDrag);
}

TEST(ToolDispatch, PointListsCloseOnDoubleClick) {
    TInputBench b(120, 120, CMangaLayer::kKind32);
    b.tool.group = TToolState::kFill;
    b.tool.fillTool = 2;  // polygon
    b.Click(10, 10);
    b.Click(10, 10);  // the same place: one point
    b.Click(100, 10);
    b.Click(10, 100);
    b.Click(50, 50, 1);  // the right button takes the last point back
    EXPECT_EQ(b.ev.clickPoints.size(), 2u);
    b.Click(10, 100);
    ASSERT_EQ(b.ev.clickPoints.size(), 3u);
    EXPECT_EQ(b.ev.DoubleClick(nullptr),
              uint32_t(kEventLayerList | kEventObjectList | kEventNaviRedraw | kEventFillerLayout));
    EXPECT_EQ(b.LastCaption(), "Fill (Polygon)");
    EXPECT_TRUE(b.ev.clickPoints.empty());
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(20, 20), 0xff000000u);
    // The press the platform sends with the double click adds no point.
    b.ev.MouseDown(nullptr, 0, 70, 70);
    b.ev.MouseUp(nullptr, 0, 70, 70);
    EXPECT_TRUE(b.ev.clickPoints.empty());

    // Polygon selection, and the freehand outline closed at the release.
    b.tool.group = TToolState::kSelect;
    b.tool.selectTool = 2;
    b.Click(60, 60);
    b.Click(110, 60);
    b.Click(110, 110);
    b.ev.DoubleClick(nullptr);
    EXPECT_EQ(b.LastCaption(), "Select (Polygon)");
    b.ev.MouseDown(nullptr, 0, 0, 0);
    b.ev.MouseUp(nullptr, 0, 0, 0);
    b.tool.selectTool = 3;
    b.Drag(5, 5, 40, 5);
    b.Drag(40, 5, 40, 40);  // a new outline: the press starts another
    EXPECT_EQ(b.LastCaption(), "Select (Polygon)");
    b.ev.DoubleClick(nullptr);
    EXPECT_EQ(b.LastCaption(), "Select (Clear)");
    EXPECT_TRUE(b.doc->GetActiveSelect()->IsEmpty());
}

TEST(ToolDispatch, BucketWandPickerAndLayerPick) {
    TInputBench b(100, 100, CMangaLayer::kKind32);
    CMangaLayer* base = b.Layer();
    for (int32_t y = 0; y < 100; ++y) base->tiles32.SetPixel(50, y, 0xff0000ff);
    b.doc->SetActiveLayer(0);
    b.tool.group = TToolState::kFill;
    b.tool.fillTool = 5;
    EXPECT_EQ(b.Click(10, 10), uint32_t(kEventLayerList | kEventObjectList | kEventNaviLayout));
    EXPECT_EQ(b.LastCaption(), "Fill (Bucket)");
    EXPECT_EQ(base->tiles32.GetPixel(20, 20), 0xff000000u);
    EXPECT_EQ(base->tiles32.GetPixel(70, 20) >> 24, 0u);

    b.tool.group = TToolState::kSelect;
    b.tool.selectTool = 4;  // the magic wand
    EXPECT_EQ(b.Click(80, 80), uint32_t(kEventNaviLayout | kEventCanvasLayout));
    EXPECT_EQ(b.LastCaption(), "Select (Auto)");
    EXPECT_EQ(b.Mask().GetPixel(90, 90), 255);
    EXPECT_EQ(b.Mask().GetPixel(10, 10), 0);

    b.tool.group = TToolState::kView;
    b.tool.viewTool = 2;  // the colour picker
    b.control.SetForeColor(0xffffffff);
    EXPECT_EQ(b.Click(50, 30), uint32_t(kEventForeColor));
    EXPECT_EQ(b.control.GetForeColor(), 0xff0000ffu);
    b.control.SetForeColor(0xffffffff);
    EXPECT_EQ(b.Click(130, 30), 0u);  // in the margin: nothing
    EXPECT_EQ(b.control.GetForeColor(), 0xffffffffu);

    // A held: a press makes the topmost layer with a pixel there active.
    CMangaLayer* top = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind8);
    top->tiles8.SetPixel(5, 5, 200);
    b.doc->SetActiveLayer(0);
    b.Press(kA);
    EXPECT_EQ(b.ev.MouseDown(nullptr, 0, 80, 80), 0u);  // no layer has a pixel there
    b.ev.MouseUp(nullptr, 0, 80, 80);
    EXPECT_EQ(b.doc->GetActiveLayerIndex(), 0);
    EXPECT_EQ(b.ev.MouseDown(nullptr, 0, 5, 5), uint32_t(kEventObjectList | kEventLayerFollow));
    b.ev.MouseUp(nullptr, 0, 5, 5);
    EXPECT_EQ(b.doc->GetActiveLayerIndex(), 1);
    b.Release(kA);
}

TEST(ToolDispatch, HandScrollAndZoomClick) {
    TInputBench b(200, 200, CMangaLayer::kKind32);
    b.tool.group = TToolState::kView;
    b.tool.viewTool = 0;  // the hand
    const double ox = b.view.info->offsetX;
    EXPECT_EQ(b.Drag(50, 50, 70, 50) & uint32_t(kEventNaviRedraw), uint32_t(kEventNaviRedraw));
    EXPECT_NE(b.view.info->offsetX, ox);

    b.tool.viewTool = 3;  // zoom in
    const double zoom = b.view.info->zoom;
    EXPECT_EQ(b.Click(20, 20), uint32_t(kEventBrushSize | kEventNaviRedraw | kEventViewLayout));
    EXPECT_GT(b.view.info->zoom, zoom);
    const double zoomed = b.view.info->zoom;
    b.Press(kShift);
    b.Click(20, 20);  // with a key held the zoom tool does nothing
    b.Release(kShift);
    EXPECT_EQ(b.view.info->zoom, zoomed);
}

}  // namespace
}  // namespace tavu
