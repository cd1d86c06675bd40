/*
 * Keeps trees of menu items in step with Qt's actions and menus, and finds and runs shortcuts
 * itself. A new item joins its parent's list, then the menu bar or the parent's QMenu, which is
 * created for the first sub-item. Mouse choices arrive through QAction signals and keys through
 * DispatchMenuShortCut; both end in Click, which fires OnClick. A parent's Click is also the
 * updater of the items below it, so it has to run before their enabled state is read.
 */
#include "platform/forms_menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <deque>

#include "platform/app_application.h"
#include "platform/forms_form.h"
#include "platform/forms_status_bar.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

std::deque<std::string>& ScriptedPopups() {
    static std::deque<std::string> q;
    return q;
}

// Only the first status bar with AutoHint set gets the hint; without a form or such a bar nothing
// happens.
void ShowMenuHint(TForm* form, const std::string& hint) {
    if (!form) return;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* bar = dynamic_cast<TStatusBar*>(form->Components(i)); bar && bar->AutoHint()) {
            bar->ShowHintText(hint);
            return;
        }
}

}  // namespace

// The low byte is the key and the high bits are the modifiers: scCtrl | 'J' is 0x404A, so the key
// is 0x4A and the text "Ctrl+J". Function keys count from 0x6F, so 0x72 gives "F3".
std::string ShortCutToText(TShortCut sc) {
    const int vk = sc & 0xFF;
    std::string name;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        name = std::string(1, char(vk));
    else if (vk >= 0x70 && vk <= 0x87)
        name = "F" + std::to_string(vk - 0x6F);
    else if (vk >= 0x60 && vk <= 0x69)
        name = "Num " + std::to_string(vk - 0x60);
    else {
        switch (vk) {
            case 0x08:
                name = "BkSp";
                break;
            case 0x09:
                name = "Tab";
                break;
            case 0x0D:
                name = "Enter";
                break;
            case 0x1B:
                name = "Esc";
                break;
            case 0x20:
                name = "Space";
                break;
            case 0x21:
                name = "PgUp";
                break;
            case 0x22:
                name = "PgDn";
                break;
            case 0x23:
                name = "End";
                break;
            case 0x24:
                name = "Home";
                break;
            case 0x25:
                name = "Left";
                break;
            case 0x26:
                name = "Up";
                break;
            case 0x27:
                name = "Right";
                break;
            case 0x28:
                name = "Down";
                break;
            case 0x2D:
                name = "Ins";
                break;
            case 0x2E:
                name = "Del";
                break;
            case 0x6A:
                name = "*";
                break;
            case 0x6B:
                name = "+";
                break;
            case 0x6D:
                name = "-";
                break;
            case 0xBB:
                name = "+";
                break;
            case 0xBD:
                name = "-";
                break;
            default:
                // A key without a name here gives an empty text, even when modifiers are set.
                return std::string();
        }
    }
    std::string out;
    if (sc & scShift) out += "Shift+";
    if (sc & scCtrl) out += "Ctrl+";
    if (sc & scAlt) out += "Alt+";
    return out + name;
}

// ---- TMenuItem ----

TMenuItem::TMenuItem(TMenu* menu) : TComponent(nullptr, ""), menu_(menu) {}

// The owner is the menu's form, not the parent item, which is why Popup can find an item by name
// through the form. Without a parent the item has neither owner nor menu.
TMenuItem::TMenuItem(TMenuItem* parent, std::string name, const std::string& caption, TShortCut shortcut)
    : TComponent(parent && parent->menu_ ? static_cast<TComponent*>(parent->menu_->Form()) : nullptr,
                 std::move(name)),
      menu_(parent ? parent->menu_ : nullptr),
      parent_(parent),
      caption_(caption),
      shortcut_(shortcut) {
    action_ = new QAction();
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        // An item with a submenu gets its Click from aboutToShow instead.
        if (subMenu_) return;
        if (menu_ && menu_->IsPopup()) {
            QPointer<QAction> guard(action_);
            // Deferred to the event loop so that OnClick runs after Popup has returned. With
            // action_ as its context, the timer is dropped if the item is deleted first.
            QTimer::singleShot(0, action_, [this] { Click(); });
            (void)guard;
        } else {
            Click();
        }
    });
    QObject::connect(action_, &QAction::hovered, action_, [this] {
        if (menu_) ShowMenuHint(menu_->Form(), hint_);
    });
    ApplyText();
    if (parent_) {
        parent_->items_.push_back(this);
        Attach();
    }
}

TMenuItem::~TMenuItem() {
    if (parent_) {
        auto& list = parent_->items_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // Sub-items are not deleted here; clearing their parent_ keeps their own destructors from
    // reaching into this freed item.
    for (TMenuItem* child : items_) child->parent_ = nullptr;
    delete subMenu_;
    delete action_;
}

// Items directly under a main menu's root go on the bar. All others go in their parent's QMenu,
// including the top items of a popup, whose root thus gets a QMenu.
void TMenuItem::Attach() {
    if (!parent_) return;
    if (!parent_->parent_ && menu_ && !menu_->IsPopup()) {
        if (QMenuBar* bar = static_cast<TMainMenu*>(menu_)->MenuBar()) bar->addAction(action_);
    } else {
        parent_->EnsureSubMenu()->addAction(action_);
    }
}

QMenu* TMenuItem::EnsureSubMenu() {
    if (subMenu_) return subMenu_;
    subMenu_ = new QMenu();
    // A menu's root item has no action, so opening a popup's top level clicks nothing; TPopupMenu
    // fires OnPopup instead.
    if (action_) {
        action_->setMenu(subMenu_);
        // The item's updater runs each time its menu opens.
        QObject::connect(subMenu_, &QMenu::aboutToShow, subMenu_, [this] { Click(); });
    }
    return subMenu_;
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[size_t(index)];
}

// Answers -1 for an item without a parent.
int TMenuItem::MenuIndex() const {
    if (!parent_) return -1;
    auto& list = parent_->items_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TMenuItem::ApplyText() {
    if (!action_) return;
    // Set in both directions, so a separator given a real caption becomes an ordinary item again.
    action_->setSeparator(IsSeparator());
    if (IsSeparator()) {
        // Some styles draw a separator's text beside its line.
        action_->setText(QString());
        return;
    }
    QString text = ToQString(caption_);
    // The shortcut is only text here. It is not set on the QAction, so Qt does not act on the key
    // as well as DispatchMenuShortCut.
    if (shortcut_) text += QLatin1Char('\t') + QString::fromLatin1(ShortCutToText(shortcut_).c_str());
    action_->setText(text);
}

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    ApplyText();
}

void TMenuItem::SetShortCut(TShortCut shortcut) {
    shortcut_ = shortcut;
    ApplyText();
}

void TMenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (action_) action_->setEnabled(enabled);
}

void TMenuItem::SetChecked(bool checked) {
    checked_ = checked;
    if (!action_) return;
    // Qt ignores setChecked on an action that is not checkable, so this comes first. Once checked,
    // an item stays checkable.
    action_->setCheckable(checked || action_->isCheckable());
    action_->setChecked(checked);
}

void TMenuItem::SetVisible(bool visible) {
    visible_ = visible;
    if (action_) action_->setVisible(visible);
}

// Does not look at enabled_; DispatchShortCut and Popup test it before they call this for a chosen
// item.
void TMenuItem::Click() {
    Fire(OnClick, this);
}

// Searches depth first in menu order, and the first match wins. A hidden item hides its whole
// subtree, an item with sub-items never matches itself, and disabled items are still found,
// because an updater may enable them.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortcut) {
    for (TMenuItem* child : items_) {
        if (!child->visible_) continue;
        if (child->shortcut_ == shortcut && child->items_.empty()) return child;
        if (TMenuItem* found = child->FindShortCut(shortcut)) return found;
    }
    return nullptr;
}

// ---- menus ----

TMenu::TMenu(TForm* form, std::string name)
    : TComponent(form, std::move(name)), form_(form), root_(new TMenuItem(this)) {}

TMenu::~TMenu() {
    // Items are components of the form; they go first (they were created later).
    delete root_;
}

bool TMenu::DispatchShortCut(TShortCut shortcut) {
    TMenuItem* item = root_->FindShortCut(shortcut);
    if (!item) return false;
    std::vector<TMenuItem*> chain;
    for (TMenuItem* p = item->Parent(); p && p != root_; p = p->Parent()) chain.push_back(p);
    // Collected from the item upwards, then reversed so that the outermost updater runs first.
    std::reverse(chain.begin(), chain.end());
    for (TMenuItem* p : chain) p->Click();
    // Checked only after the updaters have run, since they may have just changed it. One disabled
    // item on the way up to the root is enough to refuse the key.
    for (TMenuItem* p = item; p && p != root_; p = p->Parent())
        if (!p->Enabled()) return false;
    item->Click();
    return true;
}

TMainMenu::TMainMenu(TForm* form, std::string name) : TMenu(form, std::move(name)), bar_(new QMenuBar()) {
    // Keeps the bar inside the window on platforms that have a global menu bar.
    bar_->setNativeMenuBar(false);
    // The bar lives in the form's window and may go with it.
    QObject::connect(bar_, &QObject::destroyed, bar_, [this] { bar_ = nullptr; });
    if (form) form->SetMenu(this);
}

TMainMenu::~TMainMenu() {
    if (form_ && form_->Menu() == this) form_->SetMenu(nullptr);
    if (bar_) {
        // Disconnected first, so the handler does not write to bar_ during the delete.
        QObject::disconnect(bar_, &QObject::destroyed, nullptr, nullptr);
        delete bar_;
    }
}

TPopupMenu::TPopupMenu(TForm* form, std::string name) : TMenu(form, std::move(name)) {}

void TPopupMenu::Popup(int x, int y) {
    // Fired before anything is chosen or shown, so the handler can still change the items.
    Fire(OnPopup, this);
    auto& scripted = ScriptedPopups();
    if (!scripted.empty()) {
        const std::string name = scripted.front();
        // Each Popup uses up one queued name, even if it matches no enabled item of this menu;
        // then the menu just counts as closed.
        scripted.pop_front();
        TComponent* found = form_ ? form_->FindComponent(name) : nullptr;
        auto* item = dynamic_cast<TMenuItem*>(found);
        if (item && item->Enabled() && item->Menu() == this)
            QTimer::singleShot(0, item->Action(), [item] { item->Click(); });
        return;
    }
    // A menu that never had an item has no QMenu, and nothing is shown.
    if (QMenu* menu = root_->SubMenu()) menu->exec(QPoint(x, y));
}

void PushScriptedPopupChoice(const std::string& itemName) {
    ScriptedPopups().push_back(itemName);
}

bool DispatchMenuShortCut(TForm* form, int vk, TShiftState shift) {
    TShortCut sc = TShortCut(vk & 0xFF);
    // Zero is the value of an item without a shortcut, so it would match the first such item.
    if (sc == 0) return false;
    if (shift & ssShift) sc |= scShift;
    if (shift & ssCtrl) sc |= scCtrl;
    if (shift & ssAlt) sc |= scAlt;
    // Keys of the toolkit's own windows (the file dialogs) belong to them alone.
    if (!form) return false;
    // A disabled match in this menu answers false, and the search goes on to the main form's menu.
    if (form->Menu() && form->Menu()->DispatchShortCut(sc)) return true;
    // The main window's menu answers keys of the tool windows, but not while a modal window is up:
    // the main window is disabled then.
    TForm* main = Application().MainForm();
    // Tested after the form's own menu, so a modal window's own shortcuts still work.
    if (form->IsModal() || QApplication::activeModalWidget()) return false;
    if (main && main != form && main->Menu() && main->Menu()->DispatchShortCut(sc)) return true;
    return false;
}

}  // namespace platform
