// The document window under the offscreen platform: its caption and status bar, fitting the page
// into the window, the scroll bars that mirror the view, the cursor map and the layer copies.
#include <gtest/gtest.h>

#include <cmath>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tool_state.h"
#include "platform/forms_menus.h"
#include "vector/manga_align.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "platform/app_application.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"

using namespace tavu;
using namespace platform;

namespace {

// The tests drive a real document window inside a main frame and read results back from its
// controls, its view and the shared snap settings. The fixture creates the frame once if the
// application has none, points the host at static settings that outlive every window, and opens
// and closes a fresh window around each test. NewPage gives that window a document of known size.
// Popup tests queue their choice before the click, because the popup takes it as it opens.
class Frame : public TForm {
public:
    Frame() : TForm("TFrameForTest", TFormStyle::MDIForm) { SetClientSize(900, 800); }
};

// The settings are renewed before each test but the snap settings are not, so a test that changes
// align_ has to put a default one back at its end.
class DocumentWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureTestApp();
        if (!Application().MainForm()) {
            Frame* frame = Application().CreateForm<Frame>();
            frame->Show();
        }
        // The host keeps these addresses, which is why the objects are static and are later
        // assigned over rather than replaced.
        DocumentWindowHost().settings = &settings_;
        DocumentWindowHost().align = &align_;
    }
    void SetUp() override {
        settings_ = CMangaSystem();
        settings_.newView = 1;
        child_ = Application().CreateForm<TMDIChild>();
        child_->Show();
        test::Pump();
    }
    void TearDown() override {
        child_->Close();
        test::Pump();
    }
    // Follows the same order as a real change of page: new document, then the view's caches, then
    // the layout that depends on both.
    void NewPage(int w, int h) {
        ASSERT_TRUE(child_->document->NewDocument(w, h, CMangaLayer::kKind32));
        child_->view.RefreshViewCaches(true, 0, -1);
        child_->FormResize(nullptr);
    }
    static CMangaSystem settings_;
    static CMangaAlign align_;
    TMDIChild* child_ = nullptr;
};

CMangaSystem DocumentWindow::settings_;
CMangaAlign DocumentWindow::align_;

TEST_F(DocumentWindow, CaptionAndStatusShowZoomSizeAndResolution) {
    NewPage(1000, 800);
    // A zoom of 0.665 is expected to read 66%, not 67%.
    child_->view.info->SetZoomClamped(0.665);
    child_->UpdateCaptionAndStatus();
    EXPECT_EQ(child_->Caption(), "Untitled ( 66% )");
    EXPECT_EQ(child_->StatusBar->PanelText(0), "66% B");
    EXPECT_EQ(child_->StatusBar->PanelText(1), "1000 * 800 pixel");
    // At 600 dpi, 1000 pixels are 1000 / 600 * 2.54 = 4.23 cm and 800 pixels are 3.39 cm.
    EXPECT_EQ(child_->StatusBar->PanelText(2), "4.23 * 3.39 cm");
    EXPECT_EQ(child_->StatusBar->PanelText(3), "600dpi");
    child_->view.FlipHorizontal(child_);
    child_->UpdateCaptionAndStatus();
    EXPECT_EQ(child_->StatusBar->PanelText(0), "66%" + GetMessageText(76));
    child_->document->name = "/home/u/page.svk";
    child_->UpdateCaptionAndStatus();
    // A named document shows its file name first and then the full path; an unnamed one reads
    // Untitled.
    EXPECT_EQ(child_->Caption(), "page.svk - /home/u/page.svk ( 66% )");
}

TEST_F(DocumentWindow, FitToWindowFitsTheTurnedPageLessTheRulers) {
    NewPage(1000, 800);
    child_->FitToWindow();
    // The rulers take 20 pixels from each direction, and a further 1% margin is left by the factor
    // 0.99.
    const double w = child_->view.GetWidth() - 20, h = child_->view.GetHeight() - 20;
    EXPECT_NEAR(child_->view.info->zoom, std::min(w / 1000, h / 800) * 0.99, 1e-9);
    child_->view.info->SetRotation(M_PI / 4);
    child_->FitToWindow();
    // Turned by 45 degrees, the page's bounding box is a square of (1000 + 800) * 0.7071 + 1, cut
    // to 1273 pixels. It replaces both page sides in the fit.
    const double side = std::trunc((1000 + 800) * std::sqrt(0.5) + 1.0);
    EXPECT_NEAR(child_->view.info->zoom, std::min(w / side, h / side) * 0.99, 0.002);
}

TEST_F(DocumentWindow, ScrollBarsSpanTheZoomedPageAndMoveTheView) {
    NewPage(1000, 800);
    const int vw = child_->view.GetWidth();
    // The range is the zoomed page width plus one view width on either side, so the page can be
    // scrolled right out of view.
    EXPECT_EQ(child_->ScrollBarX->Max(), int(std::trunc(1000 * child_->view.info->zoom + 2.0 * vw)));
    EXPECT_EQ(child_->ScrollBarX->LargeChange(), 32);
    const double before = child_->view.info->offsetX;
    child_->ScrollBarX->UserScroll(scPageDown);
    // The view offset runs against the bar: paging forward by 32 moves the page 32 pixels back.
    EXPECT_DOUBLE_EQ(child_->view.info->offsetX, before - 32);
}

TEST_F(DocumentWindow, CursorCodesMapToTheRegisteredCursors) {
    // Pairs of controller code and screen cursor number. The last two, 60 and 200, have no cursor
    // of their own and fall back to 0.
    const std::pair<uint8_t, int> cases[] = {{0, 0}, {1, 5}, {2, 52}, {21, -18}, {36, -11}, {57, -4},
                                             {59, 58}, {64, 66}, {60, 0}, {200, 0}};
    for (const auto& [code, id] : cases) EXPECT_EQ(TMDIChild::CursorForCode(code), id) << int(code);
    child_->SetCanvasCursor(1);
    EXPECT_EQ(child_->Cursor(), 5);
}

TEST_F(DocumentWindow, ActiveLayerCopiesMoveByWholeTiles) {
    NewPage(600, 400);
    CMangaLayer* layer = child_->document->GetActiveLayer();
    // The layer is made smaller than the 600 by 400 page, so the grid's size has to come from the
    // document.
    layer->tiles32.Resize(300, 300);
    layer->tiles32.GetOrCreateTile(0, 0)->pixels[0] = 0xFF123456u;
    layer->prop.ofsx = 256;
    layer->prop.ofsy = 128;
    CImageTile32 grid;
    child_->CopyActiveLayer32(grid);
    // Offset 256, 128 divided by the tile size 128 gives tile 2, 1.
    ASSERT_NE(grid.GetTile(2, 1), nullptr);
    EXPECT_EQ(grid.GetTile(2, 1)->pixels[0], 0xFF123456u);
    // Nothing was copied to the origin, so no tile may have been created there.
    EXPECT_EQ(grid.GetTile(0, 0), nullptr);
}

TEST_F(DocumentWindow, WheelZoomsAboutTheCentreWhenThePointerIsOutside) {
    NewPage(1000, 800);
    const double z = child_->view.info->zoom;
    bool handled = false;
    child_->FormMouseWheelDown(child_, 0, TPoint{}, handled);
    // Wheel down zooms in here, and one step up must bring back exactly the earlier zoom.
    EXPECT_GT(child_->view.info->zoom, z);
    child_->FormMouseWheelUp(child_, 0, TPoint{}, handled);
    EXPECT_DOUBLE_EQ(child_->view.info->zoom, z);
}

TEST_F(DocumentWindow, ARightClickReleasedInPlaceOpensTheSnapPopupOfTheBrush) {
    NewPage(400, 300);
    GetCurrentTool().group = TToolState::kBrush;
    align_.snapMode = 0;
    // Released one pixel away: no popup.
    PushScriptedPopupChoice("ItemSnapXY");
    // This click opens nothing, so the queued choice is not used up; the next click, released in
    // place, takes it without another push.
    test::MouseDown(child_, 100, 100, mbRight);
    test::MouseUp(child_, 101, 100, mbRight);
    test::Pump();
    EXPECT_EQ(align_.snapMode, 0);
    // Released in place: the popup opens with the current mode checked, and its choice applies.
    test::MouseDown(child_, 100, 100, mbRight);
    test::MouseUp(child_, 100, 100, mbRight);
    test::Pump();
    EXPECT_EQ(align_.snapMode, 2);
    // Ticks are set as the popup opens, so the old mode is still ticked although the choice has
    // already changed snapMode to 2.
    EXPECT_TRUE(child_->PopupItem("ItemSnapNone")->Checked());
    EXPECT_FALSE(child_->PopupItem("ItemSnapCenter")->Enabled());
    // The view tools open nothing; the shape tools open the overlay popup.
    GetCurrentTool().group = TToolState::kSelect;
    // Chooses a selection tool that does open the popup; the polygon tool would suppress it.
    GetCurrentTool().selectTool = 0;
    PushScriptedPopupChoice("ItemShapeGrid");
    test::MouseDown(child_, 50, 50, mbRight);
    test::MouseUp(child_, 50, 50, mbRight);
    test::Pump();
    EXPECT_EQ(align_.shapeMode, 1);
    GetCurrentTool().group = TToolState::kBrush;
    align_ = CMangaAlign();
}

TEST_F(DocumentWindow, TheSnapPopupSetsTheParallelDirectionAndFixesTheCurvesLength) {
    NewPage(400, 300);
    GetCurrentTool().group = TToolState::kBrush;
    align_ = CMangaAlign();
    auto rightClick = [this](int x, int y) {
        test::MouseDown(child_, x, y, mbRight);
        test::MouseUp(child_, x, y, mbRight);
        test::Pump();
    };
    // Parallel mode: the direction is set from where the popup was asked for.
    align_.snapMode = 1;
    double wx = 0, wy = 0;
    child_->view.CanvasToWindow(200, 150, &wx, &wy);
    // Mouse positions are whole pixels, so the point is cut here and converted back below to get
    // the canvas position the window will really compute.
    const int x = int(wx), y = int(wy);
    PushScriptedPopupChoice("ItemSnapWay");
    rightClick(x, y);
    double px = 0, py = 0;
    child_->view.WindowToCanvas(x, y, &px, &py);
    EXPECT_TRUE(align_.active) << "the next moves define the direction";
    EXPECT_EQ(align_.snapMode, 1);
    EXPECT_EQ(align_.snapX, int32_t(px));
    EXPECT_EQ(align_.snapY, int32_t(py));
    test::MouseMove(child_, x, y + 60);
    // The sign of the angle is left open; only the vertical direction matters.
    EXPECT_NEAR(std::fabs(align_.parallelAngle), M_PI / 2, 0.02) << "straight down from the point";
    test::Click(child_, x, y + 60);
    // This also matters for the curve part below, where the popup is withheld while a definition
    // is active.
    EXPECT_FALSE(align_.active) << "a click ends the definition";

    // Curve mode: the length can be fixed, and the item shows it.
    align_.snapMode = 6;
    align_.curvePoints = {{10, 10}, {100, 100}, {200, 10}};
    PushScriptedPopupChoice("ItemCurveSnapFixed");
    rightClick(x, y);
    EXPECT_EQ(align_.fixedLength, 1);
    EXPECT_FALSE(child_->PopupItem("ItemSnapWay")->Enabled()) << "only in the parallel mode";
    PushScriptedPopupChoice("ItemCurveSnapFixed");
    // The second opening ticks the item because the length is fixed at that moment; the choice
    // then sets it back to 0.
    rightClick(x, y);
    EXPECT_TRUE(child_->PopupItem("ItemCurveSnapFixed")->Checked())
        << "checked as it was when the popup opened";
    EXPECT_EQ(align_.fixedLength, 0) << "a second choice frees it";
    align_ = CMangaAlign();
}

}  // namespace
