// Keys of the main window as a user presses them in a document window: the snap keys (the snap
// window names the mode and presses its button; the define key sets up the mode's guide), Ctrl with
// the keypad's 0, keys held back while the layer window shows a hovered layer, and Tab hiding and
// bringing back the tool windows.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/input_key_state.h"
#include "platform/input_virtual_keys.h"
#include "shortcuts/shortcut_commands.h"
#include "support/textcode/sjis_utf8.h"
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

TEST_F(MainKeys, SnapKeysShowTheirModeInTheSnapWindow) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(FormAlign, nullptr);
    // The current mode's button is drawn as it is, every other one dimmed.
    const auto pressed = [](int mode) {
        std::string shown;
        const CImage32& off = FormAlign->offImage;
        if (off.GetPixel(1, 1) == FormAlign->buttonImages[0].GetPixel(1, 1)) shown += '0';
        for (int i = 1; i <= 6; ++i)
            if (FormAlign->stripImage.GetPixel((i - 1) * 18 + 1, 1) ==
                FormAlign->buttonImages[i].GetPixel(1, 1))
                shown += char('0' + i);
        return shown == std::string(1, char('0' + mode));
    };
    const struct {
        int key;
        int mode;
        const char* caption;
    } cases[] = {{'3', 2, "スナップ: 縦横"},   {'4', 3, "スナップ: 3Dパース"}, {'5', 4, "スナップ: 放射状"},
                 {'6', 5, "スナップ: 同心円"}, {'7', 6, "スナップ: 曲線"},     {'2', 1, "スナップ: 平行線"},
                 {'1', 0, "スナップ: off"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        Tap(child, c.key);
        EXPECT_EQ(main_->align.snapMode, c.mode);
        EXPECT_EQ(SjisToUtf8(FormAlign->Caption()), c.caption);
        EXPECT_TRUE(pressed(c.mode));
    }
}

TEST_F(MainKeys, BeginSnapSetsUpTheGuideOfTheMode) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    Tap(child, '2');  // "Snap1": parallel about the pointer
    ASSERT_EQ(main_->align.snapMode, 1);
    double cx = 0, cy = 0;
    child->view.GetCenterCanvasPoint(&cx, &cy);
    Tap(child, 'Q');
    // The pointer now turns the guide about the centre of the view.
    EXPECT_TRUE(main_->align.active);
    EXPECT_EQ(main_->align.snapX, int32_t(cx));
    EXPECT_EQ(main_->align.snapY, int32_t(cy));
    EXPECT_FALSE(FormAlign->SpeedButtonBrush->Enabled()) << "the guide is being defined";

    Tap(child, '7');  // "Snap6": the curve ruler, one already finished
    main_->align.curvePoints = {{1, 1}, {50, 50}, {90, 10}};
    main_->align.curveWork = main_->align.curvePoints;
    main_->align.active = false;
    main_->align.constructCount = 2;
    Tap(child, 'Q');
    EXPECT_TRUE(main_->align.curvePoints.empty()) << "the next clicks define a new curve";
    EXPECT_TRUE(main_->align.active);
    EXPECT_EQ(main_->align.constructCount, 0);
    Tap(child, VK_ESCAPE);
    EXPECT_EQ(main_->align.curvePoints.size(), 3u) << "Escape puts the finished curve back";
    EXPECT_FALSE(main_->align.active);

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

TEST_F(MainKeys, TabHidesAndBringsBackTheToolWindowsFromTheFirstPressOnEveryTime) {
    // The windows Tab hides, shown as at start.
    std::vector<TForm*> windows;
    for (int i = 0; i < kToolWindowCount; ++i) {
        const TToolWindowEntry& w = main_->toolHooks.windows[i];
        if (!w.form || !main_->tabHide[i] || !w.visibleFlag) continue;
        *w.visibleFlag = true;
        w.form->Show();
        windows.push_back(w.form);
    }
    ASSERT_GE(windows.size(), 8u);
    ASSERT_TRUE(main_->toolWindowsShown);
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    // Right after File > New the keyboard is where New left it; then the user clicks on the page.
    for (const bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "after a click on the page" : "right after New");
        if (clicked) {
            test::Click(child, child->ClientWidth() / 2, child->ClientHeight() / 2);
            test::Pump();
        }
        for (int press = 1; press <= 4; ++press) {
            SCOPED_TRACE(press);
            AdvanceClock(1000);  // a user's pace: past the guard against a toggle within 300 ms
            // A press as short as a typist's: no timer tick comes between its down and its up.
            test::KeyPressInFocus(VK_TAB);
            test::Pump();
            const bool shown = press % 2 == 0;
            EXPECT_EQ(main_->toolWindowsShown, shown);
            for (TForm* w : windows) EXPECT_EQ(w->Visible(), shown) << w->ClassName();
            EXPECT_EQ(main_->GetActiveChild(), child);
        }
    }
    // A press that follows within 300 ms is the same press bouncing: it toggles nothing.
    AdvanceClock(1000);
    test::KeyPressInFocus(VK_TAB);
    AdvanceClock(100);
    test::KeyPressInFocus(VK_TAB);
    test::Pump();
    EXPECT_FALSE(main_->toolWindowsShown);
    AdvanceClock(1000);
    test::KeyPressInFocus(VK_TAB);
    test::Pump();
    EXPECT_TRUE(main_->toolWindowsShown);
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
