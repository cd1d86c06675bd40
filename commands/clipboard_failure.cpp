/*
 * Shows the language-dependent text for a failed clipboard write as a warning with an OK button.
 */
#include "commands/clipboard_failure.h"

#include "commands/command_texts.h"
#include "widgets/message_box.h"

namespace tavu {

void ShowClipboardFailure(platform::TForm* owner) {
    ShowMessageBox(owner, InLanguage(kClipboardWriteFailed), kMessageIconWarning, kMessageButtonsOk);
}

}  // namespace tavu
