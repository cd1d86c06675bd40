// Services: message boxes answer the codes of their buttons (scripted in tests), file dialogs take the
// program's filters, the colour dialog keeps its custom colours, dropped files reach the form in order,
// and monitors come from the screen list.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

#include "platform/forms_form.h"
#include "platform/services_color_dialog.h"
#include "platform/services_drop_files.h"
#include "platform/services_file_dialog.h"
#include "platform/services_folder_dialog.h"
#include "platform/services_message_box.h"
#include "platform/services_screen.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

using namespace platform;

namespace {

// The record of shown boxes outlives a test, so it is emptied before each one. Scripted answers
// are not cleared here: a test has to use up what it pushes, or a later one would receive it.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
    }
};

// Three boxes cover the caption rule: an empty default, a default that fills in for an empty
// caption, and a caption of the box's own that wins over the default.
TEST_F(ServicesTest, ScriptedMessageBoxAnswersComeBackAsTheirCodesWithTheDefaultCaption) {
    SetDefaultMessageCaption("");
    PushScriptedMessageBoxAnswer(3);
    EXPECT_EQ(ShowMessageBoxCode(nullptr, "", "Initialize windows position?", 1, 2), 3);
    SetDefaultMessageCaption("Sorvel");
    PushScriptedMessageBoxAnswer(2);
    EXPECT_EQ(ShowMessageBoxCode(nullptr, "", "Save?", 3, 3), 2);
    PushScriptedMessageBoxAnswer(1);
    EXPECT_EQ(ShowMessageBoxCode(nullptr, "TWAIN", "x", 2, 0), 1);
    const auto& shown = ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "");
    EXPECT_EQ(shown[0].text, "Initialize windows position?");
    EXPECT_EQ(shown[0].iconKind, 1);
    EXPECT_EQ(shown[0].buttonKind, 2);
    EXPECT_EQ(shown[1].caption, "Sorvel");
    EXPECT_EQ(shown[2].caption, "TWAIN");
    // Each call took exactly one answer. One left over would keep the next test's real box from
    // showing.
    EXPECT_EQ(ScriptedMessageBoxAnswersLeft(), 0);
}

TEST_F(ServicesTest, RealMessageBoxesAnswerByButtonAndEscape) {
    struct Case {
        int buttons;
        int key;       // Qt key pressed in the box
        int expected;  // answer code
    };
    // Escape: Cancel where there is one, OK in an OK box; Enter: the first button.
    const Case cases[] = {{3, Qt::Key_Escape, 2}, {0, Qt::Key_Escape, 1}, {9, Qt::Key_Return, 1},
                          {2, Qt::Key_Return, 3}, {4, Qt::Key_Escape, 2}, {1, Qt::Key_Return, 1}};
    // The key press is queued before the box opens, because ShowMessageBoxCode does not return
    // until the box closes. Kind 9 stands for the unlisted kinds, which get a lone OK.
    for (const Case& c : cases) {
        test::RunSoon([key = c.key] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // Sent straight to the box, so it passes through the box's own key handling before the
            // lambda ends.
            QApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(ShowMessageBoxCode(nullptr, "", "question", 3, c.buttons), c.expected) << c.buttons;
    }
    // A Yes/No box ignores Escape.
    test::RunSoon([] {
        QWidget* box = QApplication::activeModalWidget();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
        // The box must still be the active modal one after Escape. The click on No then ends it
        // with code 4; without that click the call below would keep waiting.
        const bool stillOpen = QApplication::activeModalWidget() == box;
        EXPECT_TRUE(stillOpen);
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ShowMessageBoxCode(nullptr, "", "yes or no", 3, 2), 4);
}

TEST_F(ServicesTest, FileDialogFiltersAndScriptedAnswers) {
    // The patterns are added even when the description already names them, hence the doubled
    // "(*.svk)", and semicolons turn into spaces.
    EXPECT_EQ(FileDialogNameFilters("Sorvel (*.svk)|*.svk|Images|*.png;*.bmp;*.jpg"),
              (std::vector<std::string>{"Sorvel (*.svk) (*.svk)", "Images (*.png *.bmp *.jpg)"}));
    EXPECT_TRUE(FileDialogNameFilters("").empty());

    TFileDialog dialog;
    dialog.filter = "Sorvel|*.svk|PSD|*.psd";
    dialog.filterIndex = 2;
    // With two files answered, fileName is the first and files holds both.
    PushScriptedFileAnswer(TScriptedFileAnswer{true, {"/tmp/a.psd", "/tmp/b.psd"}, 2});
    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.fileName, "/tmp/a.psd");
    EXPECT_EQ(dialog.files.size(), 2u);
    EXPECT_EQ(dialog.filterIndex, 2);
    EXPECT_EQ(LastFileDialog().filter, "Sorvel|*.svk|PSD|*.psd");
    // A default answer has ok false, which stands for a cancel.
    PushScriptedFileAnswer(TScriptedFileAnswer{});
    EXPECT_FALSE(dialog.Execute(nullptr));

    PushScriptedFolderAnswer("/home/user/scripts");
    EXPECT_EQ(ChooseFolder(nullptr, "folder"), "/home/user/scripts");
}

TEST_F(ServicesTest, ColourDialogKeepsCustomColoursAndLeavesTheColourOnCancel) {
    uint32_t colour = 0x123456;
    // The scripted colour differs from the starting one, so a cancel that wrote it back would be
    // noticed.
    PushScriptedColorAnswer(TScriptedColorAnswer{false, 0xFFFFFF, -1});
    EXPECT_FALSE(ChooseColorDialog(nullptr, colour));
    EXPECT_EQ(colour, 0x123456u);
    EXPECT_EQ(CustomColor(3), 0u);  // black at start
    // The last value, 3, is the custom slot that receives the colour, read back below.
    PushScriptedColorAnswer(TScriptedColorAnswer{true, 0x00FF80, 3});
    EXPECT_TRUE(ChooseColorDialog(nullptr, colour));
    EXPECT_EQ(colour, 0x00FF80u);
    EXPECT_EQ(CustomColor(3), 0x00FF80u);  // kept for the next call
    EXPECT_EQ(CustomColor(16), 0u);
}

// Records each dropped name with the length reported for it. Other messages are discarded and do
// not reach TForm::Dispatch.
class TFormDropTest : public TForm {
public:
    TFormDropTest() : TForm("TFormDropTest") {}
    void Dispatch(TMessage& msg) override {
        if (msg.Msg != WM_DROPFILES) return;
        auto* drop = reinterpret_cast<const TDropFiles*>(msg.WParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const uint32_t n = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
        for (uint32_t i = 0; i < n; ++i) {
            // Deliberately short: seven characters and the terminator fit. "/very/long/name.png"
            // is cut to "/very/l", while the returned length is still the full 19, which tells a
            // caller how much room it needs.
            char buffer[8];
            const uint32_t length = DragQueryFile(drop, i, buffer, sizeof buffer);
            opened.push_back(std::string(buffer) + ":" + std::to_string(length));
        }
    }
    std::vector<std::string> opened;
};

TEST_F(ServicesTest, DroppedFilesArriveInDropOrderAndLongNamesAreNotLost) {
    TFormDropTest form;
    SendDropFiles(&form, {"/a.svk", "/very/long/name.png", "/b"});
    EXPECT_EQ(form.opened, (std::vector<std::string>{"/a.svk:6", "/very/l:19", "/b:2"}));
}

TEST_F(ServicesTest, MonitorsAndMetricsComeFromTheScreens) {
    const std::vector<TMonitor> real = EnumMonitors();
    ASSERT_FALSE(real.empty());
    // Holds because the primary screen comes first in the list and the metric reads that same
    // screen.
    EXPECT_EQ(real[0].rect.Width(), GetSystemMetrics(SM_CXSCREEN));
    // The second monitor lies left of the primary one, so its left edge is negative and must come
    // back with its sign.
    const std::vector<TMonitor> two = {{TRect{0, 0, 1920, 1080}, 1}, {TRect{-1280, 0, 0, 1024}, 2}};
    SetMonitorsForTesting(&two);
    EXPECT_EQ(EnumMonitors().size(), 2u);
    EXPECT_EQ(EnumMonitors()[1].rect.left, -1280);
    // The override lasts for the whole process, so it is removed before other code asks for
    // monitors. The pointer override below needs the same.
    SetMonitorsForTesting(nullptr);
    const TPoint p{-5, 7};
    SetCursorPosForTesting(&p);
    EXPECT_EQ(GetCursorPos(), p);
    SetCursorPosForTesting(nullptr);
    // The top byte of a 0x00BBGGRR value is empty; the colour itself depends on the palette and is
    // not checked.
    EXPECT_EQ(GetSysColor(COLOR_MENUBAR) >> 24, 0u);
}

}  // namespace
