// Every place that hands a folder or a page to the desktop, reached as a user reaches it, with a
// desktop that cannot open anything: each says so, naming the folder or the address.
#include <functional>
#include <string>

#include "app/shell_fixture.h"
#include "brush/pattern_library.h"
#include "panels/brushes/form_brush.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/shell_open.h"
#include "script/script_windows.h"
#include "script/script_windows_texts.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

using namespace platform;

// Both expectations of the test rest on this fixture: the replaced opener counts each request and
// refuses it, and the message boxes are recorded and answered from a script.
class DesktopOpen : public ShellFixture {
protected:
    void SetUp() override {
        ClearScriptedMessageBoxAnswers();
        // Returning false is what makes the callers take their failure path. The lambda holds
        // this, so it must not stay installed longer than the fixture lives.
        SetShellOpenerForTesting([this](const std::string&) {
            ++asked_;
            return false;
        });
    }
    void TearDown() override {
        SetShellOpenerForTesting(nullptr);
        ClearScriptedMessageBoxAnswers();
        ShellFixture::TearDown();
    }
    // Requests since the current case began; the loop sets it back to 0 before each one.
    int asked_ = 0;
};

TEST_F(DesktopOpen, APlaceTheDesktopCannotOpenIsNamed) {
    const std::string settings = main_->settingsFolder;
    const std::string folderNotOpened = "フォルダを開けませんでした\n\n";
    // The expected texts are built here, before any case has run, so the folders in them are those
    // in force at the start; a case that changed one would break the comparison.
    const struct {
        const char* what;
        std::function<void()> user;
        std::string said;
    } cases[] = {
        {"Help > Open Setting Folder", [] { main_->ChooseMenuItem("HelpFolderItem"); },
         folderNotOpened + settings},
        {"the pattern page's Open Folder",
         [] {
             FormBrush->SetPage(1);
             test::ChooseMenuItem(FormBrush->TextureFolderItem);
         },
         folderNotOpened + GetPatternSetFolder(settings, FormBrush->CurrentPatternSet())},
        {"File > New's template folder",
         [] {
             // Queued before the menu item is chosen, because the steps have to run while the
             // dialog is open; the Cancel click at their end closes it.
             test::RunSoon([] {
                 TFormNew& form = NewImageForm();
                 test::Click(form.ButtonTemplate, 5, 5);
                 form.BitBtnCancel->Click();
             });
             main_->ChooseMenuItem("FileNewItem");
         },
         folderNotOpened + NewImageForm().templateFolder},
        {"the script manager's root folder",
         [] {
             main_->ChooseMenuItem("ScriptManageItem");
             test::Pump();
             test::OpenMenu(FormScriptManage()->ScriptItem);
             test::ChooseMenuItem(FormScriptManage()->ScriptRootOpenItem);
             FormScriptManage()->BitBtnCancel->Click();
         },
         folderNotOpened + FormScriptManage()->rootFolder},
        {"the script language's page",
         [] {
             test::RunSoon([] {
                 test::Click(FormScriptAbout()->LabelURL, 5, 5);
                 FormScriptAbout()->BitBtn1->Click();
             });
             main_->ChooseMenuItem("ScriptAboutItem");
         },
         std::string("ページを開けませんでした\n\n") + kScriptLanguageUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked_ = 0;
        ClearShownMessageBoxes();
        // The answer has to be waiting before the action runs, since the box comes up during it.
        PushScriptedMessageBoxAnswer(kMessageAnswerOk);
        c.user();
        test::Pump();
        EXPECT_EQ(asked_, 1) << "the desktop was asked";
        // An assertion, not an expectation, because the lines below index the first box; a failure
        // here also skips the remaining cases.
        ASSERT_EQ(ShownMessageBoxes().size(), 1u);
        // The box holds its text in Shift-JIS, while the expected strings are UTF-8.
        EXPECT_EQ(SjisToUtf8(ShownMessageBoxes()[0].text), c.said);
        EXPECT_EQ(ShownMessageBoxes()[0].iconKind, int(kMessageIconWarning));
    }
}

}  // namespace
}  // namespace tavu
