// Commands that fail part way: the steps they committed are undone and forgotten, what those steps
// pushed out of the history comes back, and a snapshot that cannot be made records nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "document/document_test_state.h"
#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/recording_view_test_util.h"
#include "document/undo_redo.h"
#include "image/tile_test_util.h"
#include "platform/services_message_box.h"
#include "platform/test_memory_limit.h"
#include "support/memory_budget.h"

using namespace tavu;
using tavu::testing_util::DocumentState;
using tavu::testing_util::FillSparseRandom;
using tavu::testing_util::HistoryState;
using tavu::testing_util::RecordingView;

namespace {

void PaintRect32(CMangaLayer* layer, const NRECT& r, uint32_t colour) {
    TFillInfo32 fill;
    fill.color = colour;
    layer->tiles32.FillRectOp(fill, r.x, r.y, r.width, r.height);
}

// A page of two raster layers with a history of three painted steps, the last one undone, saved
// after the first.
struct ScopePage {
    std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    RecordingView view;
    CMangaUndo history;

    explicit ScopePage(int32_t width = 400, int32_t height = 300) {
        doc->NewDocument(width, height, CMangaLayer::kKind32);
        FillSparseRandom(&doc->GetLayerAt(0)->tiles32, 7);
        int32_t index = 0;
        FillSparseRandom(&doc->AddLayer8(&index)->tiles8, 8);
        doc->SetActiveLayer(0);
        Stroke(NRECT(10, 10, 50, 50), 0xff112233u, "Brush (1)");
        history.MarkSaved();
        Stroke(NRECT(100, 40, 60, 30), 0xff445566u, "Brush (2)");
        Stroke(NRECT(200, 100, 80, 80), 0xff778899u, "Brush (3)");
        EXPECT_NE(UndoRedo(kUndoModeUndo, nullptr, doc.get(), &view, &history), 0);
    }
    void Stroke(const NRECT& r, uint32_t colour, const std::string& caption) {
        ASSERT_TRUE(history.PushTiles32(&doc->GetLayerAt(0)->tiles32, r, 0, caption));
        PaintRect32(doc->GetLayerAt(0), r, colour);
    }
    std::string State() const {
        return DocumentState(*doc) + "modified=" + std::to_string(doc->modified) + '\n' + HistoryState(history);
    }
};

// A command scope for the life of a test block, as the program opens one around each handler.
struct ScopedCommand {
    ScopedCommand() { CMangaUndo::EnterCommand(); }
    ~ScopedCommand() { CMangaUndo::LeaveCommand(); }
};

TEST(UndoCommandScope, AFailedCommandIsUndoneAndTheHistoryIsAsBefore) {
    ScopePage p;
    const std::string before = p.State();
    ASSERT_TRUE(p.history.HasRedo());
    {
        ScopedCommand scope;
        // Paints, adds a layer, then fails: the undone step "Brush (3)" was given up on the way.
        p.Stroke(NRECT(0, 0, 300, 200), 0xffabcdefu, "Fill (Rect)");
        int32_t index = 0;
        ASSERT_NE(p.doc->AddLayer32(&index), nullptr);
        ASSERT_TRUE(p.history.PushLayerInsert(p.doc->GetActiveLayerIndex(), "Layer Add (32bpp)"));
        EXPECT_FALSE(p.history.HasRedo());
        EXPECT_TRUE(p.history.ChangedInCommand());
        EXPECT_NE(p.history.RollBackCommand(nullptr, p.doc.get(), &p.view), 0);
        EXPECT_FALSE(p.history.ChangedInCommand());
    }
    EXPECT_EQ(p.State(), before);
    // The step that was undone before the command can still be redone, and undone again.
    EXPECT_NE(UndoRedo(kUndoModeRedo, nullptr, p.doc.get(), &p.view, &p.history), 0);
    EXPECT_EQ(p.history.PeekUndo()->caption, "Brush (3)");
    EXPECT_NE(UndoRedo(kUndoModeUndo, nullptr, p.doc.get(), &p.view, &p.history), 0);
    EXPECT_EQ(p.State(), before);
}

TEST(UndoCommandScope, ACommandThatSucceedsKeepsItsStepsAndTheBudgetWaitsForItsEnd) {
    ScopePage p;
    p.history.memoryBudget = 1;  // every commit would drop all older steps at once
    {
        ScopedCommand scope;
        p.Stroke(NRECT(0, 0, 64, 64), 0xff000001u, "A");
        p.Stroke(NRECT(64, 0, 64, 64), 0xff000002u, "B");
        // Inside the command nothing was dropped yet: it could still be taken back whole.
        EXPECT_EQ(p.history.count, 4);
    }
    // Once it is over the budget holds again: only the newest step stays.
    EXPECT_EQ(p.history.count, 1);
    EXPECT_EQ(p.history.PeekUndo()->caption, "B");
    EXPECT_FALSE(p.history.ChangedInCommand());
}

TEST(UndoCommandScope, StepsPushedOutOfAFullRingComeBack) {
    ScopePage p;
    for (int32_t i = 0; p.history.count < CMangaUndo::kSlots; ++i)
        ASSERT_TRUE(p.history.PushDpi(600, 600, "dpi " + std::to_string(i)));
    const std::string before = p.State();
    const std::string oldest = p.history.undoRing[size_t(CMangaUndo::Slot(p.history.head))].caption;
    {
        ScopedCommand scope;
        for (int i = 0; i < 3; ++i) p.Stroke(NRECT(20 * i, 0, 20, 20), 0xff0000ffu, "Brush");
        EXPECT_EQ(p.history.count, CMangaUndo::kSlots);
        p.history.RollBackCommand(nullptr, p.doc.get(), &p.view);
    }
    EXPECT_EQ(p.State(), before);
    EXPECT_EQ(p.history.undoRing[size_t(CMangaUndo::Slot(p.history.head))].caption, oldest);
}

TEST(UndoCommandScope, ACommandLargerThanTheRingIsNotTakenBack) {
    ScopePage p;
    {
        ScopedCommand scope;
        for (int32_t i = 0; i <= CMangaUndo::kSlots; ++i) ASSERT_TRUE(p.history.PushDpi(600, 601, "dpi"));
        // Its own first step left the ring: the rest stays, with no state counted as saved.
        EXPECT_EQ(p.history.RollBackCommand(nullptr, p.doc.get(), &p.view), 0);
    }
    EXPECT_EQ(p.history.count, CMangaUndo::kSlots);
    EXPECT_TRUE(p.history.DiffersFromSaved());
}

TEST(UndoCommandScope, NestedCommandsTakeBackOnlyTheirOwnPartOrTheWhole) {
    ScopePage outerFails, innerFails;
    for (ScopePage* p : {&outerFails, &innerFails}) {
        const std::string before = p->State();
        std::string afterOuterStep;
        {
            ScopedCommand outer;
            p->Stroke(NRECT(0, 0, 40, 40), 0xff0000aau, "Outer");
            afterOuterStep = p->State();
            {
                // A dialog's button inside the menu command: its own scope.
                ScopedCommand inner;
                p->Stroke(NRECT(50, 50, 40, 40), 0xff00aa00u, "Inner");
                if (p == &innerFails) {
                    p->history.RollBackCommand(nullptr, p->doc.get(), &p->view);
                    EXPECT_EQ(p->State(), afterOuterStep);
                }
            }
            if (p == &outerFails) p->history.RollBackCommand(nullptr, p->doc.get(), &p->view);
        }
        if (p == &outerFails) EXPECT_EQ(p->State(), before);
        else EXPECT_EQ(p->State(), afterOuterStep);
    }
}

TEST(UndoCommandScope, AnUndoInsideACommandSettlesWhatCameBefore) {
    ScopePage p;
    std::string afterUndo;
    {
        ScopedCommand scope;
        p.Stroke(NRECT(0, 0, 40, 40), 0xff0000aau, "Kept");
        ASSERT_NE(UndoRedo(kUndoModeUndo, nullptr, p.doc.get(), &p.view, &p.history), 0);
        afterUndo = p.State();
        EXPECT_FALSE(p.history.ChangedInCommand());
        EXPECT_EQ(p.history.RollBackCommand(nullptr, p.doc.get(), &p.view), 0);
    }
    EXPECT_EQ(p.State(), afterUndo);
    EXPECT_TRUE(p.history.HasRedo());
}

// Far less than any snapshot of the large page takes; the page has more tiles than the grids keep
// for reuse, so that its copies cannot do without new memory.
constexpr int64_t kTooLittleMemory = 64 << 10;
constexpr int32_t kLargePageWidth = 2048;
constexpr int32_t kLargePageHeight = 1536;

TEST(UndoRecordMakers, ASnapshotThatCannotBeMadeRecordsNothingAndThrows) {
    ScopePage p(kLargePageWidth, kLargePageHeight);
    CMangaLayer* layer = p.doc->GetLayerAt(0);
    const std::string before = p.State();
    const NRECT whole(0, 0, kLargePageWidth, kLargePageHeight);
    const struct {
        const char* name;
        std::function<void()> push;
    } makers[] = {
        // (Packed snapshots grow their streams outside operator new, where the test's limit does not
        // reach; these take their memory through it.)
        {"copy selected", [&] { p.history.PushCopySelected(layer, 0, whole, "Copy Selected"); }},
        {"move selected",
         [&] { p.history.PushMoveSelected(layer, 0, p.doc->GetSelectAt(0), whole, "Move Selected"); }},
        {"document", [&] { p.history.PushDocument(p.doc.get(), "Resize"); }},
    };
    for (const auto& maker : makers) {
        bool thrown = false;
        platform::test::LimitAllocations(kTooLittleMemory);
        try {
            maker.push();
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        platform::test::LimitAllocations(0);
        EXPECT_TRUE(thrown) << maker.name;
        EXPECT_EQ(p.State(), before) << maker.name;
    }
    // With memory, the same makers record.
    ASSERT_TRUE(p.history.PushLayer(layer, 0, "Layer"));
    EXPECT_EQ(p.history.PeekUndo()->caption, "Layer");
    // A missing layer is no memory failure: nothing is recorded, and no state counts as saved.
    EXPECT_FALSE(p.history.PushLayer(nullptr, 0, "Layer"));
    EXPECT_EQ(p.history.PeekUndo()->caption, "Layer");
}

TEST(UndoRecordMakers, AnUndoThatCannotBuildItsRedoRecordChangesNothingAndSaysSo) {
    ScopePage p(kLargePageWidth, kLargePageHeight);
    // The step's redo record would hold a copy of the whole layer.
    ASSERT_TRUE(p.history.PushCopySelected(p.doc->GetLayerAt(0), 0, NRECT(0, 0, kLargePageWidth, kLargePageHeight),
                                           "Big"));
    FillSparseRandom(&p.doc->GetLayerAt(0)->tiles32, 99);
    const std::string before = p.State();
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    platform::test::LimitAllocations(kTooLittleMemory);
    const int32_t flags = UndoRedo(kUndoModeUndo, nullptr, p.doc.get(), &p.view, &p.history);
    platform::test::LimitAllocations(0);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(p.State(), before);
    ASSERT_FALSE(platform::ShownMessageBoxes().empty());
    // The undo is weighed with the redo record it would build, and refused before it builds it.
    EXPECT_TRUE(IsNotEnoughMemoryText(platform::ShownMessageBoxes().back().text))
        << platform::ShownMessageBoxes().back().text;
}

}  // namespace
