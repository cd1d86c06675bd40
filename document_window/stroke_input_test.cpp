// Painting in a document window as a user does: mouse drags sent to the window reach its input
// controller, paint the active layer live, show in the window's picture and leave one undo step.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>

#include "brush/stroke_analyzer.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tool_state.h"
#include "document/undo_redo.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "document/document_test_state.h"
#include "platform/app_application.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_memory_limit.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"

using namespace tavu;
using namespace platform;

namespace {

class StrokeFrame : public TForm {
public:
    StrokeFrame() : TForm("TStrokeFrameForTest", TFormStyle::MDIForm) { SetClientSize(900, 800); }
};

class DocumentWindowStroke : public testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureTestApp();
        if (!Application().MainForm()) Application().CreateForm<StrokeFrame>()->Show();
    }
    void SetUp() override {
        settings_.newView = 0;
        settings_.rulerShow = 0;
        DocumentWindowHost().settings = &settings_;
        DocumentWindowHost().align = &align_;
        DocumentWindowHost().paintState = &control_;
        GetCurrentTool().Clear();  // the brush
        control_.brushes[0].size = 8;
        child_ = Application().CreateForm<TMDIChild>();
        child_->Show();
        test::Pump();
        ASSERT_TRUE(child_->document->NewDocument(300, 200, CMangaLayer::kKind32));
        child_->document->GetActiveLayer()->prop.name = "Layer 1";
        child_->document->SetActiveLayer(0);
        child_->view.RefreshViewCaches(true, 0, -1);
        child_->FormResize(nullptr);
        test::Pump();
    }
    void TearDown() override {
        // Nothing to save: the window closes without asking.
        child_->undo.MarkSaved();
        child_->document->modified = false;
        child_->Close();
        test::Pump();
        DocumentWindowHost().paintState = nullptr;
    }
    // The canvas pixel under a window point.
    void CanvasAt(int x, int y, int* cx, int* cy) {
        double dx, dy;
        child_->view.WindowToCanvas(x, y, &dx, &dy);
        *cx = int(dx);
        *cy = int(dy);
    }
    void StrokeRunsOutOfMemory();
    CMangaSystem settings_;
    CMangaAlign align_;
    CMangaControl control_;
    TMDIChild* child_ = nullptr;
};

TEST_F(DocumentWindowStroke, DragPaintsLiveAndUndoesAsOneStep) {
    CMangaLayer* layer = child_->document->GetActiveLayer();
    const int x0 = 40, y = 60;
    int cx = 0, cy = 0;
    CanvasAt(x0 + 60, y, &cx, &cy);
    ASSERT_TRUE(cx > 0 && cx < 300 && cy > 0 && cy < 200) << cx << "," << cy << " view " << child_->view.GetWidth() << "x" << child_->view.GetHeight() << " zoom " << child_->view.info->zoom << " ofs " << child_->view.info->offsetX << "," << child_->view.info->offsetY;

    test::MouseMove(child_, x0, y);
    test::MouseDown(child_, x0, y);
    for (int i = 1; i <= 30; ++i) test::MouseMove(child_, x0 + 4 * i, y);
    // Painted while the button is still down, and shown in the window's picture.
    EXPECT_EQ(layer->tiles32.GetPixel(cx, cy), 0xff000000u);
    const CImageView* picture = child_->view.PresentedPicture();
    ASSERT_NE(picture, nullptr);
    double wx = 0, wy = 0;
    child_->view.CanvasToWindow(cx, cy, &wx, &wy);
    EXPECT_EQ(picture->GetPixel(int(wx), int(wy)) & 0xffffffu, 0u);
    test::MouseUp(child_, x0 + 120, y);

    EXPECT_EQ(child_->undo.count, 1);
    ASSERT_NE(child_->undo.PeekUndo(), nullptr);
    EXPECT_EQ(child_->undo.PeekUndo()->caption, "Brush (Layer 1)");
    UndoRedo(kUndoModeUndo, child_, child_->document, &child_->view, &child_->undo);
    EXPECT_EQ(layer->tiles32.GetPixel(cx, cy), 0u);
    UndoRedo(kUndoModeRedo, child_, child_->document, &child_->view, &child_->undo);
    EXPECT_EQ(layer->tiles32.GetPixel(cx, cy), 0xff000000u);
}

// Memory running out at any point of a stroke: what the program does then with the event that
// failed (the controller's reset, and the event's command scope taken back) leaves the layer and
// the history as they were. Under a limit that grows from nothing the stroke runs out at its press,
// at its first dabs, part way and as it is committed, until it has what it needs. In a child process
// of its own: the toolkit's own code, through which some of those failures pass, keeps what it had
// taken for itself, which the leak check at the end of a test program would count.
TEST_F(DocumentWindowStroke, AStrokeThatRunsOutOfMemoryIsTakenBackWhole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StrokeRunsOutOfMemory();
            std::fflush(stdout);
            std::_Exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

void DocumentWindowStroke::StrokeRunsOutOfMemory() {
    CMangaLayer* layer = child_->document->GetActiveLayer();
    control_.brushes[0].size = 40;
    const int x0 = 30, y = 40;
    // One event as the program runs it.
    const auto event = [this](const std::function<void()>& handler) {
        CMangaUndo::EnterCommand();
        try {
            handler();
        } catch (...) {
            test::LimitAllocations(0);
            child_->event.Reset(false);
            child_->undo.RollBackCommand(child_, child_->document, &child_->view);
            CMangaUndo::LeaveCommand();
            throw;
        }
        CMangaUndo::LeaveCommand();
    };
    int failures = 0;
    bool landed = false;
    for (int64_t limit = 1; !landed && limit < int64_t(1) << 30; limit += limit / 2 + 1) {
        const uint64_t before = tavu::testing_util::PixelHash(layer->tiles32);
        const int32_t steps = child_->undo.count;
        try {
            test::LimitAllocations(limit);
            event([&] { child_->event.MouseMove(child_, 0, x0, y); });
            event([&] { child_->event.MouseDown(child_, 0, x0, y); });
            for (int i = 1; i <= 60; ++i)
                event([&] { child_->event.MouseMove(child_, 0, x0 + 4 * i, y + (i % 20) * 5); });
            event([&] { child_->event.MouseUp(child_, 0, x0 + 240, y); });
            test::LimitAllocations(0);
            landed = true;
        } catch (const std::bad_alloc&) {
            ++failures;
            EXPECT_EQ(tavu::testing_util::PixelHash(layer->tiles32), before) << limit;
            EXPECT_EQ(child_->undo.count, steps) << limit;
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(failures, 3);
    EXPECT_EQ(child_->undo.count, 1);
}

TEST_F(DocumentWindowStroke, FinishedStrokesReachTheWindowsAnalyser) {
    const int x0 = 40, y = 60;
    for (int k = 0; k < 2; ++k) {
        test::MouseDown(child_, x0, y + 20 * k);
        for (int i = 1; i <= 10; ++i) test::MouseMove(child_, x0 + 4 * i, y + 20 * k);
        test::MouseUp(child_, x0 + 40, y + 20 * k);
    }
    ASSERT_EQ(child_->analyzer.strokes.size(), 2u);
    EXPECT_GE(child_->analyzer.strokes[0].size(), 3u);
    EXPECT_EQ(child_->analyzer.strokes[0][0].pressure, 1.0);
}

TEST_F(DocumentWindowStroke, AScriptBrushPaintsAndLeavesItsDebugText) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sorvel_stroke_script";
    std::filesystem::create_directories(folder);
    const std::string settings = folder.string() + "/";
    std::ofstream(settings + "dot.bs") << "function main(x, y, p)\n"
                                          "  bs_ellipse(x, y, 6, 6, 0, 0, 0, 0, 255)\n"
                                          "  if bs_count() > 0 then bs_debug('dab') end\n"
                                          "end\n";
    child_->event.SetSettingsFolder(settings);
    CBrushInfo& brush = control_.brushes[0];
    brush.SetTypeProgram();
    brush.programFile = settings + "dot.bs";
    CMangaLayer* layer = child_->document->GetActiveLayer();
    const int x0 = 40, y = 60;
    int cx = 0, cy = 0;
    CanvasAt(x0 + 20, y, &cx, &cy);
    test::MouseDown(child_, x0, y);
    for (int i = 1; i <= 10; ++i) test::MouseMove(child_, x0 + 4 * i, y);
    test::MouseUp(child_, x0 + 40, y);
    EXPECT_EQ(layer->tiles32.GetPixel(cx, cy), 0xff000000u);
    std::ifstream debug(settings + "bs_debug.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(debug)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.substr(0, 5), "dab\r\n");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
