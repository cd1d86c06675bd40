/*
 * Both public functions pass their own failure text to one helper, which asks the desktop to open
 * the target and reports a refusal.
 */
#include "widgets/desktop_open.h"

#include "platform/shell_open.h"
#include "support/language_text.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

const TLanguageText kFolderNotOpened = {u8"フォルダを開けませんでした", u8"Could not open the folder."};
const TLanguageText kPageNotOpened = {u8"ページを開けませんでした", u8"Could not open the page."};

bool OpenWithDesktop(platform::TForm* owner, const std::string& target, const TLanguageText& failure) {
    bool opened = false;
    {
        // The inner block ends the wait before any message box, so the user doesn't answer it
        // under the hourglass.
        CWaitCursorScope wait;
        opened = platform::ShellOpen(target);
    }
    // The target follows after a blank line, untranslated.
    if (!opened)
        ShowMessageBox(owner, InLanguage(failure) + "\n\n" + target, kMessageIconWarning, kMessageButtonsOk);
    return opened;
}

}  // namespace

bool OpenFolderWithDesktop(platform::TForm* owner, const std::string& folder) {
    return OpenWithDesktop(owner, folder, kFolderNotOpened);
}

bool OpenPageWithDesktop(platform::TForm* owner, const std::string& address) {
    return OpenWithDesktop(owner, address, kPageNotOpened);
}

}  // namespace tavu
