// The one way the program asks the user something or tells a failure: a modal message box over its
// owner, titled with the program's default caption unless the caller brings its own.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class TForm;
}

namespace tavu {

// Icon kinds.
constexpr uint8_t kMessageIconNone = 0, kMessageIconInformation = 1, kMessageIconWarning = 2,
                  kMessageIconQuestion = 3;
// Button kinds.
constexpr uint8_t kMessageButtonsOk = 0, kMessageButtonsOkCancel = 1, kMessageButtonsYesNo = 2,
                  kMessageButtonsYesNoCancel = 3, kMessageButtonsRetryCancel = 4;
// Answers.
constexpr uint8_t kMessageAnswerOk = 1, kMessageAnswerCancel = 2, kMessageAnswerYes = 3, kMessageAnswerNo = 4,
                  kMessageAnswerRetry = 5;

// The default caption (Shift-JIS): empty until the main window sets it, once, as it is created.
void SetMessageBoxCaption(const std::string& caption);

// Shows text (Shift-JIS) under the caption (the default caption when empty) and waits for the answer;
// 0 for an answer that has no code above, and for a box that could not be shown.
uint8_t ShowCaptionedMessageBox(platform::TForm* owner, const std::string& caption, const std::string& text,
                                uint8_t icon, uint8_t buttons);
uint8_t ShowMessageBox(platform::TForm* owner, const std::string& text, uint8_t icon, uint8_t buttons);

}  // namespace tavu
