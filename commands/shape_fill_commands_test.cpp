/*
 * Runs the shape fill commands and the rectangle pick of vector objects on a small document and
 * checks what they leave behind. Each test builds a bench, sets the options on its control before
 * it calls the command, then reads back pixels, objects, the undo caption or the whole state as a
 * string. On a raster layer a fill paints pixels; on a vector layer the same call adds an object.
 * Point lists go in by reference, so the tests also check whether the command emptied them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "commands/command_test_util.h"
#include "support/message_catalogue.h"

using namespace tavu;
using testing_util::TBusy;
using testing_util::TCommandBench;

namespace {

using testing_util::kBlack, testing_util::kRed;

using Points = CMangaEvent::Points;

TEST(ShapeFillCommands, RasterShapesAreUndoneExactlyOnEveryDepth) {
    const std::pair<const char*, std::function<void(CMangaEvent&)>> commands[] = {
        {"Fill (Rect)", [](CMangaEvent& e) { e.CmdFillRect(nullptr, 10, 10, 60, 40, 60, 40, kRed, 255); }},
        {"Fill (Ellipse)", [](CMangaEvent& e) { e.CmdFillEllipse(nullptr, 10, 10, 200, 90, 200, 90, kRed, 200); }},
        {"Fill (RectFrame)", [](CMangaEvent& e) { e.CmdFillRectFrame(nullptr, 10, 10, 90, 90, 90, 90, kRed, 255); }},
        {"Fill (Polygon)",
         [](CMangaEvent& e) {
             Points p{{5, 5}, {150, 20}, {60, 140}, {5, 5}};
             e.CmdFillPolygon(nullptr, p, kRed, 255);
             // The command empties the caller's list, so a caller that still needs the points must
             // copy them first.
             EXPECT_TRUE(p.empty());
         }},
        {"Fill (Line)",
         [](CMangaEvent& e) {
             Points p{{20, 30}, {180, 30}};
             e.CmdFillLine(nullptr, p, kRed, 255);
         }},
        {"Fill (Frame)",
         [](CMangaEvent& e) {
             Points p{{20, 20}, {160, 20}, {90, 140}};
             e.CmdFillFrame(nullptr, p, kRed, 255);
         }},
    };
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        for (const auto& [caption, run] : commands) {
            for (bool aa : {false, true}) {
                SCOPED_TRACE(testing::Message() << caption << " kind " << int(kind) << " aa " << aa);
                TCommandBench b(300, 200, kind);
                b.control.FillAA = aa;
                // On the 32-bit kind this gives the undo a half-transparent colour to bring back,
                // not just empty space.
                b.Layer()->tiles32.SetPixel(30, 30, 0x80102030);
                const std::string before = b.State();
                run(b.ev);
                EXPECT_EQ(b.LastCaption(), caption);
                // Without this check a command that painted nothing would pass the undo comparison
                // below.
                EXPECT_NE(b.State(), before);
                b.Undo();
                EXPECT_EQ(b.State(), before);
            }
        }
    }
}

TEST(ShapeFillCommands, RasterShapes) {
    TCommandBench b(300, 200, CMangaLayer::kKind8);
    // x 60.7 with width -40.5 becomes 20.2 with width 40.5; dropping the fractions of 20.2, 50.2,
    // 40.5 and 20.9 gives (20, 50, 40, 20).
    b.ev.CmdFillRect(nullptr, 60.7, 50.2, -40.5, 20.9, 40.5, 20.9, kBlack, 255);  // normalised, whole pixels
    EXPECT_EQ(b.Layer()->tiles8.GetPixelBounds(), NRECT(20, 50, 40, 20));

    // A two-point line paints a bar of the fill width.
    TCommandBench l(300, 200, CMangaLayer::kKind8);
    l.control.FillWidth = 10;
    Points line{{20, 100}, {200, 100}};
    l.ev.CmdFillLine(nullptr, line, kBlack, 255);
    // The bar is centred on the line, 5 pixels to each side of y 100, so it fills rows 95 to 104.
    // It ends flush with its two points: 200 - 20 = 180 columns.
    EXPECT_EQ(l.Layer()->tiles8.GetPixelBounds(), NRECT(20, 95, 180, 10));
    EXPECT_TRUE(line.empty());

    // A rounded square of rate 1 is a disc: its corners stay empty.
    TCommandBench r(300, 200, CMangaLayer::kKind8);
    r.control.FillRound = true;
    r.ev.CmdFillRect(nullptr, 50, 50, 100, 100, 100, 100, kBlack, 255);
    // The disc has centre (100, 100) and radius 50, and this pixel lies about 67 from the centre.
    EXPECT_EQ(r.Layer()->tiles8.GetPixel(52, 52), 0);
    EXPECT_EQ(r.Layer()->tiles8.GetPixel(100, 100), 255);

    // A rectangle frame is inside its rectangle, fillWidth wide.
    TCommandBench f(300, 200, CMangaLayer::kKind8);
    f.control.FillWidth = 5;
    f.ev.CmdFillRectFrame(nullptr, 10, 10, 100, 80, 100, 80, kBlack, 255);
    // The left side of the frame covers columns 10 to 14, so 12 is painted, 20 is in the hollow
    // and 8 is outside the rectangle.
    EXPECT_EQ(f.Layer()->tiles8.GetPixel(12, 50), 255);
    EXPECT_EQ(f.Layer()->tiles8.GetPixel(20, 50), 0);
    EXPECT_EQ(f.Layer()->tiles8.GetPixel(8, 50), 0);

    // Paint follows the selection.
    TCommandBench s(300, 200, CMangaLayer::kKind8);
    s.Mask().SetPixel(30, 30, 255);
    s.ev.CmdFillRect(nullptr, 0, 0, 100, 100, 100, 100, kBlack, 255);
    // A single selected pixel lets just that pixel of the 100 x 100 rectangle through.
    EXPECT_EQ(s.Layer()->tiles8.GetPixelBounds(), NRECT(30, 30, 1, 1));
}

TEST(ShapeFillCommands, VectorObjectsAndTheirNames) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    CMangaLayer* layer = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKindVector);
    b.control.FillAA = true;
    b.ev.CmdFillRect(nullptr, 10, 10, 50, 20, 50, 20, kRed, 200);
    b.ev.CmdFillRect(nullptr, 10, 10, 50, 20, 50, 20, kRed, 200);
    b.ev.CmdFillEllipse(nullptr, 10, 10, 50, 20, 50, 20, kRed, 200);
    ASSERT_EQ(layer->objects.Count(), 3);
    // A vector layer records the step as an addition, where a raster layer would say "Fill
    // (Ellipse)".
    EXPECT_EQ(b.LastCaption(), "Add (Ellipse)");
    EXPECT_EQ(layer->objects.Get(0)->prop.name, GetMessageText(35) + " 1");
    EXPECT_EQ(layer->objects.Get(1)->prop.name, GetMessageText(35) + " 2");
    // The number runs on across kinds of shape: the first ellipse is 3 because two rectangles came
    // before it.
    EXPECT_EQ(layer->objects.Get(2)->prop.name, GetMessageText(37) + " 3");
    const CMangaVector* o = layer->objects.Get(0);
    EXPECT_EQ(o->prop.kind, TMangaVectorProp::kRect);
    EXPECT_EQ(o->rect, NRECT(10, 10, 50, 20));
    EXPECT_EQ(o->prop.color, kRed);
    EXPECT_EQ(o->prop.alpha, 200);
    EXPECT_TRUE(o->prop.aa);

    // No area: no rectangle; a frame of no width is still added.
    const int32_t steps = b.undo.count;
    b.ev.CmdFillRect(nullptr, 10, 10, 0, 20, 0, 20, kRed, 255);
    // A refused rectangle must not leave an empty undo step behind.
    EXPECT_EQ(b.undo.count, steps);
    b.ev.CmdFillRectFrame(nullptr, 10, 10, 0, 20, 0, 20, kRed, 255);
    EXPECT_EQ(layer->objects.Count(), 4);
    EXPECT_EQ(layer->objects.GetCurrent()->prop.kind, TMangaVectorProp::kFrameRect);

    b.control.FillOddEven = true;
    // The last point repeats the first to close the triangle; the object keeps three points and
    // closes by itself.
    Points poly{{0, 0}, {40, 0}, {20, 30}, {0, 0}};
    b.ev.CmdFillPolygon(nullptr, poly, kRed, 255);
    const CMangaVector* p = layer->objects.GetCurrent();
    EXPECT_EQ(p->prop.kind, TMangaVectorProp::kPolygon);
    EXPECT_EQ(p->points.size(), 3u);  // the closing point is not repeated
    EXPECT_TRUE(p->prop.oddEven);

    // Undo removes the objects one by one.
    const std::string withFour = [&] {
        b.Undo();
        return b.State();
    }();
    // Five objects were on the layer: two rectangles, an ellipse, the frame of no width and the
    // polygon. One undo takes away the polygon alone.
    EXPECT_EQ(layer->objects.Count(), 4);
    (void)withFour;
}

TEST(ShapeFillCommands, RefusalsAndTooFewPoints) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    const std::string before = b.State();
    Points two{{0, 0}, {10, 10}};
    b.ev.CmdFillPolygon(nullptr, two, kRed, 255);
    // A refusal for too few points still empties the list, just as a successful fill does.
    EXPECT_TRUE(two.empty());
    Points one{{5, 5}};
    b.ev.CmdFillLine(nullptr, one, kRed, 255);
    EXPECT_TRUE(one.empty());
    // The next two commands meet a locked layer and the rectangle after them a hidden one; none of
    // them may paint or record.
    b.Layer()->prop.locked = true;
    Points tri{{0, 0}, {50, 0}, {0, 50}};
    b.ev.CmdFillFrame(nullptr, tri, kRed, 255);
    EXPECT_TRUE(tri.empty());
    b.ev.CmdFillEllipse(nullptr, 0, 0, 50, 50, 50, 50, kRed, 255);
    b.Layer()->prop.locked = false;
    b.Layer()->prop.visible = false;
    b.ev.CmdFillRect(nullptr, 0, 0, 50, 50, 50, 50, kRed, 255);
    // Both flags are back at their starting values before the states are compared, so a difference
    // could come only from a command.
    b.Layer()->prop.visible = true;
    {
        TBusy busy;
        Points kept{{0, 0}, {50, 0}, {0, 50}};
        b.ev.CmdFillPolygon(nullptr, kept, kRed, 255);
        // Busy is the one refusal here that leaves the points with the caller.
        EXPECT_EQ(kept.size(), 3u);
    }
    EXPECT_EQ(b.State(), before);
    EXPECT_FALSE(b.undo.HasUndo());
}

TEST(ObjectRectSelect, CatchesObjectsByOutlinePointsOrTheNearest) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    CMangaLayer* layer = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKindVector);
    for (int i = 0; i < 3; ++i) {
        CMangaVector* o = b.doc->InsertVectorObject(layer, i);
        o->SetRect(10 + 100 * i, 10, 50, 50);
        // The outline is filled in by hand because the pick tests these points. The three squares
        // start at x 10, 110 and 210.
        o->outline = {{10.0 + 100 * i, 10}, {60.0 + 100 * i, 10}, {60.0 + 100 * i, 60}, {10.0 + 100 * i, 60}};
    }
    auto& objs = layer->objects;
    b.ev.CmdSelectObjectsInRect(nullptr, 0, 0, 120, 30, 0);  // catches objects 0 and 1
    EXPECT_TRUE(objs.IsSelected(0));
    // Object 1 reaches to x 160, but its corner (110, 10) inside the rectangle is enough to catch
    // it.
    EXPECT_TRUE(objs.IsSelected(1));
    EXPECT_FALSE(objs.IsSelected(2));
    // Normalised, the drag covers x 200 to 300 and y 0 to 70, which holds all four corners of
    // object 2.
    b.ev.CmdSelectObjectsInRect(nullptr, 300, 70, -100, -70, 2);  // dragged backwards, toggles 2
    EXPECT_TRUE(objs.IsSelected(2));
    // The corner (110, 10) of object 1 is about 7 away, while the closest corner of object 0, (60,
    // 10), is over 55 away.
    b.ev.CmdSelectObjectsInRect(nullptr, 115, 5, 0, 0, 0);  // a click: the nearest outline point
    EXPECT_EQ(objs.CountSelected(), 1);
    EXPECT_TRUE(objs.IsSelected(1));
    b.ev.CmdSelectObjectsInRect(nullptr, 5, 5, 0, 0, 1);  // Shift-click keeps the selection
    // The corner (10, 10) of object 0 is nearest to this click; adding that object would have made
    // the count two.
    EXPECT_EQ(objs.CountSelected(), 1);
    for (int i = 0; i < 3; ++i) objs.Get(i)->prop.visible = false;
    b.ev.CmdSelectObjectsInRect(nullptr, 0, 0, 300, 200, 0);  // all hidden: nothing changes
    EXPECT_EQ(objs.CountSelected(), 1);
    // Changing which objects are selected is not an undoable step.
    EXPECT_FALSE(b.undo.HasUndo());
}

}  // namespace
