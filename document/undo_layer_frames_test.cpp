/*
 * Checks that undoing and redoing layer moves brings a document back to the state it had at each
 * step, with the grid frames compared directly where the frame itself is the point. The tests
 * drive a small page that makes a change, records it in the history and keeps a text of the
 * document's state after it. They then walk the history back to the start and forward again,
 * comparing each stop with the kept text. The cases cover a grid resampled off its 128-pixel
 * steps, content erased between two moves, several layers moved together, and records that hold no
 * frame.
 */
#include "document/undo_layer_frames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/document_test_state.h"
#include "document/document_test_util.h"
#include "document/recording_view_test_util.h"
#include "document/undo_redo.h"

namespace tavu {
namespace {

using testing_util::DocumentState;
using testing_util::MakeDocument;

// states[i] is the document after i recorded steps, so each push into the history needs exactly
// one Recorded() after its change. A missing or extra entry would make the walk compare the wrong
// pairs.
struct FramePage {
    std::unique_ptr<CMangaEngine> doc;
    testing_util::RecordingView view;
    CMangaUndo history;
    // The document after each recorded step, the first entry before any.
    std::vector<std::string> states;

    FramePage(int32_t w, int32_t h, uint8_t kind) : doc(MakeDocument(w, h, kind)) {
        states.push_back(DocumentState(*doc));
    }
    CMangaLayer* L(int32_t i) { return doc->GetLayerAt(i); }
    void Recorded() { states.push_back(DocumentState(*doc)); }
    void Paint(int32_t layer, const NRECT& canvasRect, uint32_t colour) {
        CMangaLayer* l = L(layer);
        // Records keep layer coordinates, so the layer's offset is taken off first: with ofsx at
        // -384, canvas x -300 becomes layer x 84.
        const NRECT r(canvasRect.x - l->prop.ofsx, canvasRect.y - l->prop.ofsy, canvasRect.width,
                      canvasRect.height);
        // The push packs the pixels as they are now, so it has to come before the fill that
        // overwrites them.
        ASSERT_TRUE(history.PushTiles32(&l->tiles32, r, layer, "Brush (Pen)"));
        TFillInfo32 fill;
        fill.color = colour;
        l->tiles32.FillRectOp(fill, r.x, r.y, r.width, r.height);
        NotifyLayerRectChanged(doc.get(), l, r.x, r.y, r.width, r.height);
        Recorded();
    }
    void Move(int32_t layer, int32_t dx, int32_t dy) {
        // The record reads the layer's grid frame during the push. Pushed after Offset, it would
        // keep the frame the move produced instead of the one to return to.
        ASSERT_TRUE(history.PushLayerOffset(L(layer), layer, dx, dy, "Move Layer"));
        L(layer)->Offset(dx, dy);
        NotifyLayerChanged(doc.get(), L(layer));
        Recorded();
    }
    // Undo to the start and redo to the end, each step giving back the state it had.
    void UndoAndRedoEverything() {
        // Starts from the last state, so the history must stand at its newest step when this is
        // called. The undo loop leaves it at the oldest, where the redo loop begins.
        for (size_t i = states.size() - 1; i > 0; --i) {
            SCOPED_TRACE("undo to state " + std::to_string(i - 1));
            ASSERT_NE(UndoRedo(kUndoModeUndo, nullptr, doc.get(), &view, &history), 0);
            ASSERT_EQ(DocumentState(*doc), states[i - 1]);
        }
        for (size_t i = 1; i < states.size(); ++i) {
            SCOPED_TRACE("redo to state " + std::to_string(i));
            ASSERT_NE(UndoRedo(kUndoModeRedo, nullptr, doc.get(), &view, &history), 0);
            ASSERT_EQ(DocumentState(*doc), states[i]);
        }
    }
};

TEST(UndoLayerFrames, MoveAfterAResampledCanvasUndoesIntoTheFrameItHad) {
    FramePage p(300, 200, CMangaLayer::kKind32);
    TFillInfo32 fill;
    fill.color = 0xff204080u;
    p.L(0)->tiles32.FillRectOp(fill, 20, 30, 60, 40);
    // The fill above went straight into the grid without a record, so the starting state taken by
    // the constructor is replaced; undo can only come back to this one.
    p.states[0] = DocumentState(*p.doc);
    p.Move(0, 0, -100);
    ASSERT_TRUE(p.history.PushDocument(p.doc.get(), "Resize"));
    p.doc->ResampleCanvas(219, 113, nullptr);
    p.Recorded();
    // The upward move had put the grid 128 rows above the canvas, 328 rows high. Scaled by 113/200
    // that gives -72.3 and 185.3, hence -72 and 185: a frame off the 128-pixel steps, which a
    // reverse move alone would not find again.
    ASSERT_EQ(p.L(0)->GetGridFrame(), NRECT(0, -72, 219, 185));
    p.Paint(0, NRECT(40, 10, 50, 30), 0xffcc0000u);
    const NRECT painted = p.L(0)->GetGridFrame();
    p.Move(0, 37, 21);

    ASSERT_NE(UndoRedo(kUndoModeUndo, nullptr, p.doc.get(), &p.view, &p.history), 0);
    EXPECT_EQ(p.L(0)->GetGridFrame(), painted);
    ASSERT_NE(UndoRedo(kUndoModeUndo, nullptr, p.doc.get(), &p.view, &p.history), 0);
    // The steps are move, resize, paint, move, so two undos from state 4 lead to state 2, just
    // after the resize.
    EXPECT_EQ(DocumentState(*p.doc), p.states[2]);
    EXPECT_EQ(p.L(0)->GetGridFrame(), NRECT(0, -72, 219, 185));
    ASSERT_NE(UndoRedo(kUndoModeRedo, nullptr, p.doc.get(), &p.view, &p.history), 0);
    ASSERT_NE(UndoRedo(kUndoModeRedo, nullptr, p.doc.get(), &p.view, &p.history), 0);
    EXPECT_EQ(DocumentState(*p.doc), p.states[4]);
    p.UndoAndRedoEverything();
}

TEST(UndoLayerFrames, PaintingThatShrankTheContentStillUndoesInPlace) {
    // A layer moved left past the canvas gets a wider grid; erasing its left part and moving it
    // again would re-frame it 128 pixels further right when moved back.
    FramePage p(200, 150, CMangaLayer::kKind32);
    p.Paint(0, NRECT(0, 0, 200, 150), 0xff00ff00u);
    p.Move(0, -300, 0);
    // -384 is three steps of 128, the first that reaches past -300.
    ASSERT_EQ(p.L(0)->prop.ofsx, -384);
    // The content now spans canvas x -300 to -100; this clears it up to -150 and leaves a strip 50
    // pixels wide.
    p.Paint(0, NRECT(-300, 0, 150, 150), 0);
    p.Move(0, 5, 5);
    p.UndoAndRedoEverything();
}

TEST(UndoLayerFrames, MoveLayersPutsEveryRasterGridBackAndMovesObjectsBack) {
    FramePage p(300, 200, CMangaLayer::kKind32);
    int32_t index = 0;
    CMangaLayer* eight = p.doc->AddLayer8(&index);
    eight->tiles8.SetPixel(50, 60, 200);
    CMangaLayer* vectors = p.doc->AddVectorLayer(&index);
    CMangaVector* box = p.doc->InsertVectorObject(vectors, 0);
    box->prop.kind = TMangaVectorProp::kRect;
    box->rect = NRECT(10, 20, 30, 40);
    p.L(0)->tiles32.SetPixel(100, 100, 0xff000000u);
    p.states[0] = DocumentState(*p.doc);
    ASSERT_TRUE(p.history.PushDocument(p.doc.get(), "Resize"));
    p.doc->ResampleCanvas(251, 167, nullptr);
    p.Recorded();

    const std::vector<int32_t> moved = {0, 1, 2};
    const NRECT frame0 = p.L(0)->GetGridFrame(), frame1 = p.L(1)->GetGridFrame();
    ASSERT_TRUE(p.history.PushLayersOffset(p.doc.get(), moved, -41, 13, "Move Layers"));
    // The list holds more than the indices: three of them, then four numbers for each layer's
    // frame. The count therefore cannot be read from the size of `indices`.
    EXPECT_EQ(MovedLayerCount(*p.history.PeekUndo()), 3);
    EXPECT_EQ(MovedLayerFrame(*p.history.PeekUndo(), 1), frame1);
    EXPECT_EQ(MovedLayerFrame(*p.history.PeekUndo(), 2), NRECT());
    // Pushing only describes the move; the test has to carry it out itself, by the same distance.
    for (int32_t i : moved) {
        if (p.L(i)->IsRaster())
            p.L(i)->Offset(-41, 13);
        else
            p.L(i)->objects.Get(0)->Offset(-41, 13);
        NotifyLayerChangedEx(p.doc.get(), p.L(i), i == p.doc->GetActiveLayerIndex());
    }
    p.Recorded();
    ASSERT_NE(UndoRedo(kUndoModeUndo, nullptr, p.doc.get(), &p.view, &p.history), 0);
    EXPECT_EQ(p.L(0)->GetGridFrame(), frame0);
    EXPECT_EQ(p.L(1)->GetGridFrame(), frame1);
    // Brings the history back to its newest step, where the full walk has to start.
    ASSERT_NE(UndoRedo(kUndoModeRedo, nullptr, p.doc.get(), &p.view, &p.history), 0);
    p.UndoAndRedoEverything();
}

TEST(UndoLayerFrames, AMoveRecordWithoutFramesIsTakenBackByTheReverseMove) {
    FramePage p(300, 200, CMangaLayer::kKind32);
    p.L(0)->tiles32.SetPixel(10, 10, 0xff000000u);
    p.states[0] = DocumentState(*p.doc);
    // Without the layer the maker has no frame to keep; with a list alone neither.
    ASSERT_TRUE(p.history.PushLayerOffset(nullptr, 0, 30, 20, "Move Layer"));
    p.L(0)->Offset(30, 20);
    p.Recorded();
    ASSERT_TRUE(p.history.PushLayersOffset(nullptr, {0}, -50, 0, "Move Layers"));
    // Cuts the newest record in place down to its one layer index, leaving a list with no frames
    // behind it.
    p.history.PeekUndo()->indices.resize(1);
    p.L(0)->Offset(-50, 0);
    p.Recorded();
    EXPECT_EQ(MovedLayerCount(*p.history.PeekUndo()), 1);
    EXPECT_EQ(MovedLayerFrame(*p.history.PeekUndo(), 0), NRECT());
    p.UndoAndRedoEverything();
}

}  // namespace
}  // namespace tavu
