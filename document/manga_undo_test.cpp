#include "document/manga_undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "document/undo_step_weight.h"

using namespace tavu;

namespace {

// Moves the history one step back or forward as undo and redo do, without a document.
void StepBack(CMangaUndo* h) {
    ASSERT_TRUE(h->HasUndo());
    --h->redoOffset;
    --h->unsavedSteps;
}
void StepForward(CMangaUndo* h) {
    ASSERT_TRUE(h->HasRedo());
    ++h->redoOffset;
    ++h->unsavedSteps;
}

// A step without a snapshot.
void Small(CMangaUndo* h, int n) {
    ASSERT_TRUE(h->PushDpi(n, n + 1, "dpi " + std::to_string(n)));
}

// A step holding `tiles` unpacked 32-bit tiles (65536 bytes each).
struct PixelBlock {
    std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    PixelBlock() {
        doc->NewDocument(1024, 128, CMangaLayer::kKind32);
        doc->GetActiveLayer()->tiles32.Fill(0xff102030u);
    }
    void Step(CMangaUndo* h, int tiles) {
        ASSERT_TRUE(
            h->PushCopySelected(doc->GetActiveLayer(), 0, NRECT(0, 0, 128 * tiles, 128), "Copy Selected"));
    }
};

constexpr int64_t kTile = 65536;

}  // namespace

TEST(MangaUndo, RingKeepsTheNewest128Steps) {
    CMangaUndo h;
    EXPECT_FALSE(h.HasUndo());
    EXPECT_FALSE(h.HasRedo());
    EXPECT_EQ(h.PeekUndo(), nullptr);
    EXPECT_EQ(h.PeekRedo(), nullptr);

    for (int i = 0; i < 129; ++i) Small(&h, i);
    EXPECT_EQ(h.count, 128);
    EXPECT_EQ(h.head, 1);
    EXPECT_EQ(h.PeekUndo()->caption, "dpi 128");
    // The oldest kept step is the second one committed.
    for (int i = 0; i < 127; ++i) StepBack(&h);
    EXPECT_EQ(h.PeekUndo()->caption, "dpi 1");
    StepBack(&h);
    EXPECT_FALSE(h.HasUndo());
}

TEST(MangaUndo, ANewStepGivesUpTheUndoneOnes) {
    CMangaUndo h;
    for (int i = 0; i < 3; ++i) Small(&h, i);
    StepBack(&h);
    StepBack(&h);
    EXPECT_TRUE(h.HasUndo());
    EXPECT_TRUE(h.HasRedo());
    EXPECT_EQ(h.redoOffset, -2);
    EXPECT_EQ(h.PeekUndo()->caption, "dpi 0");

    TUndoData& r = h.BeginUndoRecord();
    // The record stands aside until it is committed: the undone steps are still there.
    EXPECT_EQ(h.redoOffset, -2);
    r.kind = kUndoDpi;
    r.caption = "new";
    h.CommitUndoRecord();
    EXPECT_EQ(h.head, 2);
    EXPECT_EQ(h.count, 2);
    EXPECT_FALSE(h.HasRedo());
    EXPECT_EQ(h.PeekUndo()->caption, "new");
}

TEST(MangaUndo, BudgetDropsTheOldestStepsButKeepsTheNewest) {
    PixelBlock p;
    CMangaUndo h;
    // 20 MiB steps against 64 MiB, scaled: one tile per step against 3.2 tiles.
    h.memoryBudget = kTile * 32 / 10;
    for (int i = 0; i < 3; ++i) p.Step(&h, 1);
    EXPECT_EQ(h.count, 3);
    p.Step(&h, 1);
    EXPECT_EQ(h.count, 3);
    EXPECT_EQ(h.TotalMemory(), 3 * kTile);

    // One step above the budget stays alone; the next commit drops it.
    p.Step(&h, 5);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.TotalMemory(), 5 * kTile);
    Small(&h, 1);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.TotalMemory(), 0);
}

TEST(MangaUndo, UndoneStepsGivenUpFreeTheirMemory) {
    PixelBlock p;
    CMangaUndo h;
    for (int i = 0; i < 3; ++i) p.Step(&h, 2);
    StepBack(&h);
    StepBack(&h);
    EXPECT_EQ(h.TotalMemory(), 6 * kTile);
    p.Step(&h, 1);
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(h.TotalMemory(), 3 * kTile);
    // Memory figures are 64-bit: a budget beyond 2 GiB is kept as it is.
    h.memoryBudget = int64_t(5) << 30;
    p.Step(&h, 1);
    EXPECT_EQ(h.count, 3);
}

TEST(MangaUndo, KnowsWhetherTheDocumentDiffersFromTheSavedState) {
    CMangaUndo h;
    EXPECT_FALSE(h.DiffersFromSaved());
    Small(&h, 1);
    Small(&h, 2);
    StepBack(&h);
    EXPECT_EQ(h.unsavedSteps, 1);
    EXPECT_TRUE(h.DiffersFromSaved());
    h.MarkSaved();
    EXPECT_EQ(h.unsavedSteps, 0);
    EXPECT_FALSE(h.DiffersFromSaved());
    StepBack(&h);
    EXPECT_EQ(h.unsavedSteps, -1);
    EXPECT_TRUE(h.DiffersFromSaved());
    StepForward(&h);
    EXPECT_FALSE(h.DiffersFromSaved());

    // Save, undo, a new edit: the net count is 0 again, but the document is not the saved one,
    // and no undo or redo can bring the saved state back.
    StepBack(&h);
    Small(&h, 3);
    EXPECT_EQ(h.unsavedSteps, 0);
    EXPECT_TRUE(h.DiffersFromSaved());
    StepBack(&h);
    EXPECT_TRUE(h.DiffersFromSaved());

    // Saved at the newest step the ring later drops: undoing everything reaches that state
    // again. Saved at an older one: it cannot be reached any more.
    for (int savedAfter : {2, 0}) {
        CMangaUndo g;
        for (int i = 0; i <= 130; ++i) {
            Small(&g, i);
            if (i == savedAfter) g.MarkSaved();
        }
        EXPECT_TRUE(g.DiffersFromSaved());
        while (g.HasUndo()) StepBack(&g);
        EXPECT_EQ(g.DiffersFromSaved(), savedAfter != 2);
    }
    CMangaUndo g;
    Small(&g, 0);

    // Clear: a freshly opened document is the saved one; mode and budget stay.
    g.packMode = kPackZlib;
    g.memoryBudget = 12345;
    g.ForgetSavedState();
    g.Clear();
    EXPECT_FALSE(g.DiffersFromSaved());
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.packMode, kPackZlib);
    EXPECT_EQ(g.memoryBudget, 12345);
    EXPECT_EQ(g.TotalMemory(), 0);
}

TEST(MangaUndo, AFailedMakerRecordsNothingAndNoStateCountsAsSaved) {
    CMangaUndo h;
    for (int i = 0; i < 128; ++i) Small(&h, i);
    h.MarkSaved();
    // No grid to pack: the snapshot cannot be made.
    EXPECT_FALSE(h.PushTiles32(nullptr, NRECT(0, 0, 10, 10), 0, "Brush (Pen)"));
    // The full ring keeps every step, the oldest too; the newest stays the next undo.
    EXPECT_EQ(h.count, 128);
    EXPECT_EQ(h.undoRing[size_t(CMangaUndo::Slot(h.head))].caption, "dpi 0");
    EXPECT_EQ(h.PeekUndo()->caption, "dpi 127");
    EXPECT_TRUE(h.DiffersFromSaved());
}

TEST(MangaUndo, MakersStoreWhatTheirKindNeeds) {
    auto doc = testing_util::MakeDocument(200, 100, CMangaLayer::kKind32);
    int32_t index = 0;
    doc->AddLayer8(&index)->group = 0;
    doc->AddVectorLayer(&index)->group = 0;
    CMangaLayer* vector = doc->GetLayerAt(2);
    for (int i = 0; i < 3; ++i) {
        CMangaVector* o = doc->InsertVectorObject(vector, i);
        o->prop.visible = i != 1;
    }
    vector->SelectObjects({0, 1, 2});

    CMangaUndo h;
    Small(&h, 0);
    StepBack(&h);
    // An empty pixel rectangle leaves the history alone, redo steps included.
    EXPECT_TRUE(h.PushTiles32(&doc->GetLayerAt(0)->tiles32, NRECT(), 0, "Brush (Pen)"));
    EXPECT_TRUE(h.HasRedo());

    ASSERT_TRUE(h.PushSelection(&doc->GetSelectAt(0)->mask, NRECT(), 0, 0, "Select (Clear)"));
    EXPECT_EQ(h.PeekUndo()->kind, kUndoSelection);
    EXPECT_EQ(h.PeekUndo()->packed8->stream.GetLength(), 4);  // no entries

    ASSERT_TRUE(h.PushVectorsOffset(vector, 2, 10.7, -3.2, "Move Vector"));
    EXPECT_EQ(h.PeekUndo()->indices, (std::vector<int32_t>{0, 2}));

    ASSERT_TRUE(h.PushLayerLinks(doc.get(), "Link"));
    EXPECT_EQ(h.PeekUndo()->indices, (std::vector<int32_t>{-1, 0, 0}));

    ASSERT_TRUE(h.PushSimple(kUndoCanvasRotate, 2, "Rotate (180deg)"));
    EXPECT_EQ(h.PeekUndo()->kind, kUndoCanvasRotate);
    EXPECT_EQ(h.PeekUndo()->param, 2);
    EXPECT_EQ(CMangaUndo::RecordMemory(*h.PeekUndo()), 0);

    ASSERT_TRUE(h.PushLayerMove(0, 3, "Layer (Insert)"));
    EXPECT_EQ(h.PeekUndo()->value0, 0);
    EXPECT_EQ(h.PeekUndo()->value1, 3);
    EXPECT_EQ(h.PeekUndo()->caption, "Layer (Insert)");
}

namespace {

// Undoing a change of a selection of everything fills the mask whole again: only the tiles the mask
// lacks by then are weighed, not every tile the step packed.
TEST(UndoWeight, ASelectionOfEverythingComesBackWithTheTilesItLacks) {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(1000, 1400, CMangaLayer::kKind32);
    CMangaSelect* select = doc->GetActiveSelect();
    ASSERT_NE(select, nullptr);
    select->mask.Fill(255);
    select->shapeKind = CMangaSelect::kShapeAll;
    CMangaUndo h;
    const NRECT whole(0, 0, 1000, 1400);
    ASSERT_TRUE(h.PushSelection(&select->mask, whole, doc->GetActiveSelectIndex(), select->shapeKind, "Select (Shrink)"));
    // Shrunk by a few pixels the mask still holds every tile: the undo makes none.
    for (int32_t x = 0; x < 1000; ++x) select->mask.SetPixel(x, 0, 0);
    select->shapeKind = CMangaSelect::kShapeOther;
    EXPECT_LT(UndoStepCourse(h, *doc, true).Peak(), 64 << 10);
}

}  // namespace
