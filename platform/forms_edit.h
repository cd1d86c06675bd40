// A one-line text field. Setting Text to a different value fires OnChange, as typing does.
#pragma once

#include "platform/forms_control.h"

namespace platform {

class TEdit : public TControl {
public:
    TEdit(TWinControl* parent, std::string name);
    std::string Text() const;
    void SetText(const std::string& text);
    void SelectAll();
    void SetReadOnly(bool readOnly);
    void SetMaxLength(int length);

    TNotifyEvent OnChange;
};

}  // namespace platform
