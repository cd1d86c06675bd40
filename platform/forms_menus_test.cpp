// Menus: the updater of a menu runs when it opens and before any shortcut below it acts; a disabled
// item ignores its shortcut, and a taken shortcut never reaches the form's key handler; the main
// window's shortcuts work from tool windows; a popup's choice runs after Popup returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_application.h"
#include "platform/forms_form.h"
#include "platform/forms_menus.h"
#include "platform/input_virtual_keys.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

using namespace platform;

namespace {

class TFormMenuTest : public TForm {
public:
    explicit TFormMenuTest(const char* className, TBorderStyle border = TBorderStyle::Sizeable)
        : TForm(className, TFormStyle::Normal, border) {
        MainMenu = new TMainMenu(this, "MainMenu");
        LayerItem = new TMenuItem(MainMenu->Items(), "LayerItem", "レイヤー(&L)");
        LayerCopyItem = new TMenuItem(LayerItem, "LayerCopyItem", "複製(&C)", scCtrl | 'J');
        LayerDeleteItem = new TMenuItem(LayerItem, "LayerDeleteItem", "削除(&D)", VK_DELETE);
        LayerItem->OnClick = [this](TObject*) {
            log.push_back("update");
            LayerDeleteItem->SetEnabled(deleteAllowed);
        };
        LayerCopyItem->OnClick = [this](TObject*) { log.push_back("copy"); };
        LayerDeleteItem->OnClick = [this](TObject*) { log.push_back("delete"); };
        OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
            log.push_back("key " + std::to_string(key));
        };
    }
    TMainMenu* MainMenu;
    TMenuItem* LayerItem;
    TMenuItem* LayerCopyItem;
    TMenuItem* LayerDeleteItem;
    bool deleteAllowed = true;
    std::vector<std::string> log;
};

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApp(); }
};

TEST_F(MenusTest, UpdaterRunsBeforeShortcutsAndDisabledItemsIgnoreThem) {
    TFormMenuTest form("TFormMenuTest");
    form.Show();
    test::OpenMenu(form.LayerItem);
    EXPECT_EQ(form.log, (std::vector<std::string>{"update"}));

    form.log.clear();
    test::KeyDown(&form, 'J', ssCtrl);
    EXPECT_EQ(form.log, (std::vector<std::string>{"update", "copy"}));

    // The updater disables the item: the key is not taken and reaches the form.
    form.log.clear();
    form.deleteAllowed = false;
    test::KeyDown(&form, VK_DELETE);
    EXPECT_EQ(form.log, (std::vector<std::string>{"update", "key 46"}));

    // Without the modifier the shortcut does not match.
    form.log.clear();
    test::KeyDown(&form, 'J');
    EXPECT_EQ(form.log, (std::vector<std::string>{"key 74"}));

    // Captions show the shortcut after a tab; the caption itself stays as given.
    EXPECT_EQ(ShortCutToText(scCtrl | 'J'), "Ctrl+J");
    EXPECT_EQ(ShortCutToText(scShift | VK_INSERT), "Shift+Ins");
    EXPECT_EQ(ShortCutToText(VK_F1 + 2), "F3");
}

TEST_F(MenusTest, MainWindowShortcutsWorkFromToolWindowsAndTheToolWindowsOwnWins) {
    auto* main = Application().CreateForm<TFormMenuTest>("TMainForm");
    TFormMenuTest tool("TFormToolMenu", TBorderStyle::SizeToolWin);
    tool.LayerDeleteItem->SetShortCut(0);
    test::KeyDown(&tool, VK_DELETE);
    EXPECT_EQ(main->log, (std::vector<std::string>{"update", "delete"}));
    test::KeyDown(&tool, 'J', ssCtrl);
    EXPECT_EQ(tool.log, (std::vector<std::string>{"update", "copy"}));
    Application().DestroyForms();
}

TEST_F(MenusTest, PopupChoiceRunsAfterPopupReturns) {
    TFormMenuTest form("TFormPopupTest");
    auto* popup = new TPopupMenu(&form, "PopupMenu");
    auto* fore = new TMenuItem(popup->Items(), "PopupFore2Layer", "前景色をレイヤーカラーに(&L)");
    fore->OnClick = [&](TObject*) { form.log.push_back("chosen"); };
    PushScriptedPopupChoice("PopupFore2Layer");
    popup->Popup(10, 10);
    form.log.push_back("after popup");
    test::Pump();
    EXPECT_EQ(form.log, (std::vector<std::string>{"after popup", "chosen"}));

    // A disabled item cannot be chosen.
    form.log.clear();
    fore->SetEnabled(false);
    PushScriptedPopupChoice("PopupFore2Layer");
    popup->Popup(10, 10);
    test::Pump();
    EXPECT_TRUE(form.log.empty());
}

}  // namespace
