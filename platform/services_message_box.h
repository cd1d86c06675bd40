// Message boxes: icon kinds (1 information, 2 exclamation, 3 question, other none), button kinds (0 OK,
// 1 OK Cancel, 2 Yes No, 3 Yes No Cancel, 4 Retry Cancel, other OK) and answer codes (1 OK, 2 Cancel,
// 3 Yes, 4 No, 5 Retry, 0 other). Every box is modal to the application; the first button is the
// default; Escape answers 2 where there is a Cancel button, 1 in an OK box, and does nothing in a Yes/No
// box. Tests script the answers: a scripted answer is taken instead of showing the box, and every box
// asked for is recorded.
#pragma once

#include <string>
#include <vector>

namespace platform {

class TForm;

// The caption used when a box is given an empty one (empty until the program sets it).
void SetDefaultMessageCaption(const std::string& caption);
const std::string& DefaultMessageCaption();

// Shows a box (texts Shift-JIS) and answers the code of the button pressed.
int ShowMessageBoxCode(TForm* owner, const std::string& caption, const std::string& text, int iconKind,
                       int buttonKind);

struct TShownMessageBox {
    std::string caption;  // after the default caption was applied
    std::string text;
    int iconKind = 0;
    int buttonKind = 0;
    int answer = 0;
};

void PushScriptedMessageBoxAnswer(int answer);
int ScriptedMessageBoxAnswersLeft();
void ClearScriptedMessageBoxAnswers();
const std::vector<TShownMessageBox>& ShownMessageBoxes();
void ClearShownMessageBoxes();

}  // namespace platform
