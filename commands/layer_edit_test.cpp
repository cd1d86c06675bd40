/*
 * Drives the commands that change a layer's content: mirroring, moving, centring, free transform
 * and adding brush strokes. A typical test marks a few pixels, selects an area, starts a preview
 * in the view if the command needs one, runs the command through the bench's ev and looks for the
 * marks at their computed places. Undo() must then bring back the State() string taken before the
 * preview began. Commands with nothing to do must return 0 or leave the history empty. Two tests
 * also call the tile functions directly, without a document.
 */
#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "commands/layer_mirror.h"
#include "commands/tile_transform.h"
#include "document/event_flags.h"
#include "vector/manga_vector.h"
#include "vector/stroke_point.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

using testing_util::kRed;

// The mask is filled as a rectangle whatever the state says; the state goes only into shapeKind. A
// test can so present a rectangular mask that is declared free-form.
void SelectShaped(TCommandBench& b, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t state) {
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) b.Mask().SetPixel(i, j, 255);
    b.Select()->shapeKind = state;
}

// Writes to the tiles of all three depths, so the tests need not ask for the layer's kind.
// Marked() reads back just the tiles of that kind, with the same values.
void Mark(CMangaLayer* l, int32_t x, int32_t y) {
    l->tiles32.SetPixel(x, y, kRed);
    l->tiles8.SetPixel(x, y, 200);
    l->tiles1.SetPixel(x, y, 1);
}

bool Marked(const CMangaLayer* l, int32_t x, int32_t y) {
    switch (l->kind) {
        case CMangaLayer::kKind32:
            return l->tiles32.GetPixel(x, y) == kRed;
        case CMangaLayer::kKind8:
            return l->tiles8.GetPixel(x, y) == 200;
        default:
            return l->tiles1.GetPixel(x, y) == 1;
    }
}

TEST(LayerMirror, WholeLayerAndSelectionRectangleAtEveryDepthUndoExactly) {
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        for (bool upside : {false, true}) {
            for (bool selected : {false, true}) {
                SCOPED_TRACE(testing::Message() << int(kind) << upside << selected);
                TCommandBench b(300, 200, kind);
                Mark(b.Layer(), 12, 20);
                if (selected) SelectShaped(b, 10, 10, 20, 30, CMangaSelect::kShapeRect);
                const std::string before = b.State();
                EXPECT_EQ(upside ? b.ev.CmdUpsideDownLayer(nullptr) : b.ev.CmdMirrorLayer(nullptr),
                          uint32_t(kEventLayerList | kEventNaviLayout | kEventCanvasRedraw));
                const int32_t w = int32_t(selected ? 20 : 300), h = int32_t(selected ? 30 : 200);
                const int32_t ox = selected ? 10 : 0, oy = selected ? 10 : 0;
                // A pixel at distance d from the area's near edge lands at distance d from its far
                // edge. Mirrored, x = 12 goes to 299 - 12 = 287 in the whole layer and to 10 + 19
                // - 2 = 27 in the selection; upside down, y = 20 goes to 179 or 29. None of these
                // equals the old place, so the check that it is empty holds in every case.
                const int32_t x = upside ? 12 : ox + w - 1 - (12 - ox), y = upside ? oy + h - 1 - (20 - oy) : 20;
                EXPECT_TRUE(Marked(b.Layer(), x, y));
                EXPECT_FALSE(Marked(b.Layer(), 12, 20));
                EXPECT_EQ(b.LastCaption(), upside ? "Layer Edit (Upside Down)" : "Layer Edit (Mirror)");
                b.Undo();
                EXPECT_EQ(b.State(), before);
            }
        }
    }
    // A free-form selection refuses; a layer moved right loses what leaves it.
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    // The mask is the same rectangle as above, so the refusal depends on shapeKind alone.
    SelectShaped(b, 10, 10, 20, 30, CMangaSelect::kShapeOther);
    EXPECT_EQ(b.ev.CmdMirrorLayer(nullptr), 0u);
    EXPECT_FALSE(b.undo.HasUndo());
    // Mirrored zeros create no tiles.
    CImageTile32 grid;
    grid.Resize(512, 512);
    grid.SetPixel(0, 0, kRed);
    // Without a rectangle the full width is mirrored: column 0 goes to 511.
    MirrorTiles32(&grid, nullptr);
    EXPECT_EQ(grid.GetPixel(511, 0), kRed);
    EXPECT_FALSE(grid.HasTilesInRowSpan(128, 0, 200));
}

TEST(MoveCommands, PendingOffsetsRoundAndUndoExactly) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    Mark(b.Layer(), 50, 50);
    const std::string before = b.State();
    // 0.4 rounds to no pixel in either direction, so the command returns 0 and keeps the pending
    // offset.
    b.Layer()->SetMoveOffset(0.4, 0.4);
    EXPECT_EQ(b.ev.CmdMove(nullptr, false), 0u);
    EXPECT_EQ(b.Layer()->GetMoveOffsetX(false), 0.4);  // left as it was
    // Halves round upwards: 2.5 becomes 3 and -0.5 becomes 0, so the mark goes from (50, 50) to
    // (53, 50).
    b.Layer()->SetMoveOffset(2.5, -0.5);
    EXPECT_EQ(b.ev.CmdCommitMove(nullptr, true),
              uint32_t(kEventLayerList | kEventObjectList | kEventNaviLayout | kEventCanvasRedraw));
    EXPECT_EQ(b.LastCaption(), "Move Layer");
    const CMangaLayer* l = b.Layer();
    // Tile coordinates count from the layer's own offset, which a move may change, so it is
    // subtracted from the canvas position.
    EXPECT_EQ(l->tiles32.GetPixel(53 - l->prop.ofsx, 50 - l->prop.ofsy), kRed);
    EXPECT_EQ(l->GetMoveOffsetX(false), 0.0);
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // A group moves together in one step, hidden and locked layers too.
    CMangaLayer* second = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind8);
    Mark(second, 60, 60);
    second->prop.locked = true;
    b.doc->GetLayerAt(0)->group = 4;
    second->group = 4;
    const std::string grouped = b.State();
    b.doc->SetActiveLayer(0);
    // Only the active layer gets an offset; the other one must follow through the shared group
    // number, from (60, 60) to (50, 67).
    b.Layer()->SetMoveOffset(-10, 7);
    EXPECT_EQ(b.ev.CmdMove(nullptr, false),
              uint32_t(kEventLayerList | kEventObjectList | kEventNaviLayout | kEventCanvasRedraw));
    EXPECT_EQ(b.LastCaption(), "Move Layers");
    EXPECT_EQ(second->tiles8.GetPixel(50 - second->prop.ofsx, 67 - second->prop.ofsy), 200);
    b.Undo();
    // The snapshot was taken with the second layer active, so it is made active again before
    // comparing.
    b.doc->SetActiveLayer(1);
    EXPECT_EQ(b.State(), grouped);
}

TEST(MoveCommands, SelectedPixelsMoveWithTheSelectionOrAreCopied) {
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        TCommandBench b(300, 200, CMangaLayer::kKind8);
        Mark(b.Layer(), 20, 20);
        SelectShaped(b, 10, 10, 20, 20, CMangaSelect::kShapeRect);
        const std::string before = b.State();
        b.view.BeginMovePreview(cut);
        // 30.4 rounds to 30, which takes the mark from x = 20 to 50.
        b.view.AddMoveDelta(30.4, 0);
        EXPECT_EQ(b.ev.CmdMoveSelected(nullptr),
                  uint32_t(kEventLayerList | kEventObjectList | kEventNaviLayout | kEventCanvasRedraw));
        EXPECT_EQ(b.LastCaption(), cut ? "Move Selected" : "Copy Selected");
        EXPECT_EQ(b.Layer()->tiles8.GetPixel(50, 20), 200);
        EXPECT_EQ(b.Layer()->tiles8.GetPixel(20, 20), cut ? 0 : 200);
        // The selection covered 10 to 29 and goes along to 40 to 59 when cutting, so (45, 15)
        // becomes selected; when copying it stays where it was.
        EXPECT_EQ(b.Mask().GetPixel(45, 15), cut ? 255 : 0);
        b.Undo();
        EXPECT_EQ(b.State(), before);
    }
    TCommandBench b(300, 200, CMangaLayer::kKind8);
    Mark(b.Layer(), 20, 20);
    SelectShaped(b, 10, 10, 20, 20, CMangaSelect::kShapeRect);
    const std::string before = b.State();
    b.view.BeginMovePreview(true);
    b.ev.CmdMoveSelected(nullptr);  // no distance: nothing recorded, the layer as before
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_EQ(b.State(), before);
}

TEST(MoveCommands, VectorCenteringRecordsTheDistanceItMoves) {
    TCommandBench b(101, 80, CMangaLayer::kKindVector);
    CMangaVector* o = b.doc->InsertVectorObject(b.Layer(), 0);
    o->SetFrameRect(5, 15, 11, 10, 1);
    const std::string before = b.State();
    double cx, cy;
    o->GetCenter(&cx, &cy);
    EXPECT_EQ(b.ev.CmdVectorCentering(nullptr),
              uint32_t(kEventLayerList | kEventObjectList | kEventNaviLayout | kEventCanvasRedraw));
    double nx, ny;
    o->GetCenter(&nx, &ny);
    // The distance is cut to whole pixels, so the object keeps its fraction: a centre at 10.5
    // would move by 39, not 39.5, and end at 49.5.
    EXPECT_EQ(nx - cx, int32_t(50 - cx));
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // A hidden selected object stays where it is, so undo puts back exactly what moved.
    CMangaVector* hidden = b.doc->InsertVectorObject(b.Layer(), 1);
    hidden->SetFrameRect(60, 40, 11, 10, 1);
    hidden->prop.visible = false;
    b.Layer()->objects.SetSelected(0, true);
    b.Layer()->objects.SetSelected(1, true);
    double hx, hy;
    hidden->GetCenter(&hx, &hy);
    EXPECT_EQ(b.ev.CmdVectorCentering(nullptr), 0x123u);
    double gx, gy;
    hidden->GetCenter(&gx, &gy);
    EXPECT_EQ(gx, hx);
    EXPECT_EQ(gy, hy);
    o->GetCenter(&nx, &ny);
    EXPECT_EQ(nx - cx, int32_t(50 - cx)) << "the visible one is centred by itself";
    // The step must not shift the hidden object back by a distance it never moved, so both centres
    // are compared with their values from before.
    b.Undo();
    o->GetCenter(&nx, &ny);
    hidden->GetCenter(&gx, &gy);
    EXPECT_EQ(nx, cx);
    EXPECT_EQ(ny, cy);
    EXPECT_EQ(gx, hx);
    EXPECT_EQ(gy, hy);
}

TEST(LayerTransform, LiftedPixelsAreDrawnMovedAndTheStepUndoesExactly) {
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        for (bool filtering : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(kind) << filtering);
            TCommandBench b(300, 200, kind);
            for (int32_t x = 40; x < 44; ++x) Mark(b.Layer(), x, 40);
            // The selection is 4 x 2, enclosing the four marks at x = 40 to 43; an offset of 10
            // puts them at 50 to 53.
            SelectShaped(b, 40, 40, 4, 2, CMangaSelect::kShapeRect);
            const std::string before = b.State();
            b.view.BeginFreeTransform();
            b.view.transformOffsetX = 10;
            EXPECT_EQ(b.ev.CmdLayerTransform(nullptr, filtering),
                      uint32_t(kEventLayerList | kEventObjectList | kEventNaviLayout | kEventCanvasRedraw));
            EXPECT_EQ(b.LastCaption(), "Layer Transform");
            // An even-sized area moved by whole pixels lands exactly, filtered or not.
            for (int32_t x = 50; x < 54; ++x)
                EXPECT_TRUE(Marked(b.Layer(), x, 40)) << x << " " << int(b.Layer()->tiles8.GetPixel(x, 40)) << " "
                                                      << std::hex << b.Layer()->tiles32.GetPixel(x, 40);
            EXPECT_FALSE(Marked(b.Layer(), 40, 40));
            b.Undo();
            EXPECT_EQ(b.State(), before);
        }
    }
    // An unchanged preview records nothing.
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    Mark(b.Layer(), 40, 40);
    // Starting the preview may not cost the layer its pixels: when the command ends without a
    // change, the mark has to be in its place again.
    b.view.BeginFreeTransform();
    EXPECT_EQ(b.ev.CmdLayerTransform(nullptr, true), 0u);
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_TRUE(Marked(b.Layer(), 40, 40));
}

TEST(LayerTransform, QuarterTurnOfAWideAreaStandsUpright) {
    CImageTile8 source, target;
    source.Resize(4, 2);
    target.Resize(20, 20);
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 2; ++y) source.SetPixel(x, y, 255);
    TTransformDrawInfo info;
    // The 4 x 2 source is placed by its centre at (10, 10). After the quarter turn it is 2 wide
    // and 4 high, so its corner lies at 10 - 1 = 9 and 10 - 2 = 8.
    TransformTiles8(&target, 10, 10, M_PI / 2, 1, 1, source, info);
    const NRECT r = target.GetPixelBounds();
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.height, 4);
    EXPECT_EQ(r.x, 9);
    EXPECT_EQ(r.y, 8);
}

}  // namespace

namespace {

TEST(BrushObject, StrokesBecomeNamedObjectsAndTheListIsEmptied) {
    TCommandBench b(300, 200, CMangaLayer::kKindVector);
    const std::string before = b.State();
    for (int n = 1; n <= 2; ++n) {
        std::vector<CStrokePoint> points(3);
        for (int i = 0; i < 3; ++i) {
            points[i].x = 10 + 20 * i;
            points[i].y = 30;
        }
        b.ev.CmdAddBrush(nullptr, points, 0xff0000ff, 128);
        // The command empties the caller's list, so the points have to be built anew for each
        // stroke.
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(b.LastCaption(), "Add (Brush)");
    }
    const CMangaVector* o = b.Layer()->objects.GetCurrent();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->prop.kind, TMangaVectorProp::kStroke);
    EXPECT_EQ(o->prop.alpha, 128);
    // The name begins with the object's number, here that of the second stroke.
    EXPECT_EQ(o->prop.name.substr(0, 2), "2 ");
    // Each stroke is a step of its own, so two undos are needed to empty the layer.
    b.Undo();
    b.Undo();
    EXPECT_EQ(b.Layer()->objects.Count(), 0);
}

}  // namespace
