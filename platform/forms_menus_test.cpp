// Menus: the updater of a menu runs when it opens and before any shortcut below it acts; a disabled
// item ignores its shortcut, and a taken shortcut never reaches the form's key handler; the main
// window's shortcuts work from tool windows; a popup's choice runs after Popup returns; the keys an
// open menu takes are the menu's alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/app_application.h"
#include "platform/forms_form.h"
#include "platform/forms_menus.h"
#include "platform/input_key_state.h"
#include "platform/input_virtual_keys.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

// The toolkit's own entry for key events from the window system (what its test library calls).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers modifiers, const QString& text, bool autorepeat,
                                    ushort count);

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

// A key typed while a window has the focus, as the window system hands it over: the toolkit runs
// the menu bar's Alt letters from it and gives it to an open menu.
void Type(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const char* text = "") {
    qt_handleKeyEvent(window, type, key, modifiers, QString::fromLatin1(text), false, 1);
}

TEST_F(MenusTest, KeysAnOpenMenuTakesStayWithTheMenu) {
    TFormMenuTest form("TFormMenuKeys");
    form.Show();
    QWidget* window = form.WindowWidget();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    test::Pump();
    ASSERT_TRUE(window->windowHandle());
    std::vector<uintptr_t> hooked;
    Application().OnMessage = [&](TMsg& msg, bool&) { hooked.push_back(msg.wParam); };
    struct Unhook {
        ~Unhook() { Application().OnMessage = nullptr; }
    } unhook;
    auto openLayerMenu = [&] {
        Type(window->windowHandle(), QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        Type(window->windowHandle(), QEvent::KeyPress, Qt::Key_L, Qt::AltModifier, "l");
        Type(window->windowHandle(), QEvent::KeyRelease, Qt::Key_L, Qt::AltModifier, "l");
        Type(window->windowHandle(), QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        test::Pump();
        return QApplication::activePopupWidget() == form.LayerItem->SubMenu();
    };
    ASSERT_TRUE(openLayerMenu()) << "Alt+L did not open the menu";
    form.log.clear();
    hooked.clear();

    // Shift held in the menu is still held after it; C chooses the item. Neither the form nor the
    // message hook sees the letter, and it reads as up while it is held.
    QWindow* menu = form.LayerItem->SubMenu()->windowHandle();
    Type(menu, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(IsVirtualKeyDown(VK_SHIFT));
    Type(menu, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    Type(menu, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
    test::Pump();
    EXPECT_EQ(form.log, (std::vector<std::string>{"copy"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(IsVirtualKeyDown('C'));
    EXPECT_EQ(GetKeyState('C') & 0x8000, 0);
    EXPECT_TRUE(IsVirtualKeyHeld('C'));
    EXPECT_TRUE(hooked.empty()) << hooked.front();
    // Held on, it stays the menu's through a window activated meanwhile (which clears the table) and
    // through the presses the keyboard repeats into the window.
    ClearKeyStates();
    test::KeyDown(&form, 'C', 0, true);
    EXPECT_FALSE(IsVirtualKeyDown('C'));
    // The window system repeats it as a release and a press of one moment, which the toolkit does
    // not always mark as a repeat.
    for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
        QKeyEvent repeat(type, Qt::Key_C, Qt::NoModifier, 0, 'C', 0, QStringLiteral("c"));
        repeat.setTimestamp(5000);
        QApplication::sendEvent(form.ContainerWidget(), &repeat);
    }
    EXPECT_FALSE(IsVirtualKeyDown('C'));
    EXPECT_TRUE(IsVirtualKeyHeld('C'));
    // Its release goes to the window, and the next press is the window's own again.
    Type(window->windowHandle(), QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_FALSE(IsVirtualKeyHeld('C'));
    test::KeyDown(&form, 'C');
    EXPECT_TRUE(IsVirtualKeyDown('C'));
    test::KeyUp(&form, 'C');

    // A letter of no item goes from the menu to the menu bar, and no further.
    ASSERT_TRUE(openLayerMenu());
    form.log.clear();
    hooked.clear();
    menu = form.LayerItem->SubMenu()->windowHandle();
    Type(menu, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    test::Pump();
    EXPECT_TRUE(form.log.empty()) << form.log.front();
    EXPECT_TRUE(hooked.empty()) << hooked.front();
    EXPECT_FALSE(IsVirtualKeyDown('B'));
    Type(menu, QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b");
    Type(menu, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    test::Pump();
    EXPECT_FALSE(IsVirtualKeyDown(VK_ESCAPE));
    Type(window->windowHandle(), QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    if (QWidget* open = QApplication::activePopupWidget()) open->close();
    ClearKeyStates();
}

}  // namespace
