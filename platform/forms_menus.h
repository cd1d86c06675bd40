// Menus: the main menu of a form, popup menus and their items. An item with sub-items runs its OnClick
// when its menu opens, and again before the shortcut of any item below it acts (the Parts enable and
// check their items there); a disabled item ignores its shortcut. Shortcuts are the platform's words:
// a virtual-key code plus scShift, scCtrl and scAlt; they are shown after a tab in the caption.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms_component.h"
#include "platform/forms_types.h"

class QAction;
class QMenu;
class QMenuBar;

namespace platform {

class TForm;
class TMenu;

using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// "Ctrl+S", "Shift+Ins", "Del", "F3" ...
std::string ShortCutToText(TShortCut shortcut);

class TMenuItem : public TComponent {
public:
    // A new last item under parent (a menu's Items() or another item).
    TMenuItem(TMenuItem* parent, std::string name, const std::string& caption = std::string(),
              TShortCut shortcut = 0);
    ~TMenuItem() override;

    TMenuItem* Parent() const { return parent_; }
    TMenu* Menu() const { return menu_; }
    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const;
    int MenuIndex() const;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TShortCut ShortCut() const { return shortcut_; }
    void SetShortCut(TShortCut shortcut);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    bool IsSeparator() const { return caption_ == "-"; }

    // What choosing the item does: OnClick.
    void Click();

    TNotifyEvent OnClick;

    // Toolkit side.
    QAction* Action() const { return action_; }
    QMenu* SubMenu() const { return subMenu_; }
    // The item of that shortcut in this item's tree, or null.
    TMenuItem* FindShortCut(TShortCut shortcut);

private:
    friend class TMenu;
    TMenuItem(TMenu* menu);
    void ApplyText();
    QMenu* EnsureSubMenu();
    void Attach();

    TMenu* menu_ = nullptr;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    std::string caption_;
    std::string hint_;
    TShortCut shortcut_ = 0;
    bool enabled_ = true;
    bool checked_ = false;
    bool visible_ = true;
    QAction* action_ = nullptr;
    QMenu* subMenu_ = nullptr;
};

class TMenu : public TComponent {
public:
    ~TMenu() override;
    TMenuItem* Items() const { return root_; }
    TForm* Form() const { return form_; }
    // Runs the updaters above the item of that shortcut, then the item when it is enabled. Answers
    // whether an enabled item took the key.
    bool DispatchShortCut(TShortCut shortcut);
    virtual bool IsPopup() const = 0;

protected:
    TMenu(TForm* form, std::string name);
    TForm* form_;
    TMenuItem* root_;
};

class TMainMenu : public TMenu {
public:
    TMainMenu(TForm* form, std::string name);
    ~TMainMenu() override;
    QMenuBar* MenuBar() const { return bar_; }
    bool IsPopup() const override { return false; }

private:
    QMenuBar* bar_;
};

class TPopupMenu : public TMenu {
public:
    TPopupMenu(TForm* form, std::string name);
    bool IsPopup() const override { return true; }
    // Shows the menu at a screen position and returns when it closes; the chosen item's OnClick runs
    // afterwards, from the event loop.
    void Popup(int x, int y);

    TNotifyEvent OnPopup;
};

// Tests: the next Popup chooses the item of that name instead of showing the menu ("" closes it).
void PushScriptedPopupChoice(const std::string& itemName);

// The key dispatcher: the shortcut of vk with the modifiers held, searched in form's menu, then in the
// main form's. Answers whether an enabled item took it.
bool DispatchMenuShortCut(TForm* form, int vk, TShiftState shift);

}  // namespace platform
