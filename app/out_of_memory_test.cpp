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
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "document/document_test_state.h"
#include "filter_dialogs/form_filter_gauss.h"
#include "platform/clipboard.h"
#include "platform/dib_header.h"
#include "platform/forms_menus.h"
#include "platform/services_file_dialog.h"
#include "platform/test_memory_limit.h"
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

    // Runs the command under each limit in turn; every attempt must show the message and leave the
    // windows as they were. Answers the problems found.
    std::string FailsWhole(const std::string& what, const std::vector<int64_t>& limits,
                           const std::function<void()>& command, const std::string& message = "Not enough memory") {
        std::string problems;
        for (int64_t limit : limits) {
            test::Pump();
            const std::string before = WindowsState(main_);
            ClearShownMessageBoxes();
            ClearScriptedMessageBoxAnswers();
            // Every box is answered rather than waited for.
            for (int i = 0; i < 16; ++i) PushScriptedMessageBoxAnswer(1);
            test::LimitAllocations(limit);
            command();
            test::LimitAllocations(0);
            test::Pump();
            ClearScriptedMessageBoxAnswers();
            const std::string at = what + " with " + std::to_string(limit) + " bytes: ";
            if (!MessageShownWith(message)) problems += at + "no message with \"" + message + "\", shown: " + ShownTexts() + '\n';
            const std::string after = WindowsState(main_);
            if (after != before) problems += at + "the documents changed\n--- before\n" + before + "--- after\n" + after;
        }
        return problems;
    }

    // The same command with memory does what it is for.
    std::string Succeeds(const std::string& what, const std::function<void()>& command) {
        const std::string before = WindowsState(main_);
        for (int i = 0; i < 16; ++i) PushScriptedMessageBoxAnswer(1);
        command();
        test::Pump();
        ClearScriptedMessageBoxAnswers();
        return WindowsState(main_) != before ? std::string() : what + " with memory changed nothing\n";
    }

    // In the child: the address space limited, then the test's body.
    static void InChild(const std::function<std::string()>& body) {
        if (!test::LimitAddressSpace(kAddressRoom)) ExitWith("the address space could not be limited");
        ExitWith(body());
    }

private:
    std::string savedOptions_;
    bool hadOptions_ = false;
};

// A grey PNG of 32760 x 32760 pixels of the same middle grey: a megabyte or so on disk, a gigabyte
// once read.
bool WriteHugeGreyPng(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        constexpr uint32_t kSide = 32760;
        png_init_io(png, file);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, 0, PNG_FILTER_UP);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        std::vector<png_byte> row(kSide, 0x80);
        for (uint32_t y = 0; y < kSide; ++y) png_write_row(png, row.data());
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

TEST_F(OutOfMemory, OpeningAHugePicture) {
    EXPECT_EXIT(InChild([this] {
                    OpenWork();
                    const std::string path = ShellFolder() + "huge_grey.png";
                    if (!WriteHugeGreyPng(path)) return std::string("the picture could not be written");
                    TScriptedFileAnswer answer;
                    answer.ok = true;
                    answer.files = {path};
                    return FailsWhole(
                        "File > Open", {16 * kMB, 64 * kMB},
                        [&] {
                            PushScriptedFileAnswer(answer);
                            main_->ChooseMenuItem("FileOpenItem");
                        },
                        // The size of the picture that could not be made comes with it.
                        "Not enough memory\n\n4094 MB");
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, PastingAHugePicture) {
    EXPECT_EXIT(InChild([this] {
                    OpenWork();
                    MemoryClipboardStore store;
                    SetClipboardStoreForTesting(&store);
                    store.formats[kClipboardDib] = GreyDib(4096, 4096);
                    const auto paste = [&] { main_->ChooseMenuItem("EditPasteItem"); };
                    // Failing while the clipboard's copy, the picture, the new layer's pixels and the
                    // layer's previews are made.
                    return FailsWhole("Edit > Paste", {4 * kMB, 20 * kMB, 36 * kMB, 48 * kMB, 60 * kMB}, paste) +
                           Succeeds("Edit > Paste", paste);
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, MakingAHugeNewImage) {
    EXPECT_EXIT(InChild([this] {
                    OpenWork();
                    return FailsWhole("File > New", {kMB, 64 * kMB},
                                      [&] { NewWindow(32760, 32760); },
                                      "Not enough memory\n\n4094 MB");
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, ApplyingAFilter) {
    EXPECT_EXIT(InChild([this] {
                    OpenWork(1500, 1500);
                    const auto blur = [&] {
                        test::RunSoon([] { FormFilterGauss->BitBtnOk->Click(); });
                        main_->ChooseMenuItem("FilterBlurGaussItem");
                    };
                    return FailsWhole("Filter > Blur > Gauss", {64 << 10, 2 * kMB, 8 * kMB, 16 * kMB}, blur) +
                           Succeeds("Filter > Blur > Gauss", blur);
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, TurningTheCanvas) {
    EXPECT_EXIT(InChild([this] {
                    OpenWork(1500, 1000);
                    const auto turn = [&] { main_->ChooseMenuItem("EditRotateRightItem"); };
                    return FailsWhole("Edit > Rotate > Right", {64 << 10, 4 * kMB, 10 * kMB}, turn) +
                           Succeeds("Edit > Rotate > Right", turn);
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, PaintingAStroke) {
    EXPECT_EXIT(InChild([this] {
                    OpenWork();
                    TMDIChild* child = main_->GetActiveChild();
                    const auto stroke = [&] {
                        int x = 0, y = 0;
                        DragAcrossTheMiddle(child, &x, &y);
                    };
                    return FailsWhole("a brush stroke", {16 << 10, 200 << 10}, stroke) +
                           Succeeds("a brush stroke", stroke);
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, RunningAScript) {
    EXPECT_EXIT(InChild([this] {
                    OpenWork();
                    const std::string path = ShellFolder() + "too_big.lua";
                    // Records the layer, paints it, then fills an offscreen picture far larger than
                    // the memory left: the whole run is taken back.
                    std::ofstream(path) << "local layer = -1 - svl_layer_active()\n"
                                           "svl_undo_layer()\n"
                                           "svl_img32_rect(layer, 0, 0, 500, 500, 255, 0, 0, 255)\n"
                                           "svl_img32_resize(5, 20000, 20000)\n"
                                           "svl_img32_rect(5, 0, 0, 20000, 20000, 0, 255, 0, 255)\n";
                    main_->CurrentScriptPath = path;
                    return FailsWhole("a script", {128 * kMB},
                                      [&] { main_->ChooseMenuItem("ScriptExecuteItem"); });
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, SavingADocument) {
    EXPECT_EXIT(InChild([this] {
                    OpenWork();
                    TMDIChild* child = main_->GetActiveChild();
                    const std::string path = ShellFolder() + "kept.svk";
                    if (!child->SaveToFile(path)) return std::string("the first save failed");
                    std::ifstream in(path, std::ios::binary);
                    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                    int x = 0, y = 0;
                    DragAcrossTheMiddle(child, &x, &y);
                    const auto files = [] {
                        std::vector<std::string> names;
                        for (const auto& entry : std::filesystem::directory_iterator(ShellFolder()))
                            names.push_back(entry.path().filename().string());
                        std::sort(names.begin(), names.end());
                        return names;
                    };
                    const std::vector<std::string> filesBefore = files();
                    std::string problems = FailsWhole("File > Save", {64 << 10, kMB},
                                                      [&] { main_->ChooseMenuItem("FileSaveItem"); });
                    // The file on disk is the one saved before, and no temporary file is left.
                    std::ifstream again(path, std::ios::binary);
                    const std::string now{std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()};
                    if (now != saved) problems += "the saved file changed\n";
                    if (files() != filesBefore) problems += "the save left files behind\n";
                    return problems + Succeeds("File > Save", [&] { main_->ChooseMenuItem("FileSaveItem"); });
                }),
                testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tavu
