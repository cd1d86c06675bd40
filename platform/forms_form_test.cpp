// Forms: modal results and the dialog keys (no timer ticks once a result is set), closing (tool
// windows hide, the frame asks every document window first), which windows stand above the others
// while a modal window is up, alignment of child controls, finding components by name and forms by
// class name, fixed borders and form fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QFont>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_form.h"
#include "platform/forms_label.h"
#include "platform/forms_memo.h"
#include "platform/forms_panel.h"
#include "platform/forms_stacking.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/gdi_font.h"
#include "platform/input_virtual_keys.h"
#include "platform/services_file_dialog.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

using namespace platform;

namespace {

// A dialog as the Parts build one: an edit, OK and Cancel.
class TFormDialogTest : public TForm {
public:
    TFormDialogTest() : TForm("TFormDialogTest", TFormStyle::Normal, TBorderStyle::Dialog) {
        SetClientSize(200, 100);
        EditName = new TEdit(this, "EditName");
        EditName->SetBounds(8, 8, 120, 21);
        BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
        BitBtnOk->SetBounds(8, 60, 75, 25);
        BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
        BitBtnCancel->SetBounds(100, 60, 75, 25);
    }
    TEdit* EditName;
    TBitBtn* BitBtnOk;
    TBitBtn* BitBtnCancel;
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApp(); }
};

TEST_F(FormTest, ButtonsAndDialogKeysEndShowModalWithTheirResults) {
    TFormDialogTest dialog;
    struct Case {
        const char* what;
        std::function<void()> act;
        int result;
    };
    const std::vector<Case> cases = {
        {"OK click", [&] { test::Click(&dialog, 20, 70); }, mrOk},
        {"Cancel click", [&] { test::Click(&dialog, 110, 70); }, mrCancel},
        {"Enter in the edit", [&] { test::KeyPress(dialog.EditName, VK_RETURN); }, mrOk},
        {"Escape", [&] { test::KeyPress(dialog.EditName, VK_ESCAPE); }, mrCancel},
        {"close box", [&] { test::CloseBox(&dialog); }, mrCancel},
    };
    for (const Case& c : cases) {
        test::RunSoon(c.act);
        EXPECT_EQ(dialog.ShowModal(), c.result) << c.what;
        EXPECT_FALSE(dialog.Visible()) << c.what;
    }
}

TEST_F(FormTest, DialogStaysOpenWhileItRefusesOrHasNoButtonForTheKey) {
    TFormDialogTest dialog;
    std::vector<std::string> steps;
    // Enter never presses a disabled OK; the handler may also keep the dialog open by clearing
    // ModalResult; a refusing close query keeps it too. Cancel ends it at last.
    bool refuse = true;
    dialog.OnCloseQuery = [&](TObject*, bool& canClose) {
        canClose = !refuse;
        steps.push_back(canClose ? "query yes" : "query no");
    };
    test::RunSoon([&] {
        dialog.BitBtnOk->SetEnabled(false);
        test::KeyPress(dialog.EditName, VK_RETURN);
        steps.push_back(dialog.Visible() ? "open after Enter" : "closed");
        dialog.BitBtnOk->SetEnabled(true);
        dialog.BitBtnOk->OnClick = [&](TObject*) { dialog.SetModalResult(mrNone); };
        test::Click(&dialog, 20, 70);
        test::RunSoon([&] {
            steps.push_back(dialog.Visible() ? "open after OK" : "closed");
            test::Click(&dialog, 110, 70);  // refused by the close query
            test::RunSoon([&] {
                refuse = false;
                test::Click(&dialog, 110, 70);
            });
        });
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"open after Enter", "open after OK", "query no", "query yes"}));

    // Without a cancel button Escape does nothing.
    TForm plain("TFormPlainDialog");
    auto* ok = new TButton(&plain, "ButtonOk");
    ok->SetModalResult(mrOk);
    ok->SetBounds(0, 0, 75, 25);
    auto* edit = new TEdit(&plain, "Edit");
    edit->SetBounds(0, 40, 75, 21);
    test::RunSoon([&] {
        test::KeyPress(edit, VK_ESCAPE);
        steps.push_back(plain.Visible() ? "open after Escape" : "closed");
        test::Click(&plain, 10, 10);
    });
    EXPECT_EQ(plain.ShowModal(), mrOk);
    EXPECT_EQ(steps.back(), "open after Escape");
}

// Once a click has set the dialog's result, the dialog ends before any timer ticks again: a tick
// that comes due meanwhile (a preview, a readout) would run after the command that closed it. The
// timer ticks again once the dialog has ended.
TEST_F(FormTest, NoTimerTicksInADialogWhoseResultIsSet) {
    TForm dialog("TFormTimerDialog");
    auto* ok = new TButton(&dialog, "ButtonOk");
    ok->SetModalResult(mrOk);
    ok->SetBounds(0, 0, 75, 25);
    TTimer timer(nullptr, "TimerTicking", 1);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    int ticksWhileEnding = -1;
    ok->OnClick = [&](TObject*) {
        // Its result is set: the timer comes due, and a later one with it.
        ticks = 0;
        timer.SetEnabled(true);
        bool later = false;
        QTimer::singleShot(20, [&] { later = true; });
        while (!later) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticksWhileEnding = ticks;
    };
    test::RunSoon([&] { test::Click(&dialog, 10, 10); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(ticksWhileEnding, 0);
    while (ticks == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer.SetEnabled(false);
}

TEST_F(FormTest, ClosingAToolWindowDoesWhatItsOnCloseSays) {
    TForm tool("TFormToolTest", TFormStyle::StayOnTop, TBorderStyle::SizeToolWin);
    bool visibleFlag = true;
    tool.OnClose = [&](TObject*, TCloseAction& action) {
        EXPECT_EQ(action, TCloseAction::Hide);
        visibleFlag = false;
    };
    tool.Show();
    test::CloseBox(&tool);
    EXPECT_FALSE(tool.Visible());
    EXPECT_FALSE(visibleFlag);
    EXPECT_EQ(FindFormByClass("TFormToolTest"), &tool);  // hidden, alive

    tool.Show();
    tool.OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::None; };
    test::CloseBox(&tool);
    EXPECT_TRUE(tool.Visible());
}

TEST_F(FormTest, AModalWindowAndAFileDialogOpenedFromItStandAboveTheToolWindows) {
    TForm tool("TFormToolAboveTest", TFormStyle::StayOnTop, TBorderStyle::SizeToolWin);
    tool.Show();
    test::Pump();
    ASSERT_TRUE(IsKeptAboveOthers(&tool));
    TFormDialogTest dialog;
    ASSERT_FALSE(IsKeptAboveOthers(&dialog));

    // The window manager puts a window it maps above those of its layer: the dialog, kept above like
    // the tool windows and shown after them, stands over them, and the file dialog over the dialog.
    struct TSeen {
        bool tool = false, dialog = false, fileDialog = false, dialogAfterFile = false;
    } seen;
    test::RunSoon([&] {
        seen.tool = IsKeptAboveOthers(&tool);
        seen.dialog = IsKeptAboveOthers(&dialog);
        // Save As opened from the dialog.
        test::RunSoon([&] {
            if (!test::ModalWindowShown()) return;
            seen.fileDialog = detail::KeptAbove(QApplication::activeModalWidget());
            test::KeyPressInFocus(VK_ESCAPE);
        });
        TFileDialog save;
        save.save = true;
        save.filter = "PNG|*.png";
        save.Execute(&dialog);
        test::Pump();
        seen.dialogAfterFile = IsKeptAboveOthers(&dialog);
        dialog.BitBtnCancel->Click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    test::Pump();
    EXPECT_TRUE(seen.tool);
    EXPECT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.fileDialog);
    EXPECT_TRUE(seen.dialogAfterFile) << "the file dialog closed, the dialog is still up";
    // Closed, the dialog no longer asks for a place above; shown again without a caller waiting for
    // it, it stands among the other windows.
    EXPECT_FALSE(IsKeptAboveOthers(&dialog));
    dialog.Show();
    test::Pump();
    EXPECT_FALSE(IsKeptAboveOthers(&dialog));
    dialog.Hide();
    EXPECT_TRUE(IsKeptAboveOthers(&tool));
}

TEST_F(FormTest, AModalWindowBelongsToTheWindowInUseWhenThatOneStaysOnTopOfItsOwn) {
    // A window that stays on top without belonging to the main window, as the script manager does: the
    // window manager stacks it apart, so a message box of its command must belong to it to stand above it.
    TForm manager("TFormOwnOnTopTest", TFormStyle::StayOnTop, TBorderStyle::Sizeable);
    manager.Show();
    test::Activate(&manager);
    // The command's progress window comes and goes before the message box.
    TFormDialogTest progress;
    progress.Show();
    test::Activate(&progress);
    progress.Hide();
    test::Pump();

    const auto ownerOfBoxShownBy = [](TForm* caller) {
        QWindow* owner = nullptr;
        test::RunSoon([&owner] {
            if (!test::ModalWindowShown()) return;
            owner = QApplication::activeModalWidget()->windowHandle()->transientParent();
            test::KeyPressInFocus(VK_RETURN);
        });
        ShowMessageBoxCode(caller, "", "The script stopped.", 2, 0);
        test::Pump();
        return owner;
    };
    TForm plain("TFormPlainCallerTest");
    plain.Show();
    EXPECT_EQ(ownerOfBoxShownBy(&plain), manager.WindowWidget()->windowHandle());
    // Once no window kept above is in use, a box belongs to its caller's window, as made.
    manager.Hide();
    test::Activate(&plain);
    EXPECT_EQ(ownerOfBoxShownBy(&plain), plain.WindowWidget()->windowHandle());
}

// A document window that may refuse to close.
class TMDIChildTest : public TForm {
public:
    TMDIChildTest() : TForm("TMDIChildTest", TFormStyle::MDIChild) {
        OnCloseQuery = [this](TObject*, bool& canClose) {
            asked = true;
            canClose = allow;
        };
        OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::Free; };
    }
    bool allow = true;
    bool asked = false;
};

class TMainFormTest : public TForm {
public:
    TMainFormTest() : TForm("TMainForm", TFormStyle::MDIForm) {
        SetClientSize(400, 300);
        StatusBar = new TStatusBar(this, "StatusBar");
        OnCloseQuery = [this](TObject*, bool&) { log.push_back("frame query"); };
        OnClose = [this](TObject*, TCloseAction&) { log.push_back("frame close"); };
    }
    TStatusBar* StatusBar;
    std::vector<std::string> log;
};

TEST_F(FormTest, ClosingTheFrameAsksEveryDocumentWindowFirst) {
    auto* frame = Application().CreateForm<TMainFormTest>();
    frame->Show();
    auto* a = Application().CreateForm<TMDIChildTest>();
    auto* b = Application().CreateForm<TMDIChildTest>();
    test::Pump();
    EXPECT_EQ(frame->MDIChildCount(), 2);
    EXPECT_EQ(frame->ActiveMDIChild(), b);
    EXPECT_EQ(frame->MDIChildren(0), b);  // active first

    a->allow = false;
    test::CloseBox(frame);
    EXPECT_TRUE(a->asked);
    EXPECT_TRUE(frame->log.empty());  // the refusal stops the frame's own query and close
    EXPECT_FALSE(Application().Terminated());

    a->allow = true;
    test::CloseBox(frame);
    EXPECT_EQ(frame->log, (std::vector<std::string>{"frame query", "frame close"}));
    EXPECT_TRUE(Application().Terminated());

    // A document window closed on its own is freed.
    Application().DestroyForms();
}

TEST_F(FormTest, AlignedControlsShareTheClientAreaAsThePlatformLaysThemOut) {
    TForm form("TFormAlignTest");
    form.SetClientSize(229, 369);
    auto* panel = new TPanel(&form, "Panel");
    panel->SetHeight(53);
    panel->SetAlign(TAlign::Top);
    auto* status = new TStatusBar(&form, "StatusBar");
    status->SetHeight(19);
    auto* ops = new TPanel(&form, "PanelLayerOp");
    ops->SetHeight(22);
    ops->SetAlign(TAlign::Bottom);
    auto* right = new TPanel(&form, "ScrollPlace");
    right->SetWidth(17);
    right->SetAlign(TAlign::Right);
    auto* client = new TPanel(&form, "Client");
    client->SetAlign(TAlign::Client);
    auto* anchored = new TLabel(&form, "Anchored");
    anchored->SetBounds(200, 60, 20, 13);
    anchored->SetAnchors(akTop | akRight);

    struct Expect {
        TControl* c;
        int l, t, w, h;
    };
    for (const Expect& e :
         {Expect{panel, 0, 0, 229, 53}, Expect{status, 0, 350, 229, 19}, Expect{ops, 0, 328, 229, 22},
          Expect{right, 212, 53, 17, 275}, Expect{client, 0, 53, 212, 275}}) {
        EXPECT_EQ(e.c->Left(), e.l) << e.c->Name();
        EXPECT_EQ(e.c->Top(), e.t) << e.c->Name();
        EXPECT_EQ(e.c->Width(), e.w) << e.c->Name();
        EXPECT_EQ(e.c->Height(), e.h) << e.c->Name();
    }
    form.SetClientSize(329, 369);
    EXPECT_EQ(client->Width(), 312);
    EXPECT_EQ(anchored->Left(), 300);
    panel->Hide();  // hidden controls take no room
    EXPECT_EQ(client->Top(), 0);
}

TEST_F(FormTest, ComponentsAreFoundByNameAndFormsByClassName) {
    {
        TFormDialogTest dialog;
        EXPECT_EQ(dialog.FindComponent("BitBtnOk"), dialog.BitBtnOk);
        EXPECT_EQ(dialog.FindComponent("bitbtnok"), nullptr);
        EXPECT_EQ(dialog.FindComponent(""), nullptr);
        EXPECT_EQ(FindFormByClass("TFormDialogTest"), &dialog);
        // Captions are Shift-JIS bytes held as given.
        dialog.BitBtnOk->SetCaption("&Apply");
        EXPECT_EQ(dialog.BitBtnOk->Caption(), "&Apply");
    }
    EXPECT_EQ(FindFormByClass("TFormDialogTest"), nullptr);
}

TEST_F(FormTest, FixedBordersKeepTheProgramsSizeAndFormFontsReachTheControls) {
    TFormDialogTest dialog;  // a dialog border: the user cannot drag its edges
    EXPECT_FALSE(dialog.UserSizable());
    QWidget* window = dialog.WindowWidget();
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    dialog.SetClientSize(260, 140);  // the program still sizes it
    EXPECT_EQ(dialog.ClientWidth(), 260);
    EXPECT_EQ(dialog.ClientHeight(), 140);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());

    dialog.SetBorderStyle(TBorderStyle::Sizeable);
    EXPECT_TRUE(dialog.UserSizable());
    EXPECT_LT(window->minimumWidth(), window->maximumWidth());
    for (TBorderStyle fixed : {TBorderStyle::Single, TBorderStyle::ToolWindow, TBorderStyle::None}) {
        TForm form("TFormFixedTest", TFormStyle::Normal, fixed);
        EXPECT_FALSE(form.UserSizable());
    }
    TForm tool("TFormSizeToolTest", TFormStyle::StayOnTop, TBorderStyle::SizeToolWin);
    EXPECT_TRUE(tool.UserSizable());

    // "Tahoma, height -11" as the form designer sets it: the substitute family at an 11-pixel em,
    // inherited by the controls on the form.
    dialog.SetFont("Tahoma", 11);
    const QFont font = dialog.EditName->Widget()->font();
    EXPECT_EQ(font.family().toStdString(), SubstituteFontFamily("Tahoma"));
    EXPECT_EQ(font.pixelSize(), 11);
}

}  // namespace
