// A multi-line text field whose Lines are a string list. It keeps one level of undo of its own, as the
// platform's memo does.
#pragma once

#include "platform/forms_control.h"
#include "platform/forms_strings.h"

namespace platform {

// Scroll bars a memo shows all the time, whether or not its text needs them.
enum class TScrollStyle { None, Horizontal, Vertical, Both };

class TMemo : public TControl {
public:
    TMemo(TWinControl* parent, std::string name);
    TStrings& Lines() { return lines_; }
    std::string Text() const { return lines_.Text(); }
    void SetText(const std::string& text) { lines_.SetText(text); }
    // The text from and to a file (Shift-JIS path), lines ending in CR LF when saved.
    bool LoadFromFile(const std::string& sjisPath) { return lines_.LoadFromFile(sjisPath); }
    bool SaveToFile(const std::string& sjisPath) const { return lines_.SaveToFile(sjisPath); }
    void SetWordWrap(bool wrap);
    // Until this is called the scroll bars come and go with the text.
    void SetScrollBars(TScrollStyle style);
    void SetReadOnly(bool readOnly);
    // Font of the text: face (Shift-JIS, substituted like every font), em height in pixels.
    void SetFont(const std::string& face, int pixelHeight);

    bool CanUndo() const { return canUndo_; }
    void Undo();
    void ClearUndo() { canUndo_ = false; }

    TNotifyEvent OnChange;

private:
    void ShowLines();
    TStrings lines_;
    std::string undoText_;
    std::string lastText_;
    bool canUndo_ = false;
    bool syncing_ = false;
};

}  // namespace platform
