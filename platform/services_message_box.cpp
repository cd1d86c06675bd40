/*
 * Turns numeric icon and button kinds into a Qt message box and the pressed button back into an
 * answer code. A call first settles the caption, then either takes the oldest scripted answer or
 * builds and runs a real box; both ways end by adding an entry to the shown list. The default
 * caption, the answer queue and that list last for the whole process, so whatever one caller
 * leaves there is seen by the next.
 */
#include "platform/services_message_box.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

#include "platform/forms_form.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

std::string& Caption() {
    static std::string c;
    return c;
}

std::deque<int>& ScriptedMessageBoxAnswers() {
    static std::deque<int> q;
    return q;
}

std::vector<TShownMessageBox>& Shown() {
    static std::vector<TShownMessageBox> v;
    return v;
}

// A box whose Escape follows the platform: Cancel where there is one, OK alone, else nothing.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Null means that neither Escape nor closing the window can end the box. Set after the
    // standard buttons exist, since it points to one of them.
    QAbstractButton* escape = nullptr;

protected:
    // Escape stops here even without a button to click, so QMessageBox never applies its own
    // choice of escape button.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            if (escape) escape->click();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    // Without this, closing the window of a Yes/No box could end it with no answer chosen.
    void closeEvent(QCloseEvent* e) override {
        if (!escape) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

}  // namespace

void SetDefaultMessageCaption(const std::string& caption) {
    Caption() = caption;
}
const std::string& DefaultMessageCaption() {
    return Caption();
}

int ShowMessageBoxCode(TForm* owner, const std::string& caption, const std::string& text, int iconKind,
                       int buttonKind) {
    TShownMessageBox shown;
    shown.caption = caption.empty() ? Caption() : caption;
    shown.text = text;
    shown.iconKind = iconKind;
    shown.buttonKind = buttonKind;
    // A scripted answer is returned as it stands, without a check that the box has such a button.
    if (!ScriptedMessageBoxAnswers().empty()) {
        shown.answer = ScriptedMessageBoxAnswers().front();
        ScriptedMessageBoxAnswers().pop_front();
        Shown().push_back(shown);
        return shown.answer;
    }
    Box box(owner ? owner->WindowWidget() : nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(ToQString(shown.caption));
    box.setText(ToQString(text));
    switch (iconKind) {
        case 1:
            box.setIcon(QMessageBox::Information);
            break;
        case 2:
            box.setIcon(QMessageBox::Warning);
            break;
        case 3:
            box.setIcon(QMessageBox::Question);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    switch (buttonKind) {
        case 1:
            choices = {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
            break;
        case 2:
            choices = {{QMessageBox::Yes, 3}, {QMessageBox::No, 4}};
            break;
        case 3:
            choices = {{QMessageBox::Yes, 3}, {QMessageBox::No, 4}, {QMessageBox::Cancel, 2}};
            break;
        case 4:
            choices = {{QMessageBox::Retry, 5}, {QMessageBox::Cancel, 2}};
            break;
        default:
            choices = {{QMessageBox::Ok, 1}};
            break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    box.setDefaultButton(choices.front().button);
    // Answer 2 is Cancel in the tables above. Kind 2 has none, so escape stays null there.
    for (const Choice& c : choices)
        if (c.answer == 2) box.escape = box.button(c.button);
    // Matches the default case above: kind 9, for example, shows OK alone and Escape answers 1.
    if (buttonKind < 1 || buttonKind > 4) box.escape = box.button(QMessageBox::Ok);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button the answer keeps its initial 0.
    for (const Choice& c : choices)
        if (clicked && clicked == box.button(c.button)) shown.answer = c.answer;
    // Recorded only once the box has closed, so a box opened while this one was up comes earlier
    // in the list.
    Shown().push_back(shown);
    return shown.answer;
}

void PushScriptedMessageBoxAnswer(int answer) {
    ScriptedMessageBoxAnswers().push_back(answer);
}
void ClearScriptedMessageBoxAnswers() {
    ScriptedMessageBoxAnswers().clear();
}

int ScriptedMessageBoxAnswersLeft() {
    return int(ScriptedMessageBoxAnswers().size());
}
const std::vector<TShownMessageBox>& ShownMessageBoxes() {
    return Shown();
}
void ClearShownMessageBoxes() {
    Shown().clear();
}

}  // namespace platform
