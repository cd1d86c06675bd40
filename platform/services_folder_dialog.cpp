/*
 * Hands out a queued test answer when one is waiting and otherwise runs Qt's own directory
 * chooser, then converts the choice exactly or refuses it through a message box.
 */
#include "platform/services_folder_dialog.h"

#include <QFileDialog>
#include <deque>

#include "platform/forms_form.h"
#include "platform/qt_text.h"
#include "platform/services_message_box.h"

namespace platform {

namespace {
std::deque<std::string>& ScriptedFolderAnswers() {
    static std::deque<std::string> q;
    return q;
}
}  // namespace

void PushScriptedFolderAnswer(const std::string& folder) {
    ScriptedFolderAnswers().push_back(folder);
}

std::string ChooseFolder(TForm* owner, const std::string& title) {
    if (!ScriptedFolderAnswers().empty()) {
        // Copied before the pop, which destroys the element that front() refers to.
        std::string a = ScriptedFolderAnswers().front();
        ScriptedFolderAnswers().pop_front();
        return a;
    }
    const QString dir = QFileDialog::getExistingDirectory(
        owner ? owner->WindowWidget() : nullptr, ToQString(title), QString(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dir.isEmpty()) return std::string();
    std::string sjis;
    if (!FromQStringExact(dir, sjis)) {
        // Icon 2 with button kind 0 gives a warning with a lone OK, so its answer is not needed.
        ShowMessageBoxCode(
            owner, "", FromQString(dir) + "\ncannot be used: its name has characters the program cannot use.",
            2, 0);
        return std::string();
    }
    return sjis;
}

}  // namespace platform
