// The object window's commands on a vector layer: adding, converting, transforming, selecting,
// deleting and duplicating objects, and copy, cut and paste of objects between two documents;
// every change is one undo step that restores the document exactly.
#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "commands/object_clipboard.h"
#include "commands/object_commands.h"
#include "platform/clipboard.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

using Points = std::vector<CVector2<double>>;

// Points are compared as text so that a failure prints both lists in full. std::to_string writes
// six decimals, so differences well below 0.000001 usually vanish, while a missing, extra or
// reordered point always shows.
std::string Str(const Points& p) {
    std::string s;
    for (const auto& v : p) s += "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ")";
    return s;
}
// The tests take this sum before and after a command: one recorded step raises it by 1, undoing
// that step lowers it again, and a refused command must leave it as it was.
int32_t Steps(const CMangaUndo& u) {
    return u.count + u.redoOffset;
}

// Puts an in-memory store in place of the clipboard for the life of one test. The store is a
// member, so it is built before the constructor body registers it and destroyed after the
// destructor body has passed null, and the registered pointer never outlives it.
struct TMemoryClipboard {
    platform::MemoryClipboardStore store;
    TMemoryClipboard() { platform::SetClipboardStoreForTesting(&store); }
    ~TMemoryClipboard() { platform::SetClipboardStoreForTesting(nullptr); }
};

// A vector document with n rectangles, rectangle i at (10 i, 10) of 5 x 5 named "R<i>".
struct TVectorBench : TCommandBench {
    // The canvas is 200 x 150, and the expected centre and mirror positions in the tests are
    // worked out from these two numbers.
    explicit TVectorBench(int32_t n = 0) : TCommandBench(200, 150, CMangaLayer::kKindVector) {
        for (int32_t i = 0; i < n; ++i) Add(10 * i, 10, "R" + std::to_string(i));
    }
    // Inserting at index Count() appends, so the objects stand in the order they were added and
    // index i holds R<i>.
    CMangaVector* Add(double x, double y, const std::string& name) {
        CMangaVector* o = doc->InsertVectorObject(Layer(), Layer()->objects.Count());
        o->SetRect(x, y, 5, 5);
        o->prop.name = name;
        return o;
    }
    // The second template argument, 1024, is the number of objects at which the layer is full; the
    // test of a cut into a full layer counts on it.
    class_array2<CMangaVector, 1024>& Objects() { return Layer()->objects; }
    // Order and number of the objects in one string. A space follows each name, the last one too,
    // so the expected strings end in a space.
    std::string Names() {
        std::string s;
        for (int32_t i = 0; i < Objects().Count(); ++i) s += Objects().Get(i)->prop.name + " ";
        return s;
    }
    // Replaces the selection instead of adding to it: without the deselecting first, objects
    // selected by earlier steps would be copied or deleted along with the listed ones.
    void Select(std::initializer_list<int32_t> list) {
        Objects().DeselectAll();
        for (int32_t i : list) Objects().SetSelected(i, true);
    }
};

// The first three cases are one rectangle begun at the origin, begun at the opposite corner, and
// turned the other way. Begun at (10, 5) the sizes come out as -10 and -5, so the corner moves to
// (0, 0) and they turn into 10 and 5. The last two fail through a slanted edge and through a
// fifth, closing point.
TEST(ObjectFrameRectangle, FourAxisAlignedPointsInEitherTurnAndNothingElse) {
    struct Case {
        Points p;
        bool ok;
        double x, y, w, h;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true, 0, 0, 10, 5},
        {{{10, 5}, {0, 5}, {0, 0}, {10, 0}}, true, 0, 0, 10, 5},
        {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}, true, 0, 0, 10, 5},
        {{{0, 0}, {10, 1}, {10, 5}, {0, 5}}, false, 0, 0, 0, 0},
        {{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output that was never written fails the comparisons below.
        double x = -1, y = -1, w = -1, h = -1;
        EXPECT_EQ(GetFrameRectangle(c.p, &x, &y, &w, &h), c.ok);
        // Outputs are compared only after a true answer; what they hold after false is left open
        // here.
        if (!c.ok) continue;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(ObjectCreation, ShapesByPlacementAndNonPositiveSizesRefused) {
    TVectorBench b;
    b.control.foreColor = 0xff123456;
    // Odd sizes bring in the rounding: (200 - 101) / 2 and (150 - 51) / 2 are both 49.5 and become
    // 50. The typed position 0, 0 has no say in this placement.
    EXPECT_NE(CmdAddShapeObject(b.ev, TMangaVectorProp::kRect, TObjectPlacement::kCanvasCentre, 0, 0, 101, 51), 0u);
    ASSERT_EQ(b.Objects().Count(), 1);
    EXPECT_EQ(b.Objects().Get(0)->rect, NRECT(50, 50, 101, 51));
    EXPECT_EQ(b.Objects().Get(0)->prop.color, 0xff123456u);
    EXPECT_EQ(b.LastCaption(), "Add (Rect)");
    // The typed position is the top left corner. The frame is stored as four points from there: 7
    // + 20 = 27 on the right and 8 + 10 = 18 at the bottom.
    CmdAddShapeObject(b.ev, TMangaVectorProp::kFrame, TObjectPlacement::kTyped, 7, 8, 20, 10);
    ASSERT_EQ(b.Objects().Count(), 2);
    EXPECT_EQ(b.Objects().GetCurrent()->prop.kind, TMangaVectorProp::kFrame);
    EXPECT_EQ(Str(b.Objects().GetCurrent()->points), Str(Points{{7, 8}, {27, 8}, {27, 18}, {7, 18}}));
    const std::string before = b.State();
    // NaN needs its own case because every ordered comparison with it is false, so a bare test for
    // w <= 0 would let it through.
    for (double w : {0.0, -5.0, std::nan("")})
        EXPECT_EQ(CmdAddShapeObject(b.ev, TMangaVectorProp::kEllipse, TObjectPlacement::kTyped, 0, 0, w, 10), 0u);
    EXPECT_EQ(b.State(), before);
    // A star: 2n points about the view centre, kept on the canvas.
    EXPECT_NE(CmdAddStarObject(b.ev, 40, 0.5, 5, -1000, -1000), 0u);
    CMangaVector* star = b.Objects().GetCurrent();
    ASSERT_EQ(star->prop.kind, TMangaVectorProp::kPolygon);
    // Five corners give ten points, an outer and an inner one for each.
    EXPECT_EQ(star->points.size(), 10u);
    EXPECT_NEAR(star->points[0].x, 0, 1e-9);
    // The client size of -1000 puts the view centre outside the canvas, and it is pulled back to
    // (0, 0). The first corner lies the full radius straight above that, at (0, -40): only the
    // centre is kept on the canvas, not the points.
    EXPECT_NEAR(star->points[0].y, -40, 1e-9);
    b.Undo();
    EXPECT_EQ(b.State(), before);
}

TEST(ObjectCreation, PageGuideImageAndScanAreOneUndoStepEach) {
    TVectorBench b(2);
    const std::string before = b.State();
    TComicPageProp page;
    // A value set by hand shows that the caller's page settings reach the object.
    page.innerWidth = 15;
    CMangaVector* guide = AddComicPageObject(b.ev, "Custom", page);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->prop.kind, TMangaVectorProp::kComicPage);
    EXPECT_EQ(guide->prop.comicPage.innerWidth, 15);
    EXPECT_EQ(b.LastCaption(), "Vector (Add Template)");
    CImage32 picture;
    picture.Resize(8, 6);
    CMangaVector* image = AddImageObject32(b.ev, picture, "pic.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rect, NRECT(0, 0, 8, 6));
    // The picture brings no resolution of its own to this call, so the object must take the
    // document's.
    EXPECT_EQ(image->prop.dpi, b.doc->dpi);
    CImage8 i8;
    CImage1 i1;
    i1.Resize(16, 4);
    // Depth 1 selects the 16 x 4 one-bit image, although the 32-bit picture passed along is filled
    // too. The resolution of 3 lies below the minimum and is raised to 10.
    CMangaVector* scan = AddScannedObject(b.ev, 1, picture, i8, i1, 3, "scan");
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->rasterDepth, 1);
    EXPECT_EQ(scan->prop.dpi, 10);
    // The scan's insertion is recorded too, so undo walks back to the start exactly.
    for (int i = 0; i < 3; ++i) b.Undo();
    EXPECT_EQ(b.State(), before);
}

TEST(ObjectConversion, UndoOfALineMadeAStrokeLeavesNoStrokePointsBehind) {
    TVectorBench b;
    CMangaVector* line = b.doc->InsertVectorObject(b.Layer(), 0);
    line->SetLine({{0, 0}, {10, 5}, {20, 0}}, false, 1.0, 4);
    const std::string before = b.State();
    EXPECT_NE(CmdConvertObject(b.ev, TObjectConversion::kToStroke), 0u);
    // Without this check the emptiness test after the undo would prove nothing, since a conversion
    // that never filled the stroke points would pass it as well.
    ASSERT_FALSE(b.Objects().Get(0)->strokePoints.empty());
    b.Undo();
    EXPECT_EQ(b.Objects().Get(0)->prop.kind, TMangaVectorProp::kLine);
    // Restoring the kind alone is not enough: stroke points left on a line would be stale data
    // that the object did not have before.
    EXPECT_TRUE(b.Objects().Get(0)->strokePoints.empty());
    EXPECT_EQ(b.State(), before);
}

TEST(ObjectConversion, EachKindConvertsAndUndoesExactly) {
    TVectorBench b;
    // This is the paint state's width that a polygon takes when it becomes a frame; it differs
    // from the 3 given to the objects below, so the source of the result can be told.
    b.control.FillWidth = 10;
    b.doc->InsertVectorObject(b.Layer(), 0);
    // Fetches the object anew at each use, so no pointer is held across a conversion or an undo
    // that might replace it.
    auto O = [&b] { return b.Objects().Get(0); };
    O()->SetStroke({{0, 0, 0.3}, {10, 5, 0.7}, {20, 0, 1}}, 4, 0.2, true);
    std::string before = b.State();
    EXPECT_NE(CmdConvertObject(b.ev, TObjectConversion::kToLine), 0u);
    EXPECT_EQ(O()->prop.kind, TMangaVectorProp::kLine);
    EXPECT_EQ(Str(O()->points), Str(Points{{0, 0}, {10, 5}, {20, 0}}));
    EXPECT_EQ(b.LastCaption(), "Vector Convert");
    EXPECT_NE(CmdConvertObject(b.ev, TObjectConversion::kToStroke), 0u);
    ASSERT_EQ(O()->strokePoints.size(), 3u);
    // A line carries no pressure, so the way back gives the middle point 1.0 where the first
    // stroke had 0.7. Converting there and back loses data; only undo restores it.
    EXPECT_EQ(O()->strokePoints[1].pressure, 1.0);
    b.Undo();
    b.Undo();
    EXPECT_EQ(b.State(), before);
    // A stroke is no polygon: refused, nothing recorded.
    EXPECT_EQ(CmdConvertObject(b.ev, TObjectConversion::kToPolygon), 0u);
    EXPECT_EQ(b.State(), before);

    // A polygon takes the frame width of the paint state, a rectangular frame keeps its own.
    O()->SetPolygon({{0, 0}, {30, 0}, {15, 20}}, false, 1);
    O()->prop.lineWidth = 3;
    EXPECT_NE(CmdConvertObject(b.ev, TObjectConversion::kToFrame), 0u);
    EXPECT_EQ(O()->prop.kind, TMangaVectorProp::kFrame);
    EXPECT_EQ(O()->prop.lineWidth, 10);
    O()->SetFrameRect(10, 20, 30, 40, 3);
    // The setters above changed the object directly, so the earlier snapshot no longer fits and a
    // new one is needed for the undo check.
    before = b.State();
    EXPECT_NE(CmdConvertObject(b.ev, TObjectConversion::kToFrame), 0u);
    // The corners come from position plus size: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(Str(O()->points), Str(Points{{10, 20}, {40, 20}, {40, 60}, {10, 60}}));
    EXPECT_EQ(O()->prop.lineWidth, 3);
    EXPECT_NE(CmdConvertObject(b.ev, TObjectConversion::kToFrameRect), 0u);
    EXPECT_EQ(O()->prop.kind, TMangaVectorProp::kFrameRect);
    EXPECT_EQ(O()->rect, NRECT(10, 20, 30, 40));
    EXPECT_NE(CmdConvertObject(b.ev, TObjectConversion::kToFrame), 0u);
    EXPECT_NE(CmdConvertObject(b.ev, TObjectConversion::kToPolygon), 0u);
    EXPECT_EQ(O()->prop.kind, TMangaVectorProp::kPolygon);
    // Four conversions have succeeded since the snapshot: to frame, to rectangular frame, to frame
    // again and to polygon.
    for (int i = 0; i < 4; ++i) b.Undo();
    EXPECT_EQ(b.State(), before);
    // A frame that is not a rectangle stays a frame, and no step is recorded.
    O()->SetFrame({{0, 0}, {10, 1}, {10, 5}, {0, 5}}, 2);
    const int32_t steps = Steps(b.undo);
    EXPECT_EQ(CmdConvertObject(b.ev, TObjectConversion::kToFrameRect), 0u);
    EXPECT_EQ(Steps(b.undo), steps);
}

TEST(ObjectTransforms, MoveRoundsCentreMirrorsAndScaleByPercent) {
    TVectorBench b;
    b.doc->InsertVectorObject(b.Layer(), 0);
    auto O = [&b] { return b.Objects().Get(0); };
    O()->SetRect(10, 10, 20, 20);
    const std::string before = b.State();
    // Halves round upwards, not away from zero: 2.5 becomes 3 and -2.5 becomes -2, which takes
    // (10, 10) to (13, 8).
    CmdMoveObjects(b.ev, 2.5, -2.5);
    EXPECT_EQ(O()->rect, NRECT(13, 8, 20, 20));
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // Positions scale about the canvas origin, so at 200 % the corner goes from 10 to 20 while the
    // size goes from 20 to 40.
    EXPECT_NE(CmdScaleObjects(b.ev, 200, 200, false), 0u);
    EXPECT_EQ(O()->rect, NRECT(20, 20, 40, 40));
    EXPECT_EQ(b.LastCaption(), "Transform Vector");
    b.Undo();
    // With the position fixed the corner stays at (10, 10) and only the size doubles.
    EXPECT_NE(CmdScaleObjects(b.ev, 200, 200, true), 0u);
    EXPECT_EQ(O()->rect, NRECT(10, 10, 40, 40));
    b.Undo();
    EXPECT_EQ(b.State(), before);
    // 100 % still records; zero, negative and non-numbers record nothing.
    const int32_t steps = Steps(b.undo);
    EXPECT_NE(CmdScaleObjects(b.ev, 100, 100, false), 0u);
    EXPECT_EQ(Steps(b.undo), steps + 1);
    b.Undo();
    // The vertical percentage is valid here: one bad value is enough to refuse the whole command.
    for (double v : {0.0, -50.0, std::nan("")}) EXPECT_EQ(CmdScaleObjects(b.ev, v, 100, false), 0u);
    EXPECT_EQ(Steps(b.undo), steps);

    EXPECT_NE(CmdMirrorObjects(b.ev, false), 0u);
    // The mirror axis is the middle of the canvas, not of the object. The right edge at 10 + 20 =
    // 30 becomes the new left edge at 200 - 30 = 170.
    EXPECT_EQ(O()->rect.x, 200 - 30);
    EXPECT_EQ(b.LastCaption(), "Vector Mirror");
    EXPECT_NE(CmdMirrorObjects(b.ev, true), 0u);
    // Likewise the bottom edge at 30 becomes the top edge at 150 - 30 = 120.
    EXPECT_EQ(O()->rect.y, 150 - 30);
    EXPECT_EQ(b.LastCaption(), "Vector UpsideDown");
    b.Undo();
    b.Undo();
    EXPECT_EQ(b.State(), before);
}

TEST(ObjectSelection, SelectAllAndInvertKeepTheCurrentObjectSelected) {
    TVectorBench b(4);
    b.Objects().SetCurrent(1);
    EXPECT_TRUE(SelectAllObjects(b.Layer()));
    EXPECT_EQ(b.Objects().CountSelected(), 4);
    EXPECT_TRUE(InvertObjectSelection(b.Layer()));
    // With all four selected a plain inversion would leave none; the current object, index 1,
    // stays selected.
    EXPECT_EQ(b.Objects().CountSelected(), 1);
    EXPECT_TRUE(b.Objects().IsSelected(1));
    b.Select({0, 2});
    InvertObjectSelection(b.Layer());
    EXPECT_EQ(b.Objects().CountSelected(), 2);
    EXPECT_TRUE(b.Objects().IsSelected(1) && b.Objects().IsSelected(3));
    TVectorBench empty;
    EXPECT_FALSE(SelectAllObjects(empty.Layer()));
    EXPECT_FALSE(InvertObjectSelection(empty.Layer()));
}

TEST(ObjectDeletion, OneObjectOrSeveralAreOneStepEach) {
    TVectorBench b(5);
    const std::string before = b.State();
    b.Objects().SetCurrent(4);
    CmdDeleteObjects(b.ev);
    EXPECT_EQ(b.Names(), "R0 R1 R2 R3 ");
    // The last object has no successor, so the one before it becomes current.
    EXPECT_EQ(b.Objects().GetCurrentIndex(), 3);
    EXPECT_EQ(b.LastCaption(), "Vector (Delete)");
    b.Undo();
    EXPECT_EQ(b.State(), before);
    b.Objects().SetCurrent(2);
    CmdDeleteObjects(b.ev);
    // When an object follows the deleted one, it moves into the freed index and becomes current.
    EXPECT_EQ(b.Objects().GetCurrent()->prop.name, "R3");
    b.Undo();
    b.Select({0, 1, 3});
    CmdDeleteObjects(b.ev);
    // The indices 0, 1 and 3 refer to the list before the deletion. Removing them one by one from
    // the front without adjusting would hit the wrong objects.
    EXPECT_EQ(b.Names(), "R2 R4 ");
    EXPECT_EQ(b.LastCaption(), "Vector (Deletes)");
    b.Undo();
    EXPECT_EQ(b.Names(), "R0 R1 R2 R3 R4 ");
    // A locked layer keeps its objects.
    b.Layer()->prop.locked = true;
    EXPECT_EQ(CmdDeleteObjects(b.ev), 0u);
    EXPECT_EQ(b.Objects().Count(), 5);
}

TEST(ObjectDuplication, TheCopyFollowsTheCurrentObjectAndUndoRemovesIt) {
    // Ten objects with the current one in the middle tell an insertion right after it from an
    // append at the end.
    TVectorBench b(10);
    const std::string before = b.State();
    b.Objects().SetCurrent(4);
    EXPECT_NE(CmdDuplicateObject(b.ev), 0u);
    ASSERT_EQ(b.Objects().Count(), 11);
    EXPECT_EQ(b.Objects().GetCurrentIndex(), 5);
    EXPECT_EQ(b.Objects().CountSelected(), 1);
    EXPECT_EQ(b.Objects().Get(5)->prop.name, "R4");
    EXPECT_EQ(b.Objects().Get(5)->rect, b.Objects().Get(4)->rect);
    EXPECT_EQ(b.LastCaption(), "Vector (Copy)");
    b.Undo();
    EXPECT_EQ(b.Names(), "R0 R1 R2 R3 R4 R5 R6 R7 R8 R9 ");
}

TEST(ObjectClipboard, CopyPastesIntoAnotherDocumentAgainAndAgain) {
    TMemoryClipboard clip;
    TVectorBench a(4), b(1);
    // The list stands for the open document windows. Both are in it because a paste finds its
    // source through the list, as the test of the closed window shows.
    std::vector<TClipWindow> windows{{1, a.doc.get(), &a.undo, &a.view}, {2, b.doc.get(), &b.undo, &b.view}};
    // The gap at index 1 shows that only selected objects are copied and that they keep their
    // order.
    a.Select({0, 2, 3});
    const std::string beforeB = b.State();
    EXPECT_TRUE(CopyVectorObjectsToClipboard(kClipTagCopyObjects, windows[0], windows));
    EXPECT_TRUE(ClipboardHasVectorObjects());
    EXPECT_NE(PasteVectorObjects(windows[1], windows), 0u);
    EXPECT_EQ(b.Names(), "R0 R0 R2 R3 ");
    EXPECT_EQ(b.LastCaption(), "Paste Vector");
    EXPECT_EQ(b.Objects().CountSelected(), 3);
    // The first pasted object becomes current, at index 1 behind the R0 that was already there.
    EXPECT_EQ(b.Objects().GetCurrentIndex(), 1);
    // A pasted object must belong to the document it now lives in, not to the one it was copied
    // from.
    EXPECT_EQ(b.Objects().Get(1)->owner, b.doc.get());
    // The source layer has not changed since the copy, so the same clipboard content can be pasted
    // once more.
    PasteVectorObjects(windows[1], windows);
    EXPECT_EQ(b.Names(), "R0 R0 R2 R3 R0 R2 R3 ");
    b.Undo();
    b.Undo();
    EXPECT_EQ(b.State(), beforeB);
    // Pasting into the source layer changes its count: the reference is stale afterwards and the
    // next paste clears the clipboard and does nothing.
    PasteVectorObjects(windows[0], windows);
    EXPECT_EQ(a.Objects().Count(), 7);
    EXPECT_EQ(PasteVectorObjects(windows[0], windows), 0u);
    EXPECT_EQ(a.Objects().Count(), 7);
    EXPECT_FALSE(ClipboardHasVectorObjects());
}

TEST(ObjectClipboard, CutMarksItsObjectsAndItsPasteMovesThemOnce) {
    TMemoryClipboard clip;
    TVectorBench a(4), b;
    std::vector<TClipWindow> windows{{1, a.doc.get(), &a.undo, &a.view}, {2, b.doc.get(), &b.undo, &b.view}};
    a.Select({1, 2});
    // Both snapshots are taken before the cut sets its marks.
    const std::string beforeA = a.State(), beforeB = b.State();
    CopyVectorObjectsToClipboard(kClipTagCutObjects, windows[0], windows);
    EXPECT_TRUE(a.Objects().Get(1)->prop.cutMark && a.Objects().Get(2)->prop.cutMark);
    EXPECT_FALSE(a.Objects().Get(0)->prop.cutMark);
    PasteVectorObjects(windows[1], windows);
    EXPECT_EQ(b.Names(), "R1 R2 ");
    EXPECT_EQ(a.Names(), "R0 R3 ");
    EXPECT_FALSE(b.Objects().Get(0)->prop.cutMark);
    EXPECT_EQ(b.LastCaption(), "Paste Vector");
    // A cut between two documents records one step in each history, so each side is undone on its
    // own below.
    EXPECT_EQ(a.LastCaption(), "Cut Vector");
    // The cut objects have left their source, so the clipboard is emptied and a second paste finds
    // nothing.
    EXPECT_FALSE(ClipboardHasVectorObjects());
    a.Undo();
    b.Undo();
    EXPECT_EQ(a.State(), beforeA);
    EXPECT_EQ(b.State(), beforeB);

    // Cut and paste into the same layer moves the objects to the end, one step undoes both.
    a.Select({0, 1});
    CopyVectorObjectsToClipboard(kClipTagCutObjects, windows[0], windows);
    PasteVectorObjects(windows[0], windows);
    // R2 and R3 close up to the front, and the moved pair follows in its old order.
    EXPECT_EQ(a.Names(), "R2 R3 R0 R1 ");
    EXPECT_EQ(a.LastCaption(), "Cut/Paste Vector");
    a.Undo();
    EXPECT_EQ(a.Names(), "R0 R1 R2 R3 ");
}

TEST(ObjectClipboard, ACutIntoALayerThatFillsUpDeletesOnlyWhatWasPasted) {
    TMemoryClipboard clip;
    TVectorBench a(3), b;
    // 1023 objects leave exactly one free place of the 1024, so only the first of the three cut
    // objects fits.
    for (int32_t i = 0; i < 1023; ++i) b.doc->InsertVectorObject(b.Layer(), 0);
    std::vector<TClipWindow> windows{{1, a.doc.get(), &a.undo, &a.view}, {2, b.doc.get(), &b.undo, &b.view}};
    a.Select({0, 1, 2});
    CopyVectorObjectsToClipboard(kClipTagCutObjects, windows[0], windows);
    PasteVectorObjects(windows[1], windows);
    EXPECT_EQ(b.Objects().Count(), 1024);
    EXPECT_EQ(b.Objects().Get(1023)->prop.name, "R0");
    // R1 and R2 found no place in the target; deleting them from the source as well would have
    // lost them.
    EXPECT_EQ(a.Names(), "R1 R2 ");
}

TEST(ObjectClipboard, AClosedSourceWindowLeavesNothingToPaste) {
    TMemoryClipboard clip;
    TVectorBench a(2), b;
    std::vector<TClipWindow> windows{{1, a.doc.get(), &a.undo, &a.view}, {2, b.doc.get(), &b.undo, &b.view}};
    CopyVectorObjectsToClipboard(kClipTagCopyObjects, windows[0], windows);
    // Only the list entry goes, the document itself is still alive, so the paste must judge by the
    // list. The target window is now at index 0.
    windows.erase(windows.begin());
    const std::string before = b.State();
    EXPECT_EQ(PasteVectorObjects(windows[0], windows), 0u);
    EXPECT_EQ(b.State(), before);
    // A paste that finds no source must not leave an empty step behind in the history.
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_FALSE(ClipboardHasVectorObjects());
}

}  // namespace
