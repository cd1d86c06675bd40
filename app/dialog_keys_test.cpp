// Keys while a dialog of the toolkit is open, as a user types them: they stay in the dialog's field and
// never reach the main menu's shortcuts or the canvas behind it, and the keys whose releases the dialog
// took do not stay held once the dialog is gone.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/input_key_state.h"
#include "platform/input_virtual_keys.h"
#include "shortcuts/shortcut_commands.h"

using namespace tavu;
using namespace platform;

namespace {

class DialogKeys : public ShellFixture {
protected:
    void SetUp() override {
        ClearKeyStates();
        auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
        ASSERT_NE(toolbar, nullptr);
        toolbar->SelectTool(cmdToolBrush, true);
    }
    void TearDown() override {
        ClearKeyStates();
        ShellFixture::TearDown();
    }
};

TEST_F(DialogKeys, KeysTypedInTheSaveAsNameFieldStayInIt) {
    const TFilledPage page = NewFilledPage();
    TMDIChild* child = page.child;
    ASSERT_NE(child, nullptr);

    bool dialogShown = false;
    std::string typed;
    test::RunSoon([&] {
        dialogShown = test::ModalWindowShown();
        test::TypeInFocus("abc");
        test::KeyPressInFocus('Z', ssCtrl);  // Edit > Undo
        test::KeyPressInFocus(VK_DELETE);    // Edit > Clear
        test::KeyPressInFocus(VK_INSERT);    // Edit > Fill
        test::KeyPressInFocus('A', ssCtrl);  // Select > All
        test::TypeInFocus("x");
        typed = test::FocusedFieldText();
        test::KeyPressInFocus(VK_ESCAPE);
    });
    test::KeyDown(child, 'S', ssCtrl | ssShift);  // File > Save As
    test::KeyUp(child, 'S', ssCtrl | ssShift);
    test::Pump();

    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(test::ModalWindowShown()) << "Escape closed the dialog";
    EXPECT_EQ(typed, "x") << "Ctrl+A selected the name, which the next key replaced";
    page.ExpectUnchanged();
}

TEST_F(DialogKeys, KeysReleasedWhileTheSaveAsDialogWasOpenDoNotStayHeld) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    child->SetZoom(0.25);
    test::Pump();
    // Ctrl+Shift+S typed quickly: the releases reach the main window while the dialog blocks it.
    bool dialogShown = false;
    test::RunSoon([&] {
        dialogShown = test::ModalWindowShown();
        test::KeyUpFromWindowSystem(child, 'S', ssCtrl | ssShift);
        test::KeyUpFromWindowSystem(child, VK_SHIFT, ssCtrl);
        test::KeyUpFromWindowSystem(child, VK_CONTROL, 0);
        test::KeyPressInFocus(VK_ESCAPE);
    });
    test::KeyDown(child, VK_CONTROL, ssCtrl);
    test::KeyDown(child, VK_SHIFT, ssCtrl | ssShift);
    test::KeyDown(child, 'S', ssCtrl | ssShift);
    test::Pump();
    ASSERT_TRUE(dialogShown);
    ASSERT_FALSE(test::ModalWindowShown());

    EXPECT_FALSE(IsVirtualKeyDown(VK_SHIFT));
    EXPECT_FALSE(IsVirtualKeyDown(VK_CONTROL));
    EXPECT_FALSE(IsVirtualKeyDown('S'));
    EXPECT_TRUE(child->event.KeySequence().NoKeyHeld());
    int cx = 0, cy = 0;
    DragAcrossTheMiddle(child, &cx, &cy);
    EXPECT_NE(main_->GetActiveLayer()->tiles32.GetPixel(cx, cy), 0u) << "the drag paints";
    // The user presses Shift and Ctrl once more, as one does when a key seems stuck.
    for (const int vk : {VK_SHIFT, VK_CONTROL}) {
        test::KeyDown(child, vk);
        test::KeyUp(child, vk);
    }

    // With the document closed the watch timer polls the keys: S is not held, so the tool stays.
    const TToolState before = GetCurrentTool();
    child->undo.Clear();
    child->document->modified = false;
    child->Close();
    test::Pump();
    test::Activate(main_);
    AdvanceClock(150);
    main_->PollShortcuts();
    EXPECT_EQ(GetCurrentTool().group, before.group);
    EXPECT_EQ(GetCurrentTool().brushTool, before.brushTool);
}

}  // namespace
