// A combo box: a drop-down list (DropDownList) or an editable field with a list (DropDown). Setting
// ItemIndex, Text or Items from code fires nothing; the user's choice fires OnSelect (or OnChange when no
// OnSelect is attached), and typing fires OnChange. Unfocused, it leaves the wheel to its form.
#pragma once

#include "platform/forms_control.h"
#include "platform/forms_strings.h"

namespace platform {

enum class TComboBoxStyle : uint8_t { DropDown, DropDownList };

class TComboBox : public TControl {
public:
    TComboBox(TWinControl* parent, std::string name, TComboBoxStyle style = TComboBoxStyle::DropDownList);
    TStrings& Items() { return items_; }
    // -1 when nothing is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const;
    void SetText(const std::string& text);
    // Selects the whole text of an editable box, so that what the user types next replaces it.
    void SelectAll();
    void SetDropDownCount(int count);
    TComboBoxStyle Style() const { return style_; }

    TNotifyEvent OnSelect;
    TNotifyEvent OnChange;

private:
    void ShowItems();
    TStrings items_;
    TComboBoxStyle style_;
};

}  // namespace platform
