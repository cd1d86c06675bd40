// Commands that run out of memory, as a user meets them: each runs in a child process of its own
// (this test program started again for the one test) whose address space is limited, as is what
// operator new may hand out (under AddressSanitizer the address space of small blocks cannot be
// limited). The command is tried under a few limits, so that it fails at different points; each
// time the program's "Not enough memory" message appears, the process goes on, and every open
// document, its layers and its undo history are as they were before the command. With memory the
// same command then does its work.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "app/progress_window.h"
#include "app/shell_fixture.h"
#include "document/document_test_state.h"
#include "document/picture_weight.h"
#include "document/save_state.h"
#include "filter_dialogs/form_filter_gauss.h"
#include "formats/native/svk_container.h"
#include "image/language_test_util.h"
#include "image/tile_test_util.h"
#include "platform/clipboard.h"
#include "platform/dib_header.h"
#include "platform/forms_menus.h"
#include "platform/handler_guard.h"
#include "platform/paint_scope.h"
#include "platform/services_file_dialog.h"
#include "platform/test_memory_limit.h"
#include "support/memory_budget.h"
#include "support/message_catalogue.h"

namespace tavu {
namespace {

using namespace platform;

// The room the child's address space has beyond what it maps once the windows are up: enough for
// the program's work, far less than the commands ask for.
constexpr int64_t kAddressRoom = int64_t(1536) << 20;
constexpr int64_t kMB = 1 << 20;

// Every open window's document and history, in window order.
std::string WindowsState(TMainForm* main) {
    std::string s = "windows=" + std::to_string(main->MDIChildCount()) + '\n';
    for (int i = 0; i < main->MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(main->MDIChildren(i));
        if (!child || !child->document) continue;
        s += child->document->GetName() + " modified=" + std::to_string(child->document->modified) + '\n' +
             testing_util::DocumentState(*child->document) + testing_util::HistoryState(child->undo);
    }
    return s;
}

bool MessageShownWith(const std::string& text) {
    for (const TShownMessageBox& box : ShownMessageBoxes())
        if (box.text.find(text) != std::string::npos) return true;
    return false;
}

std::string ShownTexts() {
    std::string all;
    for (const TShownMessageBox& box : ShownMessageBoxes()) all += "[" + box.text + "] ";
    return all;
}

using THandlerFailedHook = void (*)(THandlerFailure, const char*);

THandlerFailedHook& ProgramFailed() {
    static THandlerFailedHook hook = nullptr;
    return hook;
}

void LiftThenFail(THandlerFailure failure, const char* what) {
    test::LimitAllocations(0);
    if (ProgramFailed()) ProgramFailed()(failure, what);
}

// Ends the child: 0 when nothing went wrong, else 1 with the problems on the error stream.
void ExitWith(const std::string& problems) {
    if (!problems.empty()) std::fprintf(stderr, "%s\n", problems.c_str());
    std::fflush(stderr);
    std::_Exit(problems.empty() ? 0 : 1);
}

class OutOfMemory : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // By the time a failed command is taken back and reported, it has given up what it held and
        // memory is there again, as when a large request of a real program failed: the limit lifts.
        if (GetHandlerHooks().failed != &LiftThenFail) {
            ProgramFailed() = GetHandlerHooks().failed;
            THandlerHooks hooks = GetHandlerHooks();
            hooks.failed = &LiftThenFail;
            SetHandlerHooks(hooks);
        }
        // The child is this program started again, not a fork of a process with the toolkit's
        // threads; the sanitizer of the child ends it rather than let it eat the machine's memory.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* old = std::getenv("ASAN_OPTIONS");
        savedOptions_ = old ? old : "";
        hadOptions_ = old != nullptr;
        setenv("ASAN_OPTIONS", (savedOptions_ + (hadOptions_ ? ":" : "") + "hard_rss_limit_mb=6000").c_str(), 1);
    }
    void TearDown() override {
        if (hadOptions_) setenv("ASAN_OPTIONS", savedOptions_.c_str(), 1);
        else unsetenv("ASAN_OPTIONS");
        ShellFixture::TearDown();
    }

    // Two windows with work in them: a page painted and filled with history, and a second page.
    void OpenWork(int width = 1200, int height = 1700) {
        NewWindow(800, 600);
        TMDIChild* child = NewWindow(width, height);
        int x = 0, y = 0;
        DragAcrossTheMiddle(child, &x, &y);
        ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
        ASSERT_TRUE(main_->ChooseMenuItem("EditFillItem"));
        test::Pump();
    }

    // One try of the command under the limit: whether the message came, and the problems if it came
    // and the windows changed all the same.
    bool FailedWhole(const std::string& at, int64_t limit, const std::function<void()>& command,
                     const std::string& message, std::string* problems, bool* changed) {
        test::Pump();
        const std::string before = WindowsState(main_);
        ClearShownMessageBoxes();
        ClearScriptedMessageBoxAnswers();
        // Every box is answered rather than waited for.
        for (int i = 0; i < 16; ++i) PushScriptedMessageBoxAnswer(1);
        limit_ = limit;
        if (!limitLater_) LimitNow();
        command();
        test::LimitAllocations(0);
        test::Pump();
        ClearScriptedMessageBoxAnswers();
        const std::string after = WindowsState(main_);
        *changed = after != before;
        const bool told = MessageShownWith(message);
        if (told && *changed) *problems += at + "the documents changed\n--- before\n" + before + "--- after\n" + after;
        return told;
    }

    // Runs the command under each limit in turn; every try must show the message and leave the
    // windows as they were. Answers the problems found.
    std::string FailsWhole(const std::string& what, const std::vector<int64_t>& limits,
                           const std::function<void()>& command, const std::string& message = "Not enough memory") {
        std::string problems;
        for (int64_t limit : limits) {
            const std::string at = what + " with " + std::to_string(limit) + " bytes: ";
            bool changed = false;
            if (!FailedWhole(at, limit, command, message, &problems, &changed))
                problems += at + "no message with \"" + message + "\", shown: " + ShownTexts() + '\n';
        }
        return problems;
    }

    // Tries the command under a limit that grows by half each time, from `first`, until it has the
    // memory it needs, so that it runs out at every point on its way: each try before must show the
    // message and leave the windows (and whatever `unchanged` checks) as they were; the try that fits
    // must do the command's work. Answers the problems found.
    std::string FailsWholeUntilItFits(const std::string& what, int64_t first, const std::function<void()>& command,
                                      const std::function<std::string()>& unchanged = nullptr) {
        std::string problems;
        int failures = 0;
        for (int64_t limit = first; limit < int64_t(1) << 31; limit += limit / 2 + 1) {
            const std::string at = what + " with " + std::to_string(limit) + " bytes: ";
            bool changed = false;
            if (FailedWhole(at, limit, command, "Not enough memory", &problems, &changed)) {
                ++failures;
                if (unchanged) problems += unchanged();
                continue;
            }
            if (!changed) problems += at + "neither a message nor the command's work, shown: " + ShownTexts() + '\n';
            else if (failures == 0) problems += at + "the command did not run out of memory even once\n";
            return problems;
        }
        return problems + what + " never had memory enough\n";
    }

    // Undoes the newest step of the window; answers whether its document is then `document`.
    bool UndoGivesBack(TMDIChild* child, const std::string& document) {
        PushScriptedMessageBoxAnswer(1);
        main_->ChooseMenuItem("EditUndoItem");
        ClearScriptedMessageBoxAnswers();
        return testing_util::DocumentState(*child->document) == document;
    }

    // For a command made of many events (a stroke: a press, moves, a release, the paints between):
    // under a limit that grows by half each time, from `first`, each try either fails whole
    // (message, windows as before) or lands whole: its one new step, undone, gives back the
    // document as it was before the try. At least one try must run out of memory and the last must
    // land without a message. Answers the problems found.
    std::string FailsOrLandsWholeUntilItFits(const std::string& what, int64_t first,
                                             const std::function<void()>& command) {
        std::string problems;
        int failures = 0;
        for (int64_t limit = first; limit < int64_t(1) << 31; limit += limit / 2 + 1) {
            const std::string at = what + " with " + std::to_string(limit) + " bytes: ";
            TMDIChild* child = main_->GetActiveChild();
            const std::string documentBefore = testing_util::DocumentState(*child->document);
            const int32_t stepsBefore = child->undo.count;
            std::string unused;
            bool changed = false;
            const bool told = FailedWhole(at, limit, command, "Not enough memory", &unused, &changed);
            if (told) ++failures;
            if (told && !changed) continue;
            if (!changed) {
                problems += at + "neither a message nor the command's work\n";
                return problems;
            }
            // It landed: one step, which takes the document back exactly.
            if (child->undo.count != stepsBefore + 1) problems += at + "it landed without its one step\n";
            if (!UndoGivesBack(child, documentBefore)) problems += at + "its step does not take the document back\n";
            main_->ChooseMenuItem("EditRedoItem");
            if (!told) {
                if (failures == 0) problems += at + "the command never ran out of memory\n";
                return problems;
            }
        }
        return problems + what + " never had memory enough\n";
    }

    // In the child: the address space limited, then the test's body.
    static void InChild(const std::function<std::string()>& body) {
        if (!test::LimitAddressSpace(kAddressRoom)) ExitWith("the address space could not be limited");
        std::string problems = body();
        // An expectation of the fixture's helpers that failed in the child counts too.
        if (testing::Test::HasFailure()) problems += "an expectation failed in the child\n";
        ExitWith(problems);
    }

    // The body in a child process, which must end well.
    static void RunInChild(const std::function<std::string()>& body) {
        EXPECT_EXIT(InChild(body), testing::ExitedWithCode(0), "");
    }

    // Strokes back and forth across the middle of the window, as a user scribbles.
    void Scribble(TMDIChild* child) {
        // A user's strokes are apart in time: no press counts as the second click of a double click.
        AdvanceClock(1000);
        double wx = 0, wy = 0;
        child->view.CanvasToWindow(child->document->width / 2, child->document->height / 2, &wx, &wy);
        const int x0 = int(wx) - 100, y0 = int(wy) - 100;
        test::MouseMove(child, x0, y0);
        test::MouseDown(child, x0, y0);
        for (int pass = 0; pass < 10; ++pass)
            for (int step = 1; step <= 20; ++step)
                test::MouseMove(child, x0 + (pass % 2 == 0 ? 10 * step : 200 - 10 * step), y0 + 20 * pass + step);
        test::MouseUp(child, x0, y0 + 210);
        test::Pump();
    }



    // A command whose first part is not under test (a dialog opening) sets limitLater_ and calls
    // LimitNow where the part under test begins.
    bool limitLater_ = false;
    void LimitNow() { test::LimitAllocations(limit_); }

private:
    int64_t limit_ = 0;
    std::string savedOptions_;
    bool hadOptions_ = false;
};

// A grey PNG of side x side pixels of the same middle grey: for 32760 x 32760, a megabyte or so on
// disk, a gigabyte once read.
bool WriteGreyPng(const std::string& path, uint32_t side) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, 0, PNG_FILTER_UP);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        std::vector<png_byte> row(side, 0x80);
        for (uint32_t y = 0; y < side; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    std::fclose(file);
    return ok;
}

// An 8-bit grey bitmap of w x h, every pixel the same, as the clipboard carries it.
std::vector<uint8_t> GreyDib(int32_t w, int32_t h) {
    DibInfoHeader header;
    header.width = w;
    header.height = h;
    header.bitCount = 8;
    header.clrUsed = 256;
    const int64_t stride = DibRowStride(w, 8);
    header.sizeImage = uint32_t(stride * h);
    std::vector<uint8_t> block(kDibInfoHeaderSize + 256 * 4 + size_t(stride) * size_t(h), 0x40);
    WriteDibInfoHeader(header, block.data());
    for (int i = 0; i < 256; ++i) {
        uint8_t* entry = block.data() + kDibInfoHeaderSize + 4 * i;
        entry[0] = entry[1] = entry[2] = uint8_t(i);
        entry[3] = 0;
    }
    return block;
}

// A picture whose document, with the window it opens in, would take more than the program can
// still have (here 1.5 GB, and 93 MB) is refused from its header with the memory it needs, before
// any of it is made; no window is left behind.
TEST_F(OutOfMemory, OpeningAHugePicture) {
    RunInChild([this] {
        const testing_util::CInterfaceLanguage english(1);
        OpenWork();
        const std::string huge = ShellFolder() + "huge_grey.png", large = ShellFolder() + "large_grey.png";
        if (!WriteGreyPng(huge, 32760) || !WriteGreyPng(large, 8192))
            return std::string("the pictures could not be written");
        auto open = [this](const std::string& path) {
            return [this, path] {
                TScriptedFileAnswer answer;
                answer.ok = true;
                answer.files = {path};
                PushScriptedFileAnswer(answer);
                main_->ChooseMenuItem("FileOpenItem");
            };
        };
        // The open counts its window, and what it maps beyond what it holds under the child's limit
        // on the address space.
        const int64_t beside = main_->DocumentWindowBytes() + OpenMappedBeyondHeld();
        auto refusal = [beside](int32_t side) {
            return NotEnoughMemoryBytesText(PictureHoldBytes({side, side, 8, true, 0}) + beside) +
                   "\n\nOpening the picture needs more than the program can still have";
        };
        return FailsWhole("File > Open of 32760 x 32760", {16 * kMB, 64 * kMB}, open(huge), refusal(32760)) +
               FailsWhole("File > Open of 8192 x 8192", {16 * kMB, 64 * kMB}, open(large), refusal(8192));
    });
}

TEST_F(OutOfMemory, PastingAHugePicture) {
    RunInChild([this] {
        OpenWork();
        MemoryClipboardStore store;
        SetClipboardStoreForTesting(&store);
        store.formats[kClipboardDib] = GreyDib(4096, 4096);
        return FailsWholeUntilItFits("Edit > Paste", kMB, [&] { main_->ChooseMenuItem("EditPasteItem"); });
    });
}

TEST_F(OutOfMemory, MakingAHugeNewImage) {
    RunInChild([this] {
        OpenWork();
        // Weighed before anything is made, with what the empty page and its window need (tables of
        // tiles, no pixels: the largest page fits in a few tens of megabytes); a page that passes the
        // weighing and still runs out on the way leaves no window either.
        return FailsWhole("File > New", {kMB}, [&] { NewWindow(32760, 32760); }, "Not enough memory\n\n") +
               FailsWholeUntilItFits("File > New", kMB, [&] { NewWindow(3000, 4000); });
    });
}

TEST_F(OutOfMemory, ApplyingAFilter) {
    RunInChild([this] {
        OpenWork(1500, 1500);
        testing_util::FillSparseRandom(&main_->GetActiveChild()->document->GetActiveLayer()->tiles32, 5);
        // Memory runs out once the dialog is up with its preview, as the user presses OK.
        limitLater_ = true;
        return FailsWholeUntilItFits("Filter > Blur > Gauss", 64 << 10, [&] {
            test::RunSoon([this] {
                // The dialog is up, as when the user presses OK: what its showing sends on its way
                // has been delivered.
                test::Pump();
                LimitNow();
                FormFilterGauss->BitBtnOk->Click();
            });
            main_->ChooseMenuItem("FilterBlurGaussItem");
        });
    });
}

// The progress window runs out of memory while the filter works, as it paints or as it goes away:
// it only shows the work, so nothing is said, and the filter lands, its one step in the history.
// The window's own handler meets it, thrown there: a limit on what operator new hands out would
// reach the filter's bands as well, which run meanwhile on other threads.
TEST_F(OutOfMemory, AProgressWindowThatRunsOutIsNoFailedCommand) {
    RunInChild([this] {
        OpenWork(1500, 1500);
        TMDIChild* child = main_->GetActiveChild();
        testing_util::FillSparseRandom(&child->document->GetActiveLayer()->tiles32, 5);
        std::string problems;
        for (const bool hide : {false, true}) {
            const std::string at = hide ? "as the window goes away: " : "as the window paints: ";
            bool armed = true;
            auto runOut = [&](TObject*) {
                if (!armed) return;
                armed = false;
                throw std::bad_alloc();
            };
            if (hide) FormProgress()->OnHide = runOut;
            else FormProgress()->OnPaint = runOut;
            test::Pump();
            const int dropped = DroppedPaintFrames();
            const int32_t steps = child->undo.count;
            const std::string before = testing_util::DocumentState(*child->document);
            ClearShownMessageBoxes();
            for (int i = 0; i < 16; ++i) PushScriptedMessageBoxAnswer(1);
            test::RunSoon([] { FormFilterGauss->BitBtnOk->Click(); });
            main_->ChooseMenuItem("FilterBlurGaussItem");
            test::Pump();
            ClearScriptedMessageBoxAnswers();
            FormProgress()->OnPaint = nullptr;
            FormProgress()->OnHide = nullptr;
            if (armed) problems += at + "the progress window never ran out\n";
            if (DroppedPaintFrames() != dropped + 1)
                problems += at + std::to_string(DroppedPaintFrames() - dropped) + " frames dropped\n";
            if (!ShownMessageBoxes().empty()) problems += at + "shown: " + ShownTexts() + '\n';
            if (child->undo.count != steps + 1 || testing_util::DocumentState(*child->document) == before)
                problems += at + "the filter did not land\n";
        }
        return problems;
    });
}

TEST_F(OutOfMemory, TurningTheCanvas) {
    RunInChild([this] {
        OpenWork(1500, 1000);
        return FailsWholeUntilItFits("Edit > Rotate > Right", 64 << 10,
                                     [&] { main_->ChooseMenuItem("EditRotateRightItem"); });
    });
}

TEST_F(OutOfMemory, TransformingTheSelectedImage) {
    RunInChild([this] {
        OpenWork(1500, 1000);
        TMDIChild* child = main_->GetActiveChild();
        // Lifting the selected pixels out of the layer for the transform runs out part way.
        std::string problems = FailsWholeUntilItFits("Select > Transform", 64 << 10,
                                                     [&] { main_->ChooseMenuItem("SelectTransformItem"); });
        test::Click(child->BitBtnCancel, 5, 5);
        test::Pump();
        // Turned a quarter with the panel's button, the transform runs out as OK is pressed. A press
        // that fails before the transform's work begins leaves it pending, its panel up, as before
        // the press; one that fails in the work ends the transform as cancelled, the layer as it
        // was before the transform began; a failure in the redraws after it leaves the transform
        // landed whole, its one step giving back the layer as it was.
        std::string original = WindowsState(main_);
        const std::string originalDocument = testing_util::DocumentState(*child->document);
        const int32_t steps = child->undo.count;
        int failures = 0;
        for (int64_t limit = 1;; limit += limit / 2 + 1) {
            if (limit >= int64_t(1) << 31) return problems + "the transform never had memory enough\n";
            const std::string at = "Select > Transform, turned, OK with " + std::to_string(limit) + " bytes: ";
            main_->ChooseMenuItem("SelectTransformItem");
            test::Click(child->SpeedButtonRight, 5, 5);
            std::string unused;
            bool changed = false;
            const bool told = FailedWhole(at, limit, [&] { test::Click(child->BitBtnOk, 5, 5); }, "Not enough memory",
                                          &unused, &changed);
            // Steps undone stay in the history to be redone until a new one is made.
            const bool landed = !child->view.transformActive && child->undo.count + child->undo.redoOffset == steps + 1;
            if (!told) {
                if (!landed) problems += at + "neither a message nor the transform's one step\n";
                if (failures == 0) problems += at + "the transform never ran out of memory\n";
                return problems;
            }
            ++failures;
            if (landed) {
                if (!UndoGivesBack(child, originalDocument))
                    problems += at + "the step of the transform does not take the layer back\n";
                original = WindowsState(main_);
                continue;
            }
            const bool pending = child->view.transformActive;
            if (pending && (changed || !child->PanelTransform->Visible()))
                problems += at + "the transform is left pending, changed or without its panel\n";
            if (pending) test::Click(child->BitBtnCancel, 5, 5);
            test::Pump();
            if (WindowsState(main_) != original) problems += at + "the documents changed\n";
        }
    });
}

TEST_F(OutOfMemory, PaintingAStroke) {
    RunInChild([this] {
        OpenWork();
        TMDIChild* child = main_->GetActiveChild();
        // From nothing at all: the stroke runs out at its press, at its first tiles and part way;
        // a failure in the paints between its events may leave it to land whole.
        return FailsOrLandsWholeUntilItFits("a brush stroke", 1, [&] { Scribble(child); });
    });
}

TEST_F(OutOfMemory, RunningAScript) {
    RunInChild([this] {
        OpenWork(4000, 6000);
        const std::string path = ShellFolder() + "too_big.lua";
        // Records the layer, paints it, then blurs the whole layer, which needs a copy of it: under
        // a limit below that copy the whole run is taken back, and the limit grows until the run
        // fits, which takes more or less as the machine has more or fewer workers. (An offscreen
        // picture refused for memory answers nothing and lets the script go on, so it would not
        // show this.)
        std::ofstream(path) << "local layer = -1 - svl_layer_active()\n"
                               "svl_undo_layer()\n"
                               "svl_img32_rect(layer, 0, 0, 500, 500, 255, 0, 0, 255)\n"
                               "svl_img32_gaussblur(layer, layer, 12)\n";
        main_->CurrentScriptPath = path;
        return FailsWholeUntilItFits("a script", 64 * kMB, [&] { main_->ChooseMenuItem("ScriptExecuteItem"); });
    });
}

// A change no step recorded (a script that records nothing) stays unsaved when a later command that
// recorded a step runs out of memory and is taken back: closing the window still asks before the
// change is lost.
TEST_F(OutOfMemory, AChangeNoStepRecordedStaysUnsavedAfterAFailedCommand) {
    RunInChild([this] {
        OpenWork(1500, 1500);
        TMDIChild* child = main_->GetActiveChild();
        if (!child->SaveToFile(ShellFolder() + "saved.svk")) return std::string("the save failed");
        const std::string unrecorded = ShellFolder() + "unrecorded.lua";
        std::ofstream(unrecorded) << "svl_img32_rect(-1 - svl_layer_active(), 0, 0, 300, 300, 0, 0, 255, 255)\n";
        main_->CurrentScriptPath = unrecorded;
        main_->ChooseMenuItem("ScriptExecuteItem");
        if (!DocumentDiffersFromSaved(*child->document, child->undo))
            return std::string("the script's change was not taken as unsaved");
        // Records the layer, then blurs it: under a limit below the blur, the run is taken back.
        const std::string recorded = ShellFolder() + "recorded.lua";
        std::ofstream(recorded) << "local layer = -1 - svl_layer_active()\n"
                                   "svl_undo_layer()\n"
                                   "svl_img32_gaussblur(layer, layer, 12)\n";
        main_->CurrentScriptPath = recorded;
        return FailsWholeUntilItFits("a recorded script after a change no step recorded", 64 << 10,
                                     [&] { main_->ChooseMenuItem("ScriptExecuteItem"); });
    });
}

TEST_F(OutOfMemory, SavingADocument) {
    RunInChild([this] {
        OpenWork();
        TMDIChild* child = main_->GetActiveChild();
        const std::string path = ShellFolder() + "kept.svk";
        if (!child->SaveToFile(path)) return std::string("the first save failed");
        const auto contents = [&path] {
            std::ifstream in(path, std::ios::binary);
            return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        };
        const auto files = [] {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(ShellFolder()))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::string saved = contents();
        const std::vector<std::string> filesBefore = files();
        int x = 0, y = 0;
        DragAcrossTheMiddle(child, &x, &y);
        // Each save under a growing limit: one that runs out leaves the document unsaved, the file as
        // it was and no temporary file; one that goes through (even if the redraw after it then runs
        // out) leaves on disk exactly the document it marks as saved.
        std::string problems;
        int failures = 0;
        for (int64_t limit = 4 << 10; limit < int64_t(1) << 31; limit += limit / 2 + 1) {
            const std::string at = "File > Save with " + std::to_string(limit) + " bytes: ";
            bool changed = false;
            std::string afterTheSave;
            const bool told =
                FailedWhole(at, limit, [&] { main_->ChooseMenuItem("FileSaveItem"); }, "Not enough memory",
                            &afterTheSave, &changed);
            if (!child->document->modified) {
                // The layers, that is: the file keeps no selection.
                const auto layers = [](const CMangaEngine& document) {
                    std::string state;
                    for (int32_t i = 0; i < document.GetLayerCount(); ++i)
                        state += testing_util::LayerState(*document.GetLayerAt(i), document.width, document.height);
                    return state;
                };
                CMangaEngine reread(nullptr, nullptr);
                if (!LoadSvk(&reread, path, nullptr, nullptr) || layers(reread) != layers(*child->document))
                    problems += at + "the document counts as saved, but the file holds something else\n";
                if (failures == 0) problems += at + "the save never ran out of memory\n";
                return problems;
            }
            if (told) ++failures;
            else problems += at + "neither a message nor a save\n";
            problems += afterTheSave;
            if (contents() != saved) problems += at + "the saved file changed\n";
            if (files() != filesBefore) problems += at + "the save left files behind\n";
        }
        return problems + "File > Save never had memory enough\n";
    });
}

}  // namespace
}  // namespace tavu
