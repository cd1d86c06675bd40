// A text label. It takes the mouse like any control (so presses on it never reach the form), and its
// width follows its text in the font it has.
#pragma once

#include "platform/forms_control.h"

namespace platform {

class TLabel : public TControl {
public:
    TLabel(TWinControl* parent, std::string name);
    // Text colour (0x00BBGGRR); -1 the window text colour.
    void SetFontColor(int32_t colorref);
    int32_t FontColor() const { return fontColor_; }
    // Text from the right edge (taRightJustify) or centred.
    void SetAlignment(int alignment);
    // A label is never narrower than its text.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void ApplyCaption() override;

private:
    void FitToText();
    int32_t fontColor_ = -1;
};

}  // namespace platform
