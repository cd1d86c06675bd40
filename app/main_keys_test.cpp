// Keys of the main window as a user presses them in a document window: the snap keys (no snapping,
// the parallel snap about the view's centre, a new guide), Ctrl with the keypad's 0, and keys held
// back while the layer window shows a hovered layer.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/input_key_state.h"
#include "shortcuts/shortcut_commands.h"
#include "view/view_info.h"

using namespace tavu;
using namespace platform;

namespace {

class MainKeys : public ShellFixture {
protected:
    void SetUp() override {
        auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
        ASSERT_NE(toolbar, nullptr);
        toolbar->SelectTool(cmdToolBrush, true);
        main_->align = CMangaAlign();
        ClearKeyStates();
    }
    void TearDown() override {
        main_->toolHooks.isLayerHighlighted = nullptr;
        ClearKeyStates();
        ShellFixture::TearDown();
    }
    static void Tap(TControl* window, int vk) {
        test::KeyDown(window, vk);
        test::KeyUp(window, vk);
        test::Pump();
    }
};

TEST_F(MainKeys, BeginSnapCentresTheParallelSnapAndStartsANewCurve) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    Tap(child, '2');  // "Snap1": parallel about the pointer
    ASSERT_EQ(main_->align.snapMode, 1);
    double cx = 0, cy = 0;
    child->view.GetCenterCanvasPoint(&cx, &cy);
    Tap(child, 'Q');
    EXPECT_EQ(main_->align.centerX, int32_t(std::lround(cx)));
    EXPECT_EQ(main_->align.centerY, int32_t(std::lround(cy)));

    Tap(child, '7');  // "Snap6": the curve ruler
    main_->align.curvePoints = {{1, 1}, {50, 50}, {90, 10}};
    main_->align.constructCount = 2;
    Tap(child, 'Q');
    EXPECT_TRUE(main_->align.curvePoints.empty()) << "the next clicks define a new curve";
    EXPECT_EQ(main_->align.curveWork.size(), 3u) << "kept for Escape";
    EXPECT_EQ(main_->align.constructCount, 0);

    Tap(child, '1');  // "Snap0": no snapping and no centre
    EXPECT_EQ(main_->align.snapMode, 0);
    EXPECT_FALSE(main_->align.hasFixedCenter);
}

TEST_F(MainKeys, KeysWaitWhileTheLayerWindowShowsAHoveredLayer) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    main_->toolHooks.isLayerHighlighted = [] { return true; };
    Tap(child, '3');
    EXPECT_EQ(main_->align.snapMode, 0) << "the document window's own key";
    ASSERT_NE(FormPalette, nullptr);
    Tap(FormPalette, '3');
    EXPECT_EQ(main_->align.snapMode, 0) << "a key forwarded from a tool window";
    main_->toolHooks.isLayerHighlighted = nullptr;
    Tap(child, '3');
    EXPECT_EQ(main_->align.snapMode, 2);
}

TEST_F(MainKeys, CtrlWithTheKeypadZeroFitsTheCanvasToTheWindow) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(main_->ChooseMenuItem("ViewZoom300Item"));
    ASSERT_EQ(child->view.info->zoom, 3.0);
    constexpr int kVkControl = 0x11, kVkNumpad0 = 0x60;
    test::KeyDown(child, kVkControl, ssCtrl);
    Tap(child, kVkNumpad0);
    test::KeyUp(child, kVkControl);
    EXPECT_LT(child->view.info->zoom, 3.0) << "a page of 1200 x 1700 fits at well under 300%";
    const double fitted = child->view.info->zoom;
    ASSERT_TRUE(main_->ChooseMenuItem("ViewFitWindowItem"));
    EXPECT_EQ(child->view.info->zoom, fitted) << "the same fit as the View menu's";
}

TEST_F(MainKeys, TheProgramIsActiveInItsMainDocumentAndToolWindowsButNotInADialog) {
    test::Activate(main_);
    EXPECT_TRUE(main_->IsApplicationActive());
    ASSERT_NE(FormBrushControl, nullptr);
    test::Activate(FormBrushControl);
    EXPECT_TRUE(main_->IsApplicationActive()) << "the brush size window";
    TForm* dialog = FindFormByClass("TFormTab");
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    test::Activate(dialog);
    EXPECT_FALSE(main_->IsApplicationActive());
    dialog->Hide();
    test::Activate(main_);
}

}  // namespace
