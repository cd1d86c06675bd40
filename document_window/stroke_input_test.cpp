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
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "brush/brush_tip_bitmap.h"

#include "brush/stroke_analyzer.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tool_state.h"
#include "document/undo_redo.h"
#include "image/image32.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "document/document_test_state.h"
#include "platform/app_application.h"
#include "platform/temp_folder.h"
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
// the history as they were, and gives back the tiles it made. Under a limit that grows from nothing the stroke runs out at its press,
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
        const int32_t tiles = layer->tiles32.CountTiles();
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
            // Nor the memory: the tiles it made where there were none go with it.
            EXPECT_EQ(layer->tiles32.CountTiles(), tiles) << limit;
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
    // A folder of this run's own: the same test may run in another process at the same time.
    const std::filesystem::path folder = std::filesystem::path(platform::GetPrivateTempFolder()) / "stroke_script";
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

// A drag that stops, rests and is released: the brush kinds and tools, curve interpolation on and
// off, at zoom 1, zoomed in and zoomed out. The stroke reaches the point where the button came up
// (and not beyond it), as one undo step.
struct TStrokeEndCase {
    const char* name;
    uint8_t tool;       // brush tools: 0 brush, 1 dot, 2 stamp, 3 eraser
    int8_t type;        // the brush type of the brush tool
    int32_t stampMode;  // the stamp: 0 copy, 1 pattern
    bool onStripes;     // the kind changes what is there: the layer holds stripes first
};

class StrokeEnd : public DocumentWindowStroke {
protected:
    void SetUp() override {
        DocumentWindowStroke::SetUp();
        ASSERT_TRUE(child_->document->NewDocument(600, 400, CMangaLayer::kKind32));
        child_->document->SetActiveLayer(0);
        child_->view.RefreshViewCaches(true, 0, -1);
        child_->FormResize(nullptr);
        tip_.SetFromImage(Solid(9, 9, 0xff000000u));
        texture_ = Solid(16, 16, 0xff0000ffu);
        folder_ = std::filesystem::path(platform::GetPrivateTempFolder()) / "stroke_end";
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "dab.bs") << "function main(x, y, p)\n  bs_ellipse(x, y, 4, 4, 0, 0, 0, 0, 255)\nend\n";
        child_->event.SetSettingsFolder(folder_.string() + "/");
        test::Pump();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        DocumentWindowStroke::TearDown();
    }
    static CImage32 Solid(int32_t w, int32_t h, uint32_t colour) {
        CImage32 image;
        image.Resize(w, h);
        image.Fill(colour);
        return image;
    }
    // The case's tool and brush, the layer empty or striped, the history empty.
    void Prepare(const TStrokeEndCase& c, bool curve) {
        TToolState& tool = GetCurrentTool();
        tool.Clear();
        tool.brushTool = c.tool;
        CBrushInfo& brush = control_.brushes[0];
        brush = CBrushInfo();
        switch (c.type) {
            case CBrushInfo::kEdge: brush.SetTypeEdge(); break;
            case CBrushInfo::kBlur: brush.SetTypeBlur(); break;
            case CBrushInfo::kWatercolor: brush.SetTypeWatercolor(); break;
            case CBrushInfo::kAirbrush: brush.SetTypeAirbrush(); break;
            case CBrushInfo::kRound: brush.SetTypeRound(); break;
            case CBrushInfo::kBitmap:
                brush.SetTypeBitmap();
                brush.tipBitmap = &tip_;
                break;
            case CBrushInfo::kProgram:
                brush.SetTypeProgram();
                brush.programFile = (folder_ / "dab.bs").string();
                break;
            default: brush.SetTypePen(); break;
        }
        // The blur's radius grows with the brush: a small one hardly softens stripes 7 pixels wide.
        brush.size = c.type == CBrushInfo::kBlur ? 24 : 8;
        brush.R = brush.size;
        brush.textureOffsetX = 30;
        control_.BrushBezier = curve ? 1 : 0;
        control_.BrushStampMode = c.stampMode;
        control_.stampTexture32 = &texture_;
        control_.BrushDot = 2;
        CMangaLayer* layer = child_->document->GetActiveLayer();
        layer->tiles32.DeleteTiles();
        if (c.onStripes)
            for (int32_t y = 0; y < 400; ++y)
                for (int32_t x = 0; x < 600; ++x)
                    if ((x / 7 + y / 5) % 2) layer->tiles32.SetPixel(x, y, 0xff000000u | uint32_t(x * 40 % 256) << 8);
        child_->document->RefreshActiveCopy();
        child_->undo.Clear();
        before_.assign(size_t(600 * 400), 0);
        for (int32_t y = 0; y < 400; ++y)
            for (int32_t x = 0; x < 600; ++x) before_[size_t(y * 600 + x)] = layer->tiles32.GetPixel(x, y);
    }
    bool Changed(int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= 600 || y >= 400) return false;
        return child_->document->GetActiveLayer()->tiles32.GetPixel(x, y) != before_[size_t(y * 600 + x)];
    }
    // Some pixel within r of (x, y) changed.
    bool ChangedNear(int32_t x, int32_t y, int32_t r) {
        for (int32_t dy = -r; dy <= r; ++dy)
            for (int32_t dx = -r; dx <= r; ++dx)
                if (Changed(x + dx, y + dy)) return true;
        return false;
    }
    // The rightmost changed column of a row band.
    int32_t RightmostChange(int32_t y0, int32_t y1) {
        for (int32_t x = 599; x >= 0; --x)
            for (int32_t y = y0; y <= y1; ++y)
                if (Changed(x, y)) return x;
        return -1;
    }
    // Moves through the window points, rests, and lets the button up where the last move ended.
    void DragAndRest(const std::vector<TPoint>& points, int restMs) {
        test::MouseMove(child_, points[0].x, points[0].y);
        test::MouseDown(child_, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) test::MouseMove(child_, points[i].x, points[i].y);
        if (restMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
        test::Pump();
        test::MouseUp(child_, points.back().x, points.back().y);
        test::Pump();
    }
    CMangaBrushBitmap tip_;
    CImage32 texture_;
    std::filesystem::path folder_;
    std::vector<uint32_t> before_;
};

TEST_F(StrokeEnd, EveryKindReachesThePointWhereTheButtonCameUp) {
    const TStrokeEndCase cases[] = {
        {"pen", 0, CBrushInfo::kPen, 0, false},
        {"edge", 0, CBrushInfo::kEdge, 0, false},
        {"watercolour", 0, CBrushInfo::kWatercolor, 0, false},
        {"airbrush", 0, CBrushInfo::kAirbrush, 0, false},
        {"round", 0, CBrushInfo::kRound, 0, false},
        {"bitmap", 0, CBrushInfo::kBitmap, 0, false},
        {"script", 0, CBrushInfo::kProgram, 0, false},
        {"blur", 0, CBrushInfo::kBlur, 0, true},
        {"dot", 1, CBrushInfo::kPen, 0, false},
        {"copy stamp", 2, CBrushInfo::kPen, 0, true},
        {"pattern stamp", 2, CBrushInfo::kPen, 1, false},
        {"eraser", 3, CBrushInfo::kPen, 0, true},
    };
    for (const double zoom : {1.0, 2.0, 0.5}) {
        child_->SetZoom(zoom);
        test::Pump();
        double wx = 0, wy = 0;
        child_->view.CanvasToWindow(300, 200, &wx, &wy);
        // 200 window pixels in moves of 10, as a quick hand draws.
        std::vector<TPoint> points;
        for (int i = 0; i <= 20; ++i) points.push_back(TPoint{int(wx) - 100 + 10 * i, int(wy)});
        int endX = 0, endY = 0;
        CanvasAt(points.back().x, points.back().y, &endX, &endY);
        for (const TStrokeEndCase& c : cases) {
            for (const bool curve : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (curve ? ", curves" : ", straight") + ", zoom " +
                             std::to_string(zoom));
                Prepare(c, curve);
                DragAndRest(points, 0);
                EXPECT_EQ(child_->undo.count, 1);
                EXPECT_TRUE(ChangedNear(endX, endY, 2)) << "ends at " << RightmostChange(endY - 6, endY + 6)
                                                       << ", released at " << endX;
                // Nothing is drawn on past the release: a mouse stroke has no tail.
                EXPECT_LE(RightmostChange(endY - 6, endY + 6), endX + int(control_.brushes[0].size) + 2);
            }
        }
    }
}

TEST_F(StrokeEnd, ACircleDrawnInOneStrokeCloses) {
    // The pen with its latency averaging on, as a steady hand sets it.
    Prepare({"pen", 0, CBrushInfo::kPen, 0, false}, true);
    control_.BrushBuffer = 3;
    double cx = 0, cy = 0;
    child_->view.CanvasToWindow(300, 200, &cx, &cy);
    std::vector<TPoint> points;
    for (int a = 0; a <= 360; a += 10) {
        const double t = a * M_PI / 180;
        points.push_back(TPoint{int(std::lround(cx + 80 * std::cos(t))), int(std::lround(cy + 80 * std::sin(t)))});
    }
    DragAndRest(points, 500);
    EXPECT_EQ(child_->undo.count, 1);
    for (int a = 0; a < 360; a += 5) {
        const double t = a * M_PI / 180;
        int x = 0, y = 0;
        CanvasAt(int(std::lround(cx + 80 * std::cos(t))), int(std::lround(cy + 80 * std::sin(t))), &x, &y);
        EXPECT_TRUE(ChangedNear(x, y, 3)) << "a gap at " << a << " degrees";
    }
    control_.BrushBuffer = 0;
}

}  // namespace
