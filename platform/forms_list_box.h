// A list of strings the user picks one from. OnClick follows a choice by the user; setting ItemIndex
// from code fires nothing.
#pragma once

#include "platform/forms_control.h"
#include "platform/forms_strings.h"

namespace platform {

class TListBox : public TControl {
public:
    TListBox(TWinControl* parent, std::string name);
    TStrings& Items() { return items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetItemHeight(int height);

private:
    void ShowItems();
    TStrings items_;
    int itemHeight_ = 13;
};

}  // namespace platform
