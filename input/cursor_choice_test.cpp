// The cursor over the canvas: the rules in their order, each later one replacing an earlier one.
#include <functional>
#include <gtest/gtest.h>

#include "document/document_busy.h"
#include "input/input_test_util.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

using testing_util::kShift, testing_util::kCtrl, testing_util::kAlt, testing_util::kSpace;

// Runs ChooseCursor against prepared editor states and compares the returned cursor number. The
// table test builds a new bench for each row, lets the row's setUp change tool, keys, layer or
// pointer, and asks once. The other two tests keep one bench and change it step by step, so the
// order of their statements matters. Hover states are written straight into the event object, so
// what is tested is the choice of cursor and not the hit testing that normally fills those fields.
struct TCursorCase {
    // Printed when the comparison fails; all rows share one EXPECT_EQ, so this text is what tells
    // them apart.
    const char* what;
    // Receives a bench whose pointer is already on the canvas, and changes only what its row is
    // about. An empty body therefore tests the bench's starting state, which gives 1.
    std::function<void(TInputBench&)> setUp;
    int32_t code;
};

TEST(CursorChoice, RulesInOrder) {
    // Many rows differ from a neighbour by one condition, which shows which rule wins. A locked
    // layer alone gives 21, but the same locked layer with Space held gives 3, so the Space rule
    // has to come after the lock rule.
    const TCursorCase cases[] = {
        {"brush", [](TInputBench&) {}, 1},
        {"eraser", [](TInputBench& b) { b.tool.brushTool = 3; }, 10},
        {"stamp", [](TInputBench& b) { b.tool.brushTool = 2; }, 22},
        {"stamp with Alt", [](TInputBench& b) { b.tool.brushTool = 2; b.Press(kAlt); }, 23},
        {"stamp in pattern mode", [](TInputBench& b) { b.tool.brushTool = 2; b.control.BrushStampMode = 1; }, 58},
        {"brush with Z", [](TInputBench& b) { b.Press('Z'); }, 32},
        {"brush, right button down", [](TInputBench& b) { b.ev.buttonDown = true; b.ev.button = 1; }, 10},
        {"brush with snapping", [](TInputBench& b) { b.align.snapMode = 2; }, 29},
        {"brush over locked layer", [](TInputBench& b) { b.Layer()->prop.locked = true; }, 21},
        {"brush, space", [](TInputBench& b) { b.Layer()->prop.locked = true; b.Press(kSpace); }, 3},
        {"brush outside the selection", [](TInputBench& b) {
             // One masked pixel is enough to make a selection. The pointer at (40, 40) is outside
             // it, so the brush gets 27 instead of 1.
             b.Mask().SetPixel(5, 5, 255);
             b.ev.pointerCanvas = CMangaEvent::Point(40, 40);
         }, 27},
        {"hand", [](TInputBench& b) { b.tool.group = TToolState::kView; b.tool.viewTool = 0; }, 3},
        {"hand rotate", [](TInputBench& b) { b.tool.group = TToolState::kView; b.tool.viewTool = 1; }, 59},
        {"zoom in", [](TInputBench& b) { b.tool.group = TToolState::kView; b.tool.viewTool = 3; }, 6},
        {"zoom out", [](TInputBench& b) { b.tool.group = TToolState::kView; b.tool.viewTool = 4; }, 7},
        {"ruler", [](TInputBench& b) { b.tool.group = TToolState::kView; b.tool.viewTool = 5; }, 20},
        {"spoit", [](TInputBench& b) { b.tool.group = TToolState::kView; b.tool.viewTool = 2; }, 19},
        {"spoit off the canvas", [](TInputBench& b) {
             b.tool.group = TToolState::kView;
             b.tool.viewTool = 2;
             // Only the negative x differs from the row above: the same tool gives 19 at (20, 20)
             // and 21 here.
             b.ev.pointerCanvas = CMangaEvent::Point(-5, 10);
         }, 21},
        {"move raster layer", [](TInputBench& b) { b.tool.group = TToolState::kMove; }, 2},
        {"move linked layer", [](TInputBench& b) { b.tool.group = TToolState::kMove; b.Layer()->group = 3; }, 64},
        {"move over selection", [](TInputBench& b) {
             b.tool.group = TToolState::kMove;
             b.Mask().SetPixel(10, 10, 255);
             // The pointer sits exactly on the only selected pixel, which turns the move tool's 2
             // into 33.
             b.ev.pointerCanvas = CMangaEvent::Point(10, 10);
         }, 33},
        {"rotate raster layer", [](TInputBench& b) { b.tool.group = TToolState::kMove; b.tool.moveTool = 1; }, 21},
        {"fill rect", [](TInputBench& b) { b.tool.group = TToolState::kFill; }, 8},
        {"bucket over white", [](TInputBench& b) {
             b.tool.group = TToolState::kFill;
             b.tool.fillTool = 5;
             // Set explicitly so that the row does not depend on the value the bench starts with.
             b.control.FillBucketProtect = false;
         }, 18},
        {"gradation", [](TInputBench& b) { b.tool.group = TToolState::kGradient; }, 30},
        {"text on raster", [](TInputBench& b) { b.tool.group = TToolState::kGradient; b.tool.gradTool = 2; }, 21},
        {"fill with Alt picks colour", [](TInputBench& b) { b.tool.group = TToolState::kFill; b.Press(kAlt); }, 19},
        {"object tool on raster", [](TInputBench& b) { b.tool.group = TToolState::kObject; }, 21},
        {"select rect", [](TInputBench& b) { b.tool.group = TToolState::kSelect; }, 12},
        {"select ellipse, Shift", [](TInputBench& b) {
             b.tool.group = TToolState::kSelect;
             b.tool.selectTool = 1;
             // The expected number depends on both sub-tool and key: Shift gives 44 here but 25
             // with sub-tool 5.
             b.Press(kShift);
         }, 44},
        {"select polygon, Ctrl", [](TInputBench& b) {
             b.tool.group = TToolState::kSelect;
             b.tool.selectTool = 2;
             b.Press(kCtrl);
         }, 42},
        {"freehand", [](TInputBench& b) { b.tool.group = TToolState::kSelect; b.tool.selectTool = 3; }, 37},
        {"wand", [](TInputBench& b) { b.tool.group = TToolState::kSelect; b.tool.selectTool = 4; }, 15},
        {"range, Shift", [](TInputBench& b) {
             b.tool.group = TToolState::kSelect;
             b.tool.selectTool = 5;
             b.Press(kShift);
         }, 25},
        {"select over the selection", [](TInputBench& b) {
             b.tool.group = TToolState::kSelect;
             b.Mask().SetPixel(10, 10, 255);
             // The same pointer and mask as in the move row, yet 28 instead of 33, so the result
             // over a selection also depends on the tool group.
             b.ev.pointerCanvas = CMangaEvent::Point(10, 10);
         }, 28},
        {"transform frame inside", [](TInputBench& b) {
             b.tool.group = TToolState::kView;
             b.view.transformActive = true;
             b.ev.transformHover = 1;
         }, 2},
        {"transform frame edge", [](TInputBench& b) {
             b.tool.group = TToolState::kView;
             b.view.transformActive = true;
             b.ev.transformHover = 0;
             // The edge row is the only one that names a handle; the inside and outside rows are
             // told apart by transformHover alone.
             b.ev.transformHandle = 3;
         }, 55},
        {"transform frame outside", [](TInputBench& b) {
             b.tool.group = TToolState::kView;
             b.view.transformActive = true;
             b.ev.transformHover = 2;
         }, 4},
        {"Ctrl and Alt", [](TInputBench& b) { b.tool.group = TToolState::kView; b.Press(kCtrl); b.Press(kAlt); }, 8},
        {"A held", [](TInputBench& b) { b.Press('A'); }, 35},
        {"Space and Ctrl", [](TInputBench& b) { b.Press(kSpace); b.Press(kCtrl); }, 6},
        {"Space, Ctrl and Alt", [](TInputBench& b) { b.Press(kSpace); b.Press(kCtrl); b.Press(kAlt); }, 7},
        {"Space and Shift", [](TInputBench& b) { b.Press(kSpace); b.Press(kShift); }, 59},
    };
    for (const TCursorCase& c : cases) {
        // Built anew for each row, because rows press keys and never release them; a shared bench
        // would carry Alt or Ctrl into the next row.
        TInputBench b(64, 64, CMangaLayer::kKind32);
        // Has to come before setUp, since several rows move the pointer elsewhere, for example to
        // (-5, 10).
        b.ev.pointerCanvas = CMangaEvent::Point(20, 20);
        c.setUp(b);
        EXPECT_EQ(b.ev.ChooseCursor(), c.code) << c.what;
    }
}

// Takes one bench through two states that override the fill tool, whose own number in the table is
// 8.
TEST(CursorChoice, NoLayerArrowAndBusyHourglass) {
    TInputBench b(64, 64, CMangaLayer::kKind32);
    b.tool.group = TToolState::kFill;
    // The call names no document, so the flag is not tied to this bench and has to be cleared
    // again before the next check. EXPECT_EQ carries on after a failure, so the clearing call is
    // still reached.
    SetDocumentBusy(true);
    EXPECT_EQ(b.ev.ChooseCursor(), 36);
    SetDocumentBusy(false);
    while (b.doc->GetLayerCount() > 0) b.doc->layers.Delete(0);
    EXPECT_EQ(b.ev.ChooseCursor(), 0);
}

// Each step changes only a few fields and relies on what the earlier steps left set, so moving one
// changes the meaning of those after it.
TEST(CursorChoice, ObjectToolFollowsTheHover) {
    TInputBench b(100, 100, CMangaLayer::kKind32);
    testing_util::AddLayer(b.doc.get(), CMangaLayer::kKindVector);
    CMangaLayer* layer = b.Layer();
    // Stops here if the active layer is not the vector layer just added; everything below needs
    // its object list.
    ASSERT_TRUE(layer->IsVector());
    int32_t index = 0;
    CMangaVector* poly = layer->objects.AddNew(&index);
    poly->SetPolygon({{10, 10}, {50, 10}, {50, 50}}, false, 0);
    b.tool.group = TToolState::kObject;
    EXPECT_EQ(b.ev.ChooseCursor(), 46);
    // Set by hand, so the pointer need not be near a vertex of the polygon.
    b.ev.anchor.vertexHover = true;
    EXPECT_EQ(b.ev.ChooseCursor(), 52);
    b.tool.objectTool = 2;
    EXPECT_EQ(b.ev.ChooseCursor(), 54);
    // The vertex hover is still on, so 21 comes from the tool not fitting the object's kind and
    // not from a lost hover.
    b.tool.objectTool = 4;  // width: strokes only
    EXPECT_EQ(b.ev.ChooseCursor(), 21);
    b.tool.objectTool = 0;
    // Cleared so that the next result can only come from the segment hover.
    b.ev.anchor.vertexHover = false;
    b.ev.anchor.segmentHover = true;
    // With the object tool, Shift over a segment is the gesture that PressVectorObject treats as
    // adding a point.
    b.Press(kShift);
    EXPECT_EQ(b.ev.ChooseCursor(), 53);
    // Hover and Shift are unchanged, so only the mirroring explains the change from 53 to 21.
    b.view.info->scaleX = -1;  // mirrored
    EXPECT_EQ(b.ev.ChooseCursor(), 21);
}

}  // namespace
}  // namespace tavu
