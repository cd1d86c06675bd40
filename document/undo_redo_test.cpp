/*
 * Runs recorded steps through undo and redo on a real document and compares its state as text.
 * Each row of Cases() works on a fresh Page: it may prepare it, then records a step in the history
 * and makes the matching change by hand, and RoundTrip undoes, redoes and undoes again. Recording
 * and changing are separate calls, so their order matters: old content has to be recorded before
 * it is overwritten, while an insertion is recorded once the new item is in place. The other tests
 * look at effects such as redraw areas, selection, the modified mark and message boxes.
 */
#include "document/undo_redo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "document/canvas_rotation_undo.h"
#include "document/document_test_state.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/recording_view_test_util.h"
#include "document/save_state.h"
#include "image/tile_test_util.h"
#include "platform/services_message_box.h"

using namespace tavu;
using tavu::testing_util::DocumentState;
using tavu::testing_util::FillSparseRandom;
using tavu::testing_util::RecordingView;

namespace {

// A page with a layer of every depth, two vector layers and two selections:
//   0: 32-bit, 1: 8-bit, 2: 1-bit, 3: vector with objects 0, 1 (hidden), 2, 4: vector with one object;
//   selection 0 a rectangle, selection 1 empty.
struct Page {
    std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    RecordingView view;
    CMangaUndo history;

    Page() {
        doc->NewDocument(300, 200, CMangaLayer::kKind32);
        FillSparseRandom(&doc->GetLayerAt(0)->tiles32, 1);
        int32_t index = 0;
        FillSparseRandom(&doc->AddLayer8(&index)->tiles8, 2);
        FillSparseRandom(&doc->AddLayer1(&index)->tiles1, 3);
        CMangaLayer* v = doc->AddVectorLayer(&index);
        for (int i = 0; i < 3; ++i) {
            CMangaVector* o = doc->InsertVectorObject(v, i);
            o->prop.kind = 2;
            o->prop.name = "shape " + std::to_string(i);
            // Object 1 is hidden so that steps on several objects can be checked for leaving it
            // alone.
            o->prop.visible = i != 1;
            // Set on purpose: RoundTrip expects the marks to be gone after an undo, which would
            // prove nothing if none had been there.
            o->prop.cutMark = true;
            // Each object is shifted 20 to the right of the one before: object 1 gets (30, 10),
            // (80, 15) and (50, 70).
            o->points = {{10.0 + 20 * i, 10.0}, {60.0 + 20 * i, 15.0}, {30.0 + 20 * i, 70.0}};
            // Two gradients give the fill move case something to reorder. Adding i keeps the
            // objects' fills apart: the first colour is 0xff0000ff for object 0 and 0xff000100 for
            // object 1.
            o->fills.AddGradient(0, 0, 0xff0000ffu + uint32_t(i), 10, 10, 0xffffffffu, 0, 0, 0);
            o->fills.AddGradient(0, 0, 0xff00ff00u + uint32_t(i), 10, 10, 0xffffffffu, 0, 0, 0);
        }
        CMangaLayer* w = doc->AddVectorLayer(&index);
        CMangaVector* o = doc->InsertVectorObject(w, 0);
        o->prop.kind = 21;
        o->points = {{5.0, 5.0}, {90.0, 40.0}};
        TFillInfo8 fill;
        fill.value = 255;
        doc->GetSelectAt(0)->mask.FillRectOp(fill, 20, 30, 100, 50);
        doc->GetSelectAt(0)->shapeKind = CMangaSelect::kShapeRect;
        int32_t s = 0;
        CMangaSelect* second = doc->AddSelection(&s);
        // The mask gets the canvas size but no pixels, so the selection stays empty. The mipmap
        // levels are resized after the mask.
        second->mask.Resize(300, 200);
        second->mipmap.ResizeLevels();
        // Cases start from selection 0 and layer 0, whatever the additions above made current.
        doc->selects.SetCurrent(0);
        doc->SetActiveLayer(0);
    }
    CMangaLayer* L(int32_t i) { return doc->GetLayerAt(i); }
    CMangaVector* O(int32_t layer, int32_t i) { return doc->GetVectorObjectAt(layer, i); }
    // The result is a set of kEvent bits saying what has to be refreshed; the tests expect 0 when
    // no step could be applied.
    int32_t Undo() { return UndoRedo(kUndoModeUndo, nullptr, doc.get(), &view, &history); }
    int32_t Redo() { return UndoRedo(kUndoModeRedo, nullptr, doc.get(), &view, &history); }
};

void Paint32(CMangaLayer* layer, const NRECT& r, uint32_t colour) {
    TFillInfo32 fill;
    fill.color = colour;
    layer->tiles32.FillRectOp(fill, r.x, r.y, r.width, r.height);
}

struct Case {
    const char* caption;
    // Compared for equality with the result of both undo and redo, so an extra bit fails the case
    // just as a lacking one does.
    int32_t flags;
    // Runs before the state before the step is taken.
    std::function<void(Page&)> prepare;
    // Records the step and makes the change.
    std::function<void(Page&)> change;
};

// An ASSERT inside one of these lambdas returns from the lambda only. Where the push comes first,
// a failed push thus skips the change, and RoundTrip then stops because the state did not differ.
std::vector<Case> Cases() {
    // Spans x 130 to 169 and y 10 to 49, which lies inside the single 128 by 128 tile starting at
    // (128, 0). The lambdas capture it by value because they outlive this function.
    const NRECT stroke(130, 10, 40, 40);
    return {
        {"Brush (Pen)", kEventLayerList | kEventNaviRedraw, nullptr,
         [=](Page& p) {
             // The push has to come before the paint, since the record must hold the pixels that
             // the paint replaces.
             ASSERT_TRUE(p.history.PushTiles32(&p.L(0)->tiles32, stroke, 0, "Brush (Pen)"));
             Paint32(p.L(0), stroke, 0xff336699u);
         }},
        {"Fill (Rect)", kEventLayerList | kEventNaviRedraw, nullptr,
         [=](Page& p) {
             ASSERT_TRUE(p.history.PushTiles8(&p.L(1)->tiles8, stroke, 1, "Fill (Rect)"));
             TFillInfo8 f;
             f.value = 99;
             p.L(1)->tiles8.FillRectOp(f, stroke.x, stroke.y, stroke.width, stroke.height);
         }},
        {"Clear (Selected)", kEventLayerList | kEventNaviRedraw, nullptr,
         [=](Page& p) {
             ASSERT_TRUE(p.history.PushTiles1(&p.L(2)->tiles1, stroke, 2, "Clear (Selected)"));
             for (int y = stroke.y; y < stroke.Bottom(); ++y)
                 for (int x = stroke.x; x < stroke.Right(); ++x) p.L(2)->tiles1.SetPixel(x, y, 0);
         }},
        {"Select (All)", kEventCanvasRedraw, nullptr,
         [](Page& p) {
             CMangaSelect* s = p.doc->GetSelectAt(0);
             // The shape is passed along with the mask and read before it is overwritten below:
             // undo has to bring back kShapeRect as well as the pixels.
             ASSERT_TRUE(
                 p.history.PushSelection(&s->mask, NRECT(0, 0, 300, 200), 0, s->shapeKind, "Select (All)"));
             s->mask.Fill(255);
             s->shapeKind = CMangaSelect::kShapeAll;
         }},
        {"Select (Rect)", kEventCanvasRedraw,
         [](Page& p) {
             CMangaSelect* s = p.doc->GetSelectAt(1);
             // Selection 1 is empty in a new Page, so it is given content here. The case then
             // checks that the record finds a selection other than the current one.
             FillSparseRandom(&s->mask, 8);
             s->shapeKind = CMangaSelect::kShapeOther;
         },
         [](Page& p) {
             CMangaSelect* s = p.doc->GetSelectAt(1);
             ASSERT_TRUE(
                 p.history.PushSelection(&s->mask, NRECT(0, 0, 300, 200), 1, s->shapeKind, "Select (Rect)"));
             // The old tiles go first because the fill writes only its own 40 by 40 area and would
             // leave the random pixels elsewhere selected.
             s->mask.DeleteTiles();
             TFillInfo8 f;
             f.value = 255;
             s->mask.FillRectOp(f, 5, 5, 40, 40);
             s->shapeKind = CMangaSelect::kShapeRect;
         }},
        {"Select (Clear)", kEventCanvasRedraw, nullptr,
         [](Page& p) {
             CMangaSelect* s = p.doc->GetSelectAt(0);
             ASSERT_TRUE(
                 p.history.PushSelection(&s->mask, NRECT(0, 0, 300, 200), 0, s->shapeKind, "Select (Clear)"));
             // Dropping the tiles, rather than clearing pixels, keeps the mask in step with
             // kShapeNone: the redo record derives the state from whether the mask has tiles.
             s->mask.DeleteTiles();
             s->shapeKind = CMangaSelect::kShapeNone;
         }},
        {"Layer (to 32bpp)", kEventNaviLayout | kEventObjectLayout | kEventLayerLayout,
         [](Page& p) { p.doc->SetActiveLayer(1); },
         [](Page& p) {
             ASSERT_TRUE(p.history.PushLayer(p.L(1), 1, "Layer (to 32bpp)"));
             // Takes no layer index and works on the active layer, which is why the preparation
             // activates layer 1, the one recorded.
             p.doc->ConvertLayerTo32(nullptr);
         }},
        {"Layer Add (8bpp)", kEventNaviLayout | kEventObjectLayout | kEventLayerLayout, nullptr,
         [](Page& p) {
             int32_t index = 0;
             CMangaLayer* layer = p.doc->AddLayer8(&index);
             layer->tiles8.SetPixel(3, 3, 200);
             // Pushed after the addition because the index is known only then. The record gets no
             // layer content; the pixel set above can return on redo only because undo packs the
             // layer before removing it.
             ASSERT_TRUE(p.history.PushLayerInsert(index, "Layer Add (8bpp)"));
         }},
        {"Layer (Delete)", kEventNaviLayout | kEventObjectLayout | kEventLayerLayout,
         [](Page& p) { p.doc->SetActiveLayer(2); },
         [](Page& p) {
             // The layer is recorded while it still exists; after the removal, index 2 names a
             // different layer.
             ASSERT_TRUE(p.history.PushLayerDelete(p.L(2), 2, "Layer (Delete)"));
             p.doc->RemoveLayerAt(2);
         }},
        {"Layer (Insert)", kEventLayerList | kEventNaviLayout, [](Page& p) { p.doc->SetActiveLayer(3); },
         [](Page& p) {
             ASSERT_TRUE(p.history.PushLayerMove(0, 3, "Layer (Insert)"));
             p.doc->layers.MoveItem(0, 3);
             p.doc->SetActiveLayer(0);
         }},
        {"Layer Property", kEventNaviLayout | kEventObjectLayout | kEventLayerLayout, nullptr,
         [](Page& p) {
             ASSERT_TRUE(p.history.PushLayerProp(1, p.L(1)->prop, "Layer Property"));
             p.L(1)->prop.alpha = 40;
             p.L(1)->prop.name = "renamed";
             p.L(1)->prop.mode = 1;
             p.L(1)->prop.visible = false;
         }},
        {"Layer (Combine)", kEventNaviLayout | kEventLayerLayout,
         [](Page& p) {
             int32_t index = 0;
             FillSparseRandom(&p.doc->AddLayer32(&index)->tiles32, 9);
             // The change below relies on this layer having landed at index 1, directly above
             // layer 0. An alpha of 128 makes the merge blend the two layers, so the result
             // differs from either of them.
             p.L(index)->prop.alpha = 128;
         },
         [](Page& p) {
             ASSERT_TRUE(p.history.PushLayerMerge(p.L(1), 1, p.L(0), 0, false, "Layer (Combine)"));
             p.doc->MergeDown(1);
         }},
        {"Move Layer", kEventLayerList | kEventNaviRedraw, nullptr,
         [](Page& p) {
             // Redo repeats the move from the recorded distance, so the numbers pushed and the
             // numbers applied must be the same.
             ASSERT_TRUE(p.history.PushLayerOffset(p.L(0), 0, 30, -20, "Move Layer"));
             p.L(0)->Offset(30, -20);
         }},
        {"Move Selected", kEventLayerList | kEventNaviRedraw, nullptr,
         [=](Page& p) {
             // One step covers two changes, the cleared pixels and the dropped selection, and both
             // have to come back together.
             ASSERT_TRUE(
                 p.history.PushMoveSelected(p.L(0), 0, p.doc->GetSelectAt(0), stroke, "Move Selected"));
             Paint32(p.L(0), stroke, 0);
             p.doc->GetSelectAt(0)->mask.DeleteTiles();
             p.doc->GetSelectAt(0)->shapeKind = CMangaSelect::kShapeNone;
         }},
        {"Move Selected (second selection)", kEventLayerList | kEventNaviRedraw,
         [](Page& p) {
             FillSparseRandom(&p.doc->GetSelectAt(1)->mask, 6);
             p.doc->GetSelectAt(1)->shapeKind = CMangaSelect::kShapeOther;
         },
         [=](Page& p) {
             CMangaSelect* s = p.doc->GetSelectAt(1);
             // Layer 0 is combined with selection 1 here, so mixing up the layer index and the
             // selection index would show.
             ASSERT_TRUE(p.history.PushMoveSelected(p.L(0), 0, s, stroke, "Move Selected"));
             Paint32(p.L(0), stroke, 0);
             s->mask.DeleteTiles();
             s->shapeKind = CMangaSelect::kShapeNone;
         }},
        {"Copy Selected", kEventLayerList | kEventNaviRedraw, nullptr,
         [=](Page& p) {
             ASSERT_TRUE(p.history.PushCopySelected(p.L(1), 1, stroke, "Copy Selected"));
             TFillInfo8 f;
             f.value = 7;
             p.L(1)->tiles8.FillRectOp(f, stroke.x, stroke.y, stroke.width, stroke.height);
         }},
        {"Move Layers", kEventLayerList | kEventNaviRedraw | kEventObjectLayout, nullptr,
         [](Page& p) {
             // Layer 0 moves as a grid and layer 3 object by object. Unlike the vector moves
             // further down, the whole layer is meant, so its hidden object moves as well.
             ASSERT_TRUE(p.history.PushLayersOffset(p.doc.get(), {0, 3}, 20, 10, "Move Layers"));
             p.L(0)->Offset(20, 10);
             for (int32_t i = 0; i < p.L(3)->objects.Count(); ++i) p.O(3, i)->Offset(20, 10);
         }},
        {"Cut/Paste Vector", kEventNaviLayout | kEventObjectLayout | kEventLayerLayout, nullptr,
         [](Page& p) {
             ASSERT_TRUE(p.history.PushLayerPair(p.L(3), p.L(4), 3, 4, "Cut/Paste Vector"));
             // The copy is made before the original is removed. Both layers change in one step,
             // hence a record that takes the pair.
             CMangaVector* moved = p.doc->InsertObjectAt(p.L(4), 1);
             moved->Assign(*p.O(3, 2), p.doc.get());
             p.doc->RemoveObjectAt(p.L(3), 2);
         }},
        {"Link", kEventLayerLayout, nullptr,
         [](Page& p) {
             ASSERT_TRUE(p.history.PushLayerLinks(p.doc.get(), "Link"));
             p.L(0)->group = 5;
             p.L(2)->group = 5;
         }},
        {"Anchor (Move)", kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout,
         nullptr,
         [](Page& p) {
             ASSERT_TRUE(p.history.PushVectorObject(p.O(3, 0), 3, 0, "Anchor (Move)"));
             p.O(3, 0)->points[1] = {99.0, 88.0};
             p.O(3, 0)->prop.color = 0xff00ff00u;
         }},
        {"Vector (Add)", kEventObjectLayout | kEventFillerLayout,
         [](Page& p) { SelectSingleVector(&p.L(3)->objects, 0); },
         [](Page& p) {
             CMangaVector* o = p.doc->InsertObjectAt(p.L(3), 1);
             o->prop.kind = 1;
             o->prop.name = "added";
             o->rect = NRECT(4, 5, 60, 70);
             // Only the position is recorded, after the object is in place. Name and rectangle
             // come back on redo from the copy that undo takes of the object.
             ASSERT_TRUE(p.history.PushVectorObjectInsert(3, 1, "Vector (Add)"));
         }},
        {"Vector (Delete)", kEventObjectLayout | kEventFillerLayout,
         [](Page& p) { SelectSingleVector(&p.L(3)->objects, 1); },
         [](Page& p) {
             // This is the hidden object, so undo must restore its visibility along with its
             // points and fills.
             ASSERT_TRUE(p.history.PushVectorObjectDelete(p.O(3, 1), 3, 1, "Vector (Delete)"));
             p.doc->RemoveObjectAt(p.L(3), 1);
         }},
        {"Vector Property", kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout,
         nullptr,
         [](Page& p) {
             ASSERT_TRUE(p.history.PushVectorProp(p.O(3, 2)->prop, 3, 2, "Vector Property"));
             p.O(3, 2)->prop.name = "edited";
             p.O(3, 2)->prop.lineWidth = 9;
         }},
        {"Vector (Insert)", kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout,
         [](Page& p) { SelectSingleVector(&p.L(3)->objects, 2); },
         [](Page& p) {
             ASSERT_TRUE(p.history.PushVectorObjectMove(3, 0, 2, "Vector (Insert)"));
             p.L(3)->objects.MoveItem(0, 2);
             SelectSingleVector(&p.L(3)->objects, 0);
         }},
        {"Move Vector", kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout,
         [](Page& p) {
             p.L(3)->SelectObjects({0, 2});
         },
         [](Page& p) {
             // The distance is recorded with its fraction but applied without it: 10.7 and -3.2
             // become 10 and -3. Undo matches the earlier state only if it drops the fraction in
             // the same way, towards zero.
             ASSERT_TRUE(p.history.PushVectorsOffset(p.L(3), 3, 10.7, -3.2, "Move Vector"));
             p.O(3, 0)->Offset(10, -3);
             p.O(3, 2)->Offset(10, -3);
         }},
        {"Rotate Layer", kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout,
         [](Page& p) {
             p.L(3)->SelectObjects({0, 2});
         },
         [](Page& p) {
             ASSERT_TRUE(p.history.PushVectorsRotate(p.L(3), 3, 0.5, 50, 60, "Rotate Layer"));
             // Both objects turn about the recorded point (50, 60), not about centres of their
             // own.
             p.O(3, 0)->RotateAbout(0.5, 50, 60);
             p.O(3, 2)->RotateAbout(0.5, 50, 60);
         }},
        {"Add (Filler)", kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout,
         nullptr,
         [](Page& p) {
             ASSERT_TRUE(p.history.PushFiller(p.O(3, 0), 3, 0, "Add (Filler)"));
             p.O(3, 0)->fills.AddGradient(1, 1, 0xff123456u, 5, 5, 0xff000000u, 0, 0, 0);
             // Changes a value outside the gradient list, so restoring the list alone would not be
             // enough to pass.
             p.O(3, 0)->fills.baseColor = 0xff808080u;
         }},
        {"Add (Filler) move", kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout,
         nullptr,
         [](Page& p) {
             // Layer 3, object 0, fill 0 to position 1: the arguments match the MoveItem call
             // below, which swaps the object's two gradients.
             ASSERT_TRUE(p.history.PushFillMove(3, 0, 0, 1, "Add (Filler)"));
             p.O(3, 0)->fills.fills.MoveItem(0, 1);
         }},
        {"Rotate (Right)", kEventLayerList | kEventNaviLayout | kEventObjectLayout, nullptr,
         [](Page& p) {
             ASSERT_TRUE(p.history.PushSimple(kUndoCanvasRotate, 0, kCanvasRotationUndo[0].caption));
             p.doc->RotateCanvas(0, nullptr);
         }},
        {"Rotate (Mirror)", kEventLayerList | kEventNaviLayout | kEventObjectLayout, nullptr,
         [](Page& p) {
             // The record holds 3, an index into kCanvasRotationUndo, while RotateCanvas is given
             // 2. The two numberings differ, so these values must not be made equal.
             ASSERT_TRUE(p.history.PushSimple(kUndoCanvasRotate, 3, kCanvasRotationUndo[3].caption));
             p.doc->RotateCanvas(2, nullptr);
         }},
        {"Trimming", kEventNaviLayout | kEventObjectLayout | kEventCanvasLayout | kEventLayerLayout, nullptr,
         [](Page& p) {
             // Trimming throws away what lies outside the new rectangle, which no stored number
             // could bring back, so the entire document is recorded.
             ASSERT_TRUE(p.history.PushDocument(p.doc.get(), "Trimming"));
             p.doc->ResizeCanvas(NRECT(10, 20, 150, 120), nullptr);
         }},
        {"dpi", kEventCanvasLayout, nullptr,
         [](Page& p) {
             ASSERT_TRUE(p.history.PushDpi(600, 300, "dpi"));
             p.doc->SetDpi(300);
         }},
    };
}

// Goes through the pixel layers too; in a Page their object lists are empty and add nothing.
bool AnyCutMark(const CMangaEngine& doc) {
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        for (int32_t j = 0; j < doc.GetLayerAt(i)->objects.Count(); ++j)
            if (doc.GetLayerAt(i)->objects.Get(j)->prop.cutMark) return true;
    return false;
}

}  // namespace

// One step: undo gives the state before it, redo the state after it, undo again the state before.
void RoundTrip(const Case& c) {
    Page p;
    if (c.prepare) c.prepare(p);
    const std::string before = DocumentState(*p.doc);
    c.change(p);
    const std::string after = DocumentState(*p.doc);
    // Without this check, a change that did nothing, or one the state text does not show, would
    // let the comparisons below pass for no reason.
    ASSERT_NE(before, after);
    ASSERT_TRUE(p.history.HasUndo());

    EXPECT_EQ(p.Undo(), c.flags);
    EXPECT_EQ(DocumentState(*p.doc), before);
    // The marks were set on layer 3, yet they must be gone whichever kind of step was undone, even
    // one that touches only pixels.
    EXPECT_FALSE(AnyCutMark(*p.doc));
    EXPECT_EQ(p.Redo(), c.flags);
    EXPECT_EQ(DocumentState(*p.doc), after);
    // The undo record stays: the step can be undone again.
    EXPECT_EQ(p.Undo(), c.flags);
    EXPECT_EQ(DocumentState(*p.doc), before);
}

TEST(UndoRedo, EveryKindUndoesToTheStateBeforeAndRedoesToTheStateAfter) {
    for (const Case& c : Cases()) {
        // Adds the caption to any failure reported from RoundTrip. An ASSERT there ends only that
        // call, so the remaining cases still run.
        SCOPED_TRACE(c.caption);
        RoundTrip(c);
    }
}

TEST(UndoRedo, NothingToDoLeavesTheWorkGridsAlone) {
    Page p;
    p.doc->ResizeWorkGrids();
    // The pixel is a telltale: HasTiles shows afterwards whether a call emptied the work grids.
    // With a wholly empty history they must be left as they are.
    p.doc->workMaskA.SetPixel(1, 1, 9);
    EXPECT_EQ(p.Undo(), 0);
    EXPECT_EQ(p.Redo(), 0);
    EXPECT_TRUE(p.doc->workMaskA.HasTiles());

    // With only redo steps, undo still empties the work grids.
    ASSERT_TRUE(p.history.PushDpi(600, 300, "dpi"));
    p.doc->SetDpi(300);
    EXPECT_EQ(p.Undo(), kEventCanvasLayout);
    // The undo above emptied the grids, so the telltale is set again. The history now holds only a
    // step to redo.
    p.doc->workMaskA.SetPixel(1, 1, 9);
    EXPECT_EQ(p.Undo(), 0);
    EXPECT_FALSE(p.doc->workMaskA.HasTiles());
    EXPECT_EQ(p.doc->GetDpi(), 600);
}

TEST(UndoRedo, PixelUndoRedrawsTheChangedTilesAtTheLayerOffset) {
    Page p;
    p.L(0)->prop.ofsx = 100;
    ASSERT_TRUE(p.history.PushTiles32(&p.L(0)->tiles32, NRECT(130, 10, 5, 5), 0, "Brush (Pen)"));
    // Cleared so that the rectangle checked below comes from the undo alone.
    p.doc->dirtyRect.Clear();
    EXPECT_EQ(p.Undo(), kEventLayerList | kEventNaviRedraw);
    // The stroke is 5 by 5, but redrawing goes by whole tiles. Its tile starts at x 128 in the
    // grid, and the layer offset of 100 moves that to 228 on the canvas.
    EXPECT_EQ(p.doc->dirtyRect, NRECT(228, 0, 128, 128));
    EXPECT_EQ(p.view.pendingRect, NRECT(228, 0, 128, 128));
    EXPECT_FALSE(p.view.pendingAll);
}

TEST(UndoRedo, LayerListStepsKeepTheActiveLayer) {
    Page p;
    // Delete layer 2 of 5: back at 2, current and the only selected layer; redo activates 1.
    p.doc->SetActiveLayer(2);
    ASSERT_TRUE(p.history.PushLayerDelete(p.L(2), 2, "Layer (Delete)"));
    p.doc->RemoveLayerAt(2);
    p.Undo();
    EXPECT_EQ(p.doc->GetActiveLayerIndex(), 2);
    EXPECT_EQ(p.L(2)->kind, CMangaLayer::kKind1);
    for (int32_t i = 0; i < p.doc->GetLayerCount(); ++i) EXPECT_EQ(p.doc->layers.IsSelected(i), i == 2);
    p.Redo();
    EXPECT_EQ(p.doc->GetLayerCount(), 4);
    EXPECT_EQ(p.doc->GetActiveLayerIndex(), 1);
}

// A layer brought back by undoing its deletion or redoing its insertion shows its histograms at
// once, as when it was deleted (the main window's timer counts only a layer changed since).
TEST(UndoRedo, ALayerBroughtBackHasItsHistogramsCounted) {
    for (int32_t i : {0, 1}) {
        Page p;
        CMangaLayer* layer = p.L(i);
        layer->ComputeHistograms();
        // Copied by value, since the layer is removed below and its histograms must outlast it.
        const std::vector<std::vector<uint32_t>> counted(std::begin(layer->histograms), std::end(layer->histograms));
        // Picks histogram 1 for the 32-bit layer and 0 for the 8-bit one. The assertion on its sum
        // makes sure there is something to lose, as comparing all zeros would prove nothing.
        const std::vector<uint32_t>& shown = counted[i == 0 ? 1 : 0];
        ASSERT_GT(std::accumulate(shown.begin(), shown.end(), uint64_t(0)), 0u) << i;
        p.doc->SetActiveLayer(i);
        ASSERT_TRUE(p.history.PushLayerDelete(layer, i, "Layer (Delete)"));
        p.doc->RemoveLayerAt(i);
        p.Undo();
        // Fetched anew: the pointer taken before the removal must not be used for the restored
        // layer.
        const CMangaLayer* back = p.L(i);
        for (size_t h = 0; h < counted.size(); ++h) EXPECT_EQ(back->histograms[h], counted[h]) << i << " " << h;
        EXPECT_FALSE(back->IsChanged());
    }
}

TEST(UndoRedo, MovedObjectsGoBackByTheTruncatedDistanceAndStaySelected) {
    Page p;
    p.L(3)->SelectObjects({0, 1, 2});
    ASSERT_TRUE(p.history.PushVectorsOffset(p.L(3), 3, 10.7, -3.2, "Move Vector"));
    p.Undo();
    // The test records the move without making it, so undo shifts the object from its original
    // place: 10 - 10 = 0 and 10 + 3 = 13. The redo below then returns it to (10, 10).
    EXPECT_DOUBLE_EQ(p.O(3, 0)->points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(p.O(3, 0)->points[0].y, 13.0);
    // The hidden object was not listed: it stays where it was and is no longer selected.
    EXPECT_DOUBLE_EQ(p.O(3, 1)->points[0].x, 30.0);
    EXPECT_TRUE(p.L(3)->objects.IsSelected(0));
    EXPECT_FALSE(p.L(3)->objects.IsSelected(1));
    EXPECT_TRUE(p.L(3)->objects.IsSelected(2));
    p.Redo();
    EXPECT_DOUBLE_EQ(p.O(3, 0)->points[0].x, 10.0);
    EXPECT_DOUBLE_EQ(p.O(3, 0)->points[0].y, 10.0);
}

TEST(UndoRedo, LayerPropertyUndoKeepsTheCurrentOffsets) {
    Page p;
    ASSERT_TRUE(p.history.PushLayerProp(0, p.L(0)->prop, "Layer Property (Opacity)"));
    p.L(0)->prop.alpha = 10;
    // The grid was re-framed since (as by a move or a canvas change): its offsets are others now.
    p.L(0)->prop.ofsx = -128;
    p.L(0)->prop.ofsy = -256;
    // Undo must not write the recorded properties back wholesale. Alpha goes from 10 to 255, but
    // the old offsets would misplace the grid as it is framed now.
    p.Undo();
    EXPECT_EQ(p.L(0)->prop.alpha, 255);
    EXPECT_EQ(p.L(0)->prop.ofsx, -128);
    EXPECT_EQ(p.L(0)->prop.ofsy, -256);
}

TEST(UndoRedo, TheModifiedMarkFollowsTheSavedState) {
    Page p;
    MarkDocumentSaved(p.doc.get(), &p.history);
    ASSERT_TRUE(p.history.PushDpi(600, 300, "dpi"));
    p.doc->SetDpi(300);
    p.doc->SetModified();
    EXPECT_TRUE(DocumentDiffersFromSaved(*p.doc, p.history));
    p.Undo();
    // Undoing the only step since the save returns to the saved state, so undo has to clear the
    // mark as well as set it.
    EXPECT_FALSE(p.doc->modified);
    EXPECT_FALSE(DocumentDiffersFromSaved(*p.doc, p.history));
    p.Redo();
    EXPECT_TRUE(p.doc->modified);

    // Save after the step, undo it, make another edit: the net count is 0 again but the question
    // must still be asked, after undoing the new edit too.
    MarkDocumentSaved(p.doc.get(), &p.history);
    p.Undo();
    EXPECT_TRUE(DocumentDiffersFromSaved(*p.doc, p.history));
    // Pushing after an undo abandons the step that led to the saved state. The count falls by one
    // with the undo and rises by one here, so it reads 0 although that state can no longer be
    // reached.
    ASSERT_TRUE(p.history.PushLayerLinks(p.doc.get(), "Link"));
    p.L(0)->group = 2;
    EXPECT_EQ(p.history.unsavedSteps, 0);
    EXPECT_TRUE(DocumentDiffersFromSaved(*p.doc, p.history));
    p.Undo();
    EXPECT_TRUE(p.doc->modified);

    // A change that recorded no step, made at the saved state: undoing other steps never brings
    // the saved state back.
    Page q;
    ASSERT_TRUE(q.history.PushDpi(600, 300, "dpi"));
    q.doc->SetDpi(300);
    MarkDocumentSaved(q.doc.get(), &q.history);
    q.L(0)->prop.name = "unrecorded";
    q.doc->SetModified();
    // Undo and redo end at the same step at which the document was saved, yet the renamed layer
    // still differs from it, so the mark has to stay.
    q.Undo();
    q.Redo();
    EXPECT_TRUE(q.doc->modified);
}

TEST(UndoRedo, RecordsThatNoLongerFitOrAreDamagedChangeNothing) {
    platform::ClearShownMessageBoxes();
    Page p;
    // A layer index that names nothing any more.
    ASSERT_TRUE(p.history.PushLayerProp(7, p.L(0)->prop, "Layer Property"));
    const std::string state = DocumentState(*p.doc);
    // Queued before the call because the refused undo shows a message box, which takes this
    // answer.
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_EQ(p.Undo(), 0);
    EXPECT_EQ(DocumentState(*p.doc), state);
    // A refused step stays on the undo side and produces nothing to redo.
    EXPECT_TRUE(p.history.HasUndo());
    EXPECT_FALSE(p.history.HasRedo());

    // Packed tiles cut short: refused before anything is written.
    ASSERT_TRUE(p.history.PushTiles32(&p.L(0)->tiles32, NRECT(0, 0, 300, 200), 0, "Brush (Pen)"));
    Paint32(p.L(0), NRECT(0, 0, 300, 200), 0xff000000u);
    CBitStream& s = p.history.PeekUndo()->packed32->stream;
    // Copies all but the last 8 bytes. The copy is needed because the stream is cleared before the
    // shortened data is written back into it.
    std::vector<uint8_t> bytes(s.GetBuffer(), s.GetBuffer() + s.GetLength() - 8);
    s.Clear();
    s.WriteBytes(bytes.data(), int64_t(bytes.size()));
    const std::string painted = DocumentState(*p.doc);
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_EQ(p.Undo(), 0);
    EXPECT_EQ(DocumentState(*p.doc), painted);
    // The refusal must not leave a redo record behind, not even a partly built one.
    EXPECT_EQ(p.history.redoOffset, 0);
    EXPECT_EQ(p.history.PeekRedo(), nullptr);
    // One box for each of the two refused undos; the second one names the damaged data.
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(platform::ShownMessageBoxes()[1].text, kUnusableUndoDataText);
}

TEST(UndoRedo, AnUndefinedKindIsSteppedOverWithAMessage) {
    platform::ClearShownMessageBoxes();
    Page p;
    ASSERT_TRUE(p.history.PushSimple(kUndoUndefined, 0, "?"));
    const std::string state = DocumentState(*p.doc);
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_EQ(p.Undo(), 0);
    EXPECT_EQ(DocumentState(*p.doc), state);
    // The step passes to the redo side although nothing changed. If it stayed, it would block the
    // older steps beneath it.
    EXPECT_TRUE(p.history.HasRedo());
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, kUndefinedRedoDataText);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].iconKind, 2);
    EXPECT_EQ(p.Redo(), 0);
}

TEST(UndoRedo, AddingToASelectionExtendedWithTheCanvasUndoesToWhatWasSelected) {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(100, 80, CMangaLayer::kKind32);
    RecordingView view;
    CMangaUndo history;
    CMangaSelect* s = doc->GetActiveSelect();
    ASSERT_TRUE(history.PushSelection(&s->mask, NRECT(0, 0, 100, 80), 0, s->shapeKind, "Select (All)"));
    s->mask.Fill(255);
    s->shapeKind = CMangaSelect::kShapeAll;
    // Called after the mask and the shape are both set, as is the matching call after the
    // rectangle fill below.
    NotifySelectionFilled(doc.get(), s);
    ASSERT_TRUE(history.PushDocument(doc.get(), "Resize"));
    doc->ResizeCanvasAnchored(140, 100, 4, nullptr);
    // Fetched again after the resize instead of relying on the earlier pointer.
    s = doc->GetActiveSelect();
    // The old canvas, unselected border around it: a rectangle, no longer the whole canvas.
    EXPECT_EQ(s->shapeKind, CMangaSelect::kShapeRect);
    const std::string resized = DocumentState(*doc);
    // The record covers only the 30 by 30 corner that is about to be filled, together with the
    // shape, which goes from kShapeRect to kShapeOther.
    ASSERT_TRUE(history.PushSelection(&s->mask, NRECT(0, 0, 30, 30), 0, s->shapeKind, "Select (+Rect)"));
    TFillInfo8 f;
    f.value = 255;
    s->mask.FillRectOp(f, 0, 0, 30, 30);
    s->shapeKind = CMangaSelect::kShapeOther;
    NotifySelectionRectChanged(doc.get(), s, 0, 0, 30, 30);

    EXPECT_EQ(UndoRedo(kUndoModeUndo, nullptr, doc.get(), &view, &history), kEventCanvasRedraw);
    EXPECT_EQ(DocumentState(*doc), resized);
    int32_t selected = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 140; ++x) selected += s->mask.GetPixel(x, y) == 255;
    // The old canvas was fully selected, 100 * 80 = 8000 pixels. Any other count would mean that
    // undo left part of the added square or cut into the earlier selection.
    EXPECT_EQ(selected, 8000);
}
