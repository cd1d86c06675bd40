// Commands nobody weighed, stopped by the memory backstop (platform/memory_backstop.h) before the
// system's out-of-memory killer could end the program. In this process, under a room of the test's
// choosing that only the backstop and the weighing see: each command fails whole, with the memory
// message and every document and history as they were. Then in a child process placed in a real
// memory control group, the limit on its own group or on the group above it only: a page of A4 at
// 600 dpi grown with the program's commands until the program refuses, and heavy commands tried on
// it, each refused whole or done; the child must end normally, never be killed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "commands/canvas_dialogs.h"
#include "document/document_test_state.h"
#include "image/tile_test_util.h"
#include "panels/layers/form_layer.h"
#include "platform/clipboard.h"
#include "platform/dib_header.h"
#include "platform/forms_check_box.h"
#include "platform/forms_edit.h"
#include "platform/handler_guard.h"
#include "platform/test_group_peak.h"
#include "platform/test_memory_group.h"
#include "platform/test_process_room.h"

// The test files of a folder are compiled together: this one's names keep to a namespace of its own.
namespace tavu::memory_backstop_test {
namespace {

using namespace platform;

constexpr int64_t kMB = int64_t(1) << 20;

bool MemoryMessageShown() {
    for (const TShownMessageBox& box : ShownMessageBoxes())
        if (box.text.find("Not enough memory") != std::string::npos) return true;
    return false;
}

// The program's failure hook, which the tests wrap.
void (*&ProgramFailed())(THandlerFailure, const char*) {
    static void (*hook)(THandlerFailure, const char*) = nullptr;
    return hook;
}

// The room lifts before the failed command is taken back, as the backstop's reserve serves the
// taking back of a real one.
void LiftThenFail(THandlerFailure failure, const char* what) {
    test::CTestProcessRoom::Lift();
    if (ProgramFailed()) ProgramFailed()(failure, what);
}

class MemoryBackstop : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        hooks_ = GetHandlerHooks();
        ProgramFailed() = hooks_.failed;
        THandlerHooks hooks = hooks_;
        hooks.failed = &LiftThenFail;
        SetHandlerHooks(hooks);
        SetClipboardStoreForTesting(&clipboard_);
    }
    void TearDown() override {
        SetClipboardStoreForTesting(nullptr);
        SetHandlerHooks(hooks_);
        ShellFixture::TearDown();
    }

    // The active layer filled with the foreground colour where the page is selected (all of it, once
    // Select > All has been chosen).
    void Fill() {
        AdvanceClock(1000);  // a person's pace, clear of the key guard of the fill
        main_->ChooseMenuItem("EditFillItem");
        test::Pump();
    }

    MemoryClipboardStore clipboard_;

private:
    THandlerHooks hooks_;
};

// A 32-bit picture as the clipboard carries it, every pixel the same.
std::vector<uint8_t> Dib32(int32_t w, int32_t h) {
    DibInfoHeader header;
    header.width = w;
    header.height = h;
    header.bitCount = 32;
    header.sizeImage = uint32_t(DibRowStride(w, 32) * h);
    std::vector<uint8_t> block(kDibInfoHeaderSize + header.sizeImage, 0x60);
    WriteDibInfoHeader(header, block.data());
    return block;
}

// The commands a page is worked with that weigh nothing before they start.
struct TCommand {
    const char* what;
    std::function<void(TMainForm*)> run;
    // It takes new memory whatever the program holds already: a room of nothing stops it. The
    // others may do with what the program freed before (the tiles of a turned canvas, the steps
    // moved between undo and redo).
    bool takesMemory = false;
};

std::vector<TCommand> HeavyCommands() {
    return {
        {"Filter > Color > Monochrome", [](TMainForm* main) { main->ChooseMenuItem("FilterColorMonoYItem"); }},
        {"Filter > Draw > Clouds", [](TMainForm* main) { main->ChooseMenuItem("FilterDrawCloudItem"); }, true},
        {"merge down", [](TMainForm*) { test::ChooseMenuItem(FormLayer->Item("EditCombineItem")); }, true},
        {"Edit > Rotate > Right", [](TMainForm* main) { main->ChooseMenuItem("EditRotateRightItem"); }},
        {"Edit > Copy of the whole layer", [](TMainForm* main) { main->ChooseMenuItem("EditCopyItem"); }, true},
        {"Edit > Undo", [](TMainForm* main) { main->ChooseMenuItem("EditUndoItem"); }},
        {"Edit > Redo", [](TMainForm* main) { main->ChooseMenuItem("EditRedoItem"); }},
    };
}

// Each command under a room that doubles from nothing until the command has what it needs, so that
// it is stopped at every point on its way: the weighed ones (a canvas made larger, a paste) by
// their weighing or, past it, by the backstop.
TEST_F(MemoryBackstop, CommandsItStopsLeaveEveryDocumentAsItWas) {
    NewWindow(800, 600);
    TMDIChild* child = NewWindow(800, 800);
    ASSERT_TRUE(child);
    main_->ChooseMenuItem("SelectAllItem");
    // Two layers of varied pixels, whose undo records take megabytes.
    testing_util::FillSparseRandom(&child->document->GetActiveLayer()->tiles32, 5);
    const int32_t layers = child->document->GetLayerCount();
    test::Click(FormLayer->SpeedButtonAdd32, 4, 4);
    ASSERT_EQ(child->document->GetLayerCount(), layers + 1);
    testing_util::FillSparseRandom(&child->document->GetActiveLayer()->tiles32, 6);
    clipboard_.formats[kClipboardDib] = Dib32(700, 700);
    std::vector<TCommand> commands = {
        {"Edit > Image Size, larger",
         [](TMainForm* main) {
             TFormResize2& form = Resize2Form();
             form.CheckBoxAspect->SetChecked(false);
             test::RunSoon([&form] {
                 form.EditWidth->SetText("1100");
                 test::KeyUp(form.EditWidth, '0');
                 form.BitBtnOk->Click();
             });
             main->ChooseMenuItem("EditResizeItem");
         },
         true},
        {"Edit > Paste", [](TMainForm* main) { main->ChooseMenuItem("EditPasteItem"); }, true},
    };
    // The heavy commands after them, so that Undo has a step to take back that needs memory.
    for (const TCommand& command : HeavyCommands()) commands.push_back(command);
    const auto windows = [] {
        std::string s;
        for (int i = 0; i < main_->MDIChildCount(); ++i)
            if (auto* c = dynamic_cast<TMDIChild*>(main_->MDIChildren(i)))
                s += testing_util::DocumentState(*c->document) + testing_util::HistoryState(c->undo);
        return s;
    };
    for (const TCommand& command : commands) {
        int refusals = 0;
        for (int64_t room = 0;; room = room > 0 ? room * 4 : kMB) {
            if (room > 1024 * kMB) {
                ADD_FAILURE() << command.what << " never had room enough";
                break;
            }
            test::Pump();
            const std::string before = windows();
            const int puts = clipboard_.puts;
            ClearShownMessageBoxes();
            for (int i = 0; i < 8; ++i) PushScriptedMessageBoxAnswer(1);
            {
                test::CTestProcessRoom limited(room);
                command.run(main_);
            }
            test::Pump();
            ClearScriptedMessageBoxAnswers();
            const std::string after = windows();
            if (!MemoryMessageShown()) {
                EXPECT_TRUE(after != before || clipboard_.puts > puts) << command.what << " did nothing with " << room << " bytes";
                break;
            }
            ++refusals;
            EXPECT_EQ(after, before) << command.what << " with " << room << " bytes";
        }
        if (command.takesMemory) {
            EXPECT_GT(refusals, 0) << command.what << " was never stopped";
        }
    }
}

// --- In a real memory control group

// The limit of the group: the page's layers take 139 MB each, and the sanitizer's shadow an eighth
// more of what is written.
constexpr int64_t kGroupLimit = 1280 * kMB;
constexpr int kPageWidth = 4961, kPageHeight = 7016;

// What a refused command must leave as it was, cheaply enough on a page of this size: the canvas,
// the layers with their kinds and tiles, a sample of the active layer's pixels, and the history.
std::string Outline(const TMDIChild& child) {
    const CMangaEngine& doc = *child.document;
    std::string s = std::to_string(doc.width) + "x" + std::to_string(doc.height) + ", active " +
                    std::to_string(doc.GetActiveLayerIndex()) + ", steps " + std::to_string(child.undo.count) + "/" +
                    std::to_string(child.undo.redoOffset);
    for (int i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        s += "; " + std::to_string(int(layer->kind)) + ":" + std::to_string(layer->tiles32.CountTiles());
    }
    const CImageTile32& grid = doc.GetActiveLayer()->tiles32;
    uint64_t h = 1469598103934665603ull;
    for (int32_t t = 0; t < grid.tileSlots; t += 7)
        if (const CImage32* tile = grid.tiles[t])
            for (int i = 0; i < 128 * 128; i += 509) h = (h ^ tile->pixels[i]) * 1099511628211ull;
    return s + ", sample " + std::to_string(h);
}

class MemoryGroup : public MemoryBackstop {
protected:
    // The group's name for this test process, found again by its child.
    static std::string GroupName(bool onParent) {
        const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
        return "sorvel_never_killed_" + std::to_string(child ? getppid() : getpid()) + (onParent ? "_outer" : "_own");
    }

    // The page grown and worked in a child process inside the group; the child must end normally.
    void GrowAndWorkInAGroup(bool onParent) {
        std::optional<test::CMemoryGroups> groups;
        if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
            groups.emplace(GroupName(onParent), onParent ? kGroupLimit : 0, onParent ? 0 : kGroupLimit);
            if (!groups->Made()) GTEST_SKIP() << groups->Why();
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The sanitizer's quarantine of freed blocks counts against the group too: a small one, so
        // that what the program gives back is given back.
        const test::CChildSanitizerOptions options(test::kSmallQuarantine);
        EXPECT_EXIT(InTheGroup(onParent), testing::ExitedWithCode(0), "");
    }

private:
    // Runs the command: refused with the message and the page as it was, or done without one.
    // Answers the problems; *refused whether it was refused.
    std::string RefusedWholeOrDone(const TMDIChild& child, const std::string& what, const std::function<void()>& run,
                                   bool* refused = nullptr) {
        test::Pump();
        const std::string before = Outline(child);
        ClearShownMessageBoxes();
        for (int i = 0; i < 8; ++i) PushScriptedMessageBoxAnswer(1);
        run();
        test::Pump();
        ClearScriptedMessageBoxAnswers();
        const bool told = MemoryMessageShown();
        if (refused) *refused = told;
        std::printf("%s: %s\n", what.c_str(), told ? "refused" : "done");
        if (told && Outline(child) != before)
            return what + " was refused but changed the page\n  before " + before + "\n  after  " + Outline(child) + "\n";
        return std::string();
    }

    void InTheGroup(bool onParent) {
        std::string problems;
        if (!test::CMemoryGroups::Enter(test::CMemoryGroups::FolderFor(GroupName(onParent)))) {
            problems = "the child could not enter its group\n";
        } else {
            problems = GrowAndWork(onParent);
        }
        if (testing::Test::HasFailure()) problems += "an expectation failed in the child\n";
        std::fprintf(stderr, "%s", problems.c_str());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(problems.empty() ? 0 : 1);
    }

    std::string GrowAndWork(bool onParent) {
        TMDIChild* child = NewWindow(kPageWidth, kPageHeight);
        if (!child) return "no page\n";
        main_->ChooseMenuItem("SelectAllItem");
        clipboard_.formats[kClipboardDib] = Dib32(2480, 3508);
        std::string problems;
        // Grown until the program refuses every way of growing it in turn; a new layer is filled.
        const std::vector<TCommand> growth = {
            {"a new layer", [](TMainForm*) { test::Click(FormLayer->SpeedButtonAdd32, 4, 4); }},
            {"a copy of the layer", [](TMainForm*) { test::ChooseMenuItem(FormLayer->Item("LayerCopyItem")); }},
            {"Edit > Paste", [](TMainForm* main) { main->ChooseMenuItem("EditPasteItem"); }},
        };
        for (int step = 0, refusedInARow = 0; refusedInARow < int(growth.size()); ++step) {
            if (step > 90) return problems + "the page never stopped growing: " + Outline(*child) + "\n";
            const TCommand& command = growth[size_t(step) % growth.size()];
            const int layers = child->document->GetLayerCount();
            bool refused = false;
            problems += RefusedWholeOrDone(*child, command.what, [&] { command.run(main_); }, &refused);
            bool grew = child->document->GetLayerCount() > layers;
            if (!refused && !grew) problems += command.what + std::string(" neither grew the page nor was refused\n");
            // A new layer takes little until it is painted: one whose fill is refused is taken
            // back, and the growth counted as refused.
            if (grew && step % growth.size() == 0) {
                bool fillRefused = false;
                problems += RefusedWholeOrDone(*child, "Edit > Fill", [this] { Fill(); }, &fillRefused);
                if (fillRefused) {
                    main_->ChooseMenuItem("EditUndoItem");
                    test::Pump();
                    grew = child->document->GetLayerCount() > layers;
                    if (grew) problems += "undoing an empty new layer did not take it away\n";
                }
            }
            refusedInARow = grew ? 0 : refusedInARow + 1;
        }
        if (child->document->GetLayerCount() < 4)
            problems += "the group held only " + std::to_string(child->document->GetLayerCount()) + " layers\n";
        // Each child tries half of the heavy commands (Clouds, which asks first, neither), so that
        // the two stay near half a minute each: on a page of this size the sanitizer's build takes
        // seconds over each, and merging down half a minute.
        const std::vector<std::string> tried =
            onParent ? std::vector<std::string>{"Edit > Rotate > Right", "Edit > Undo", "Edit > Redo"}
                     : std::vector<std::string>{"Filter > Color > Monochrome", "merge down", "Edit > Copy of the whole layer"};
        for (const TCommand& command : HeavyCommands())
            if (std::find(tried.begin(), tried.end(), command.what) != tried.end())
                problems += RefusedWholeOrDone(*child, command.what, [&] { command.run(main_); });
        return problems;
    }
};

TEST_F(MemoryGroup, AProgramLimitedInItsOwnGroupIsRefusedNeverKilled) { GrowAndWorkInAGroup(false); }

TEST_F(MemoryGroup, AProgramLimitedByTheGroupAboveIsRefusedNeverKilled) { GrowAndWorkInAGroup(true); }

}  // namespace
}  // namespace tavu::memory_backstop_test
