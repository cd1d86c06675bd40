// The snap keys of the main window as a user presses them in a document window: no snapping, the
// parallel snap about the view's centre, a new guide, and keys held back while the layer window
// shows a hovered layer.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/input_key_state.h"
#include "shortcuts/shortcut_commands.h"
#include "view/view_info.h"

using namespace tavu;
using namespace platform;

namespace {

class SnapKeys : public ShellFixture {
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

TEST_F(SnapKeys, BeginSnapCentresTheParallelSnapAndStartsANewCurve) {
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

TEST_F(SnapKeys, KeysWaitWhileTheLayerWindowShowsAHoveredLayer) {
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

}  // namespace
