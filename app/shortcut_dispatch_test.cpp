// The main window's shortcut dispatcher driven by keys as a user presses them: tool keys with and
// without a document, the colour, snap and interpolation keys, Shift held against the table, and
// keys forwarded from a tool window.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "document/manga_control.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/forms_track_bar.h"
#include "platform/input_key_state.h"
#include "shortcuts/shortcut_commands.h"

using namespace tavu;
using namespace platform;

namespace {

constexpr int kVkShift = 0x10;

class Shortcuts : public ShellFixture {
protected:
    void SetUp() override {
        toolbar_ = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
        ASSERT_NE(toolbar_, nullptr);
        toolbar_->SelectTool(cmdToolBrush, true);
        main_->align.SetSnapMode(0);
        main_->align.SetShapeMode(0);
        main_->align.hasFixedCenter = false;
        ClearKeyStates();
    }
    void TearDown() override {
        ClearKeyStates();
        ShellFixture::TearDown();
    }
    // Presses and releases a key in a window.
    static void Tap(TControl* window, int vk) {
        test::KeyDown(window, vk);
        test::KeyUp(window, vk);
        test::Pump();
    }
    // The poll leaves 150 ms after the last key command.
    static void WaitPastKeyGuard() { AdvanceClock(150); }
    // Holds the key while the watch timer's poll runs, as with no document open.
    void HoldAndPoll(int vk) {
        WaitPastKeyGuard();
        test::Activate(main_);
        test::KeyDown(main_, vk);
        main_->PollShortcuts();
        test::KeyUp(main_, vk);
    }
    TFormToolbar* toolbar_ = nullptr;
};

TEST_F(Shortcuts, ToolKeysSelectToolsWithoutADocumentAndNotWithTheWrongShift) {
    HoldAndPoll('M');
    EXPECT_EQ(toolbar_->CurrentToolIndex(), cmdToolSelectRect);

    toolbar_->SelectTool(cmdToolBrush, true);
    WaitPastKeyGuard();
    test::Activate(main_);
    test::KeyDown(main_, kVkShift, ssShift);
    test::KeyDown(main_, 'W', ssShift);
    main_->PollShortcuts();
    test::KeyUp(main_, 'W', ssShift);
    test::KeyUp(main_, kVkShift);
    EXPECT_EQ(toolbar_->CurrentToolIndex(), cmdToolBrush) << "W has no Shift flag in the table";
}

TEST_F(Shortcuts, ToolAndColourKeysActInTheDocumentWindow) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    Tap(child, 'W');
    EXPECT_EQ(toolbar_->CurrentToolIndex(), cmdToolSelectWand);

    main_->paintState->SetForeColor(0xff102030);
    Tap(child, 'X');
    EXPECT_EQ(main_->paintState->GetBackColor(), 0xff102030u);
    Tap(child, 'D');
    EXPECT_EQ(main_->paintState->GetForeColor(), 0xff000000u);
    EXPECT_EQ(main_->paintState->GetBackColor(), 0xffffffffu);
}

TEST_F(Shortcuts, SnapKeysAreSnapModesForBrushesAndShapeOverlaysForFillAndSelect) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    Tap(child, '3');
    EXPECT_EQ(main_->align.snapMode, 2);
    EXPECT_EQ(main_->align.shapeMode, 0);
    Tap(child, '7');
    EXPECT_EQ(main_->align.snapMode, 6);

    // "Snap1" snaps in parallel about a centre set at the pointer, and clears the centre on the
    // second press.
    Tap(child, '2');
    EXPECT_TRUE(main_->align.hasFixedCenter);
    EXPECT_EQ(main_->align.snapMode, 1);
    Tap(child, '2');
    EXPECT_FALSE(main_->align.hasFixedCenter);

    toolbar_->SelectTool(cmdToolFillRect, true);
    Tap(child, '4');
    EXPECT_EQ(main_->align.shapeMode, 3);
    EXPECT_EQ(main_->align.snapMode, 1) << "a fill tool leaves the snap mode alone";
    Tap(child, '6');
    EXPECT_EQ(main_->align.snapMode, 1) << "Snap5 acts only for the brush tools";
}

TEST_F(Shortcuts, InterpolationKeyCyclesTheSliderAndWrapsToZero) {
    auto* options = dynamic_cast<TFormControl*>(FindFormByClass("TFormControl"));
    ASSERT_NE(options, nullptr);
    options->TrackBarBrushRedraw->SetPosition(2);
    WaitPastKeyGuard();
    test::Activate(main_);
    test::KeyDown(main_, 'C');
    main_->PollShortcuts();
    EXPECT_EQ(options->TrackBarBrushRedraw->Position(), 3);
    // The next poll waits 150 ms after a key command, though the key is still down.
    AdvanceClock(149);
    main_->PollShortcuts();
    EXPECT_EQ(options->TrackBarBrushRedraw->Position(), 3);
    AdvanceClock(1);
    main_->PollShortcuts();
    test::KeyUp(main_, 'C');
    EXPECT_EQ(options->TrackBarBrushRedraw->Position(), 0);
    options->TrackBarBrushRedraw->SetPosition(3);
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    Tap(child, 'C');
    EXPECT_EQ(options->TrackBarBrushRedraw->Position(), 0);
}

TEST_F(Shortcuts, KeysOfAToolWindowReachTheDocumentAndAreRefusedWhileBusy) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    auto* palette = FindFormByClass("TFormPalette");
    ASSERT_NE(palette, nullptr);
    Tap(palette, 'V');
    EXPECT_EQ(toolbar_->CurrentToolIndex(), cmdToolMove);

    child->document->busy = true;
    Tap(palette, 'B');
    child->document->busy = false;
    EXPECT_EQ(toolbar_->CurrentToolIndex(), cmdToolMove);
}

}  // namespace
