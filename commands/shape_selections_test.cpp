/*
 * Checks the selection tools by running them on a bench and reading the mask, the shape kind, the
 * outline runs and the undo record. It covers rectangles, ellipses, polygons, the magic wand,
 * moving a selection and the two geometry helpers beneath the shapes. The mode argument is 0 to
 * replace, 1 to add and 2 to cut, and the captions follow it. Commands within one test build on
 * the selection left by the ones before, so their order matters; a fresh bench starts from
 * nothing.
 */
#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "commands/selection_geometry.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

TEST(ShapeSelections, RectangleIsWholePixelsOfTheTruncatedRectangle) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    b.control.SelectAA = true;  // no effect on a plain rectangle
    // Position and size lose their fractions separately: the height 19.8 becomes 19, so the last
    // row is 20 + 19 - 1 = 38, although 20.2 + 19.8 reaches 40.
    b.ev.CmdSelectRect(nullptr, 10.7, 20.2, 40.2, 19.8, 40.2, 19.8, 0);
    EXPECT_EQ(b.Mask().GetPixelBounds(), NRECT(10, 20, 40, 19));
    EXPECT_EQ(b.Mask().GetPixel(10, 20), 255);
    EXPECT_EQ(b.Mask().GetPixel(49, 38), 255);
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeRect);
    EXPECT_EQ(b.LastCaption(), "Select (Rect)");
    // The outline is 118 long, the perimeter of 40 x 19 whole pixels.
    EXPECT_EQ(b.Select()->ants.runs.size(), size_t(2 * 40 + 2 * 19));

    // Dragged the other way: the same area.
    TCommandBench c(300, 200, CMangaLayer::kKind32);
    // 50.9 - 40.2 and 40.0 - 19.8 give the corner (10.7, 20.2) of the first drag. The view size is
    // passed positive whichever way the drag went.
    c.ev.CmdSelectRect(nullptr, 50.9, 40.0, -40.2, -19.8, 40.2, 19.8, 0);
    EXPECT_EQ(c.Mask().GetPixelBounds(), NRECT(10, 20, 40, 19));
}

TEST(ShapeSelections, AddCutAndClick) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    b.ev.CmdSelectRect(nullptr, 10, 10, 50, 50, 50, 50, 0);
    b.ev.CmdSelectRect(nullptr, 100, 10, 20, 20, 20, 20, 1);
    EXPECT_EQ(b.LastCaption(), "Select (+Rect)");
    // Only a plain rectangle that replaces the selection keeps the rectangle kind; adding or
    // cutting makes the mask an arbitrary shape.
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeOther);
    EXPECT_EQ(b.Mask().GetPixel(110, 15), 255);
    b.ev.CmdSelectRect(nullptr, 20, 20, 10, 10, 10, 10, 2);
    EXPECT_EQ(b.LastCaption(), "Select (-Rect)");
    // Cutting paints the value 0 over the rectangle, so the pixels around it stay selected.
    EXPECT_EQ(b.Mask().GetPixel(25, 25), 0);
    EXPECT_EQ(b.Mask().GetPixel(15, 15), 255);

    // Off the canvas while adding or cutting: nothing changes, nothing is recorded.
    const std::string before = b.State();
    const int32_t steps = b.undo.count;
    // The clip to the canvas fails before anything is recorded, which is why the undo count stays
    // the same.
    b.ev.CmdSelectRect(nullptr, 400, 10, 20, 20, 20, 20, 1);
    b.ev.CmdSelectRect(nullptr, -50, -50, 20, 20, 20, 20, 2);
    EXPECT_EQ(b.State(), before);
    EXPECT_EQ(b.undo.count, steps);

    // A click clears through Select (Clear); on an empty selection it records nothing.
    b.ev.CmdSelectRect(nullptr, 40, 40, 0, 0, 0, 0, 0);
    EXPECT_EQ(b.LastCaption(), "Select (Clear)");
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeNone);
    const int32_t cleared = b.undo.count;
    b.ev.CmdSelectEllipse(nullptr, 40, 40, 0, 0, 0, 0, 0);
    EXPECT_EQ(b.undo.count, cleared);

    // Off the canvas when replacing: the selection is cleared.
    b.ev.CmdSelectRect(nullptr, 10, 10, 50, 50, 50, 50, 0);
    // Replacing with a shape wholly off the canvas goes the way of a click, through the clear
    // command.
    b.ev.CmdSelectRect(nullptr, 400, 10, 20, 20, 20, 20, 0);
    EXPECT_TRUE(b.Select()->IsEmpty());
}

TEST(ShapeSelections, EllipseAndPolygon) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    b.control.SelectAA = false;
    b.ev.CmdSelectEllipse(nullptr, 0, 0, 100, 50, 100, 50, 1);
    EXPECT_EQ(b.LastCaption(), "Select (+Ellipse)");
    // The recorded rectangle is the ellipse's box widened by 2 on each side, and it may reach past
    // the canvas. Mode 1 is needed to see it, because replacing records the whole mask.
    EXPECT_EQ(b.undo.PeekUndo()->rect, NRECT(-2, -2, 104, 54));
    EXPECT_EQ(b.Mask().GetPixel(50, 25), 255);
    EXPECT_EQ(b.Mask().GetPixel(2, 2), 0);
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeOther);

    // A self-crossing outline: the doubly wound middle by the two rules.
    CMangaEvent::Points star;
    for (int i = 0; i < 5; ++i) {
        // Each step turns by 4/5 of a half circle, 144 degrees, starting from the top. Five such
        // steps go round the centre twice and draw a five-pointed star.
        const double a = -1.5707963267948966 + i * 4 * 3.14159265358979 / 5;
        star.push_back({150 + 80 * std::cos(a), 100 + 80 * std::sin(a)});
    }
    for (bool oddEven : {true, false}) {
        TCommandBench c(300, 200, CMangaLayer::kKind32);
        c.control.SelectOddEven = oddEven;
        // The command empties its list, so each pass works on a copy of the star.
        CMangaEvent::Points p = star;
        c.ev.CmdSelectPolygon(nullptr, p, 0);
        EXPECT_TRUE(p.empty());
        // The middle is wound twice: an even count leaves it out under the odd-even rule, while
        // the winding rule takes it in. The tip checked next is wound once and selected by both.
        EXPECT_EQ(c.Mask().GetPixel(150, 100), oddEven ? 0 : 255);
        EXPECT_EQ(c.Mask().GetPixel(150, 30), 255);
    }
    // Two points in replace mode: recorded, nothing selected.
    CMangaEvent::Points two{{10, 10}, {50, 50}};
    // Replacing empties the mask before the fill, so the ellipse goes although two points enclose
    // no area; the kind then falls back to none.
    b.ev.CmdSelectPolygon(nullptr, two, 0);
    EXPECT_EQ(b.LastCaption(), "Select (Polygon)");
    EXPECT_TRUE(b.Select()->IsEmpty());
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeNone);
}

TEST(ShapeSelections, Geometry) {
    double x = 250.5, y = -20, w = -100.9, h = 50.2;
    EXPECT_TRUE(ClipDoubleRectToSize(200, 100, x, y, w, h));
    // The left edge is 250.5 - 100.9 = 149.6, cut to 149, and the width ends at the canvas: 200 -
    // 149 = 51. In y the 20 rows above the canvas are lost from 50, leaving 30.
    EXPECT_EQ(x, 149);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 51);
    EXPECT_EQ(h, 30);
    double a = 300, c = 10, d = 20, e = 20;
    EXPECT_FALSE(ClipDoubleRectToSize(200, 100, a, c, d, e));
    // The result spans x 0 to 12 and y -4 to 4, which leaves a margin on every side of the points.
    EXPECT_EQ(GetPolygonBounds({{1.5, 2.5}, {10.9, -3.2}}), NRECT(0, -4, 12, 8));
    EXPECT_TRUE(GetPolygonBounds({}).IsEmpty());
}

TEST(MagicWand, SelectsTheRegionByEachReference) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    for (int32_t y = 0; y < 200; ++y) b.Layer()->tiles32.SetPixel(100, y, 0xff000000);  // a wall
    b.Layer()->tiles32.SetPixel(50, 50, 0xff0f0000);  // 5 from black in total
    b.control.SelectWandType = 1;
    b.control.SelectWandThreshold = 1;
    b.ev.CmdSelectAuto(nullptr, 10, 10, 0, 0, nullptr);
    EXPECT_EQ(b.LastCaption(), "Select (Auto)");
    // The region fills everything up to the wall, down to the last row of the canvas.
    EXPECT_EQ(b.Mask().GetPixel(99, 199), 255);
    EXPECT_EQ(b.Mask().GetPixel(100, 10), 0);
    EXPECT_EQ(b.Mask().GetPixel(50, 50), 0);
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeOther);

    // Ctrl-click on the wall with growth 3 cuts a 7-wide band out.
    b.ev.CmdSelectAuto(nullptr, 100, 5, 2, 3, nullptr);
    EXPECT_EQ(b.LastCaption(), "Select (-Auto)");
    // Column 100 grown by 3 to each side is 97 to 103, so 97 is cut and 96 is still selected.
    EXPECT_EQ(b.Mask().GetPixel(97, 5), 0);
    EXPECT_EQ(b.Mask().GetPixel(96, 5), 255);

    // An 8-bit layer takes only the exact value, whatever the threshold.
    TCommandBench g(200, 200, CMangaLayer::kKind8);
    g.Layer()->tiles8.SetPixel(10, 10, 1);
    g.control.SelectWandType = 1;
    g.control.SelectWandThreshold = 100;
    g.ev.CmdSelectAuto(nullptr, 0, 0, 0, 0, nullptr);
    // The values 0 and 1 differ by far less than the threshold of 100, yet the pixel stays out.
    EXPECT_EQ(g.Mask().GetPixel(10, 10), 0);
    EXPECT_EQ(g.Mask().GetPixel(11, 10), 255);

    // Outside the canvas without growth: nothing recorded.
    const int32_t steps = g.undo.count;
    g.ev.CmdSelectAuto(nullptr, -5, 0, 0, 0, nullptr);
    EXPECT_EQ(g.undo.count, steps);
}

TEST(MagicWand, OffsetLayerRegionLandsAtItsCanvasPlace) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    CMangaLayer* layer = b.Layer();
    // The layer is 128 columns wider than the canvas and starts 128 to its left, so layer column
    // 168 holds the wall and appears at canvas column 40.
    layer->tiles32.Resize(428, 200);
    layer->prop.ofsx = -128;
    for (int32_t y = 0; y < 200; ++y) layer->tiles32.SetPixel(128 + 40, y, 0xff000000);
    b.control.SelectWandType = 1;
    b.ev.CmdSelectAuto(nullptr, 10, 10, 0, 0, nullptr);
    EXPECT_EQ(b.Mask().GetPixel(39, 100), 255);
    EXPECT_EQ(b.Mask().GetPixel(40, 100), 0);
    // Beyond the wall nothing is selected, which shows that the fill stopped there and did not
    // merely skip the wall's column.
    EXPECT_EQ(b.Mask().GetPixel(41, 100), 0);
}

TEST(SelectMove, MovesTheMaskAndDropsWhatLeavesTheCanvas) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    b.ev.CmdSelectRect(nullptr, 100, 100, 50, 40, 50, 40, 0);
    b.ev.CmdSelectMove(nullptr, 5, -3);
    EXPECT_EQ(b.Mask().GetPixelBounds(), NRECT(105, 97, 50, 40));
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeRect);
    b.ev.CmdSelectMove(nullptr, 180, 0);
    b.ev.CmdSelectMove(nullptr, -180, 0);
    // The first of these moves puts the selection at x 285, where 15 of its 50 columns fit on the
    // canvas; moving back cannot bring the other 35 again.
    EXPECT_EQ(b.Mask().GetPixelBounds(), NRECT(105, 97, 15, 40));
    b.Undo();
    b.Undo();
    EXPECT_EQ(b.Mask().GetPixelBounds(), NRECT(105, 97, 50, 40));

    // A moved whole-canvas selection becomes an ordinary mask.
    b.ev.CmdSelectAll(nullptr);
    b.ev.CmdSelectMove(nullptr, 10, 0);
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeOther);
    // The first 10 columns are left unselected by the move, so the mask no longer covers the whole
    // canvas.
    EXPECT_EQ(b.Mask().GetPixel(5, 5), 0);
}

}  // namespace

namespace {

TEST(ShapeSelections, TurnedViewTurnsTheShapeAboutItsCentre) {
    TCommandBench b(300, 300, CMangaLayer::kKind8);
    b.view.info->angle = 3.14159265358979323846 / 6;
    b.control.SelectAA = false;
    // A 100 x 20 box about (150, 150), turned by 30 degrees.
    b.ev.CmdSelectRect(nullptr, 100, 140, 100, 20, 100, 20, 0);
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeOther);
    EXPECT_EQ(b.Mask().GetPixel(150, 150), 255);
    // This pixel is (40, 23) from the centre, at about 30 degrees and 46 away, within the half
    // length of 50.
    EXPECT_EQ(b.Mask().GetPixel(190, 173), 255);  // along the turned long axis
    // It lies 40 to the right of the centre, which is 40 * sin 30 = 20 off the turned axis, beyond
    // the half height of 10.
    EXPECT_EQ(b.Mask().GetPixel(190, 150), 0);    // where the unturned box would be
    // The raster rectangle turns the same way; a vector one stays upright with the view's size.
    b.Select()->Clear();
    // The selection is cleared first because paint follows it; the turned mask would otherwise
    // shape the result too.
    b.ev.CmdFillRect(nullptr, 100, 140, 100, 20, 100, 20, 0xff000000, 255);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(190, 173), 255);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(190, 150), 0);
    CMangaLayer* layer = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKindVector);
    b.ev.CmdFillRect(nullptr, 100, 140, 100, 20, 100, 20, 0xff000000, 255);
    EXPECT_EQ(layer->objects.Get(0)->rect, NRECT(100, 140, 100, 20));
}

}  // namespace
