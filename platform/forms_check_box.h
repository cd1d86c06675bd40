// Check boxes and radio buttons. Setting Checked from code to a new value fires OnClick, as a click by
// the user does; setting the value it already has fires nothing.
#pragma once

#include "platform/forms_control.h"

namespace platform {

class TCheckBox : public TControl {
public:
    TCheckBox(TWinControl* parent, std::string name);
    bool Checked() const;
    void SetChecked(bool checked);

protected:
    void ApplyCaption() override;
};

// Radio buttons on one parent exclude each other.
class TRadioButton : public TControl {
public:
    TRadioButton(TWinControl* parent, std::string name);
    bool Checked() const;
    void SetChecked(bool checked);

protected:
    void ApplyCaption() override;
};

}  // namespace platform
