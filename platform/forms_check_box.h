// Check boxes and radio buttons. Setting Checked from code to a new value fires OnClick, as a click by
// the user does; setting the value it already has fires nothing. Both grow to show their whole
// caption in the font they have (never narrower than laid out; nothing else moves).
#pragma once

#include "platform/forms_control.h"

namespace platform {

class TCheckBox : public TControl {
public:
    TCheckBox(TWinControl* parent, std::string name);
    bool Checked() const;
    void SetChecked(bool checked);
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void ApplyCaption() override;

private:
    int laidOutWidth_ = 0;
};

// Radio buttons on one parent exclude each other.
class TRadioButton : public TControl {
public:
    TRadioButton(TWinControl* parent, std::string name);
    bool Checked() const;
    void SetChecked(bool checked);
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void ApplyCaption() override;

private:
    int laidOutWidth_ = 0;
};

}  // namespace platform
