// The main window's menus: the tree built from its table, the rule each top-level menu runs when
// it opens, and the handlers of the commands that are part of the program. An item whose command
// is not part of the program yet stays disabled, so its shortcut does nothing visible.
#include <cmath>

#include "app/main_form.h"
#include "app/main_menu_table.h"
#include "app/progress_window.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/undo_redo.h"
#include "document_window/controller_calls.h"
#include "document_window/mdi_child.h"
#include "formats/native/document_save.h"
#include "image/progress_display.h"
#include "image/time_ms.h"
#include "panels/brushes/brush_panels.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_palette.h"
#include "panels/layers/layer_panels.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "settings/preferences_exchange.h"
#include "settings/tab_settings_exchange.h"
#include "shortcuts/form_env.h"
#include "support/key_down.h"
#include "support/message_catalogue.h"
#include "support/tablet.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Builds the menu tree from table rows and keeps every item by name in items_, which the other
// menu code here looks up, so this has to run before handlers are attached. Bind gives an item its
// action and records its name in built_; DisableUnbuilt later reads that set to grey out what has
// no action. ChooseMenuItem runs a command by name as a user would, opening its top-level menu
// first so that the enabled states are fresh. ShowPreferences moves the settings through a value
// struct and writes them back only when the dialog is accepted.
void TMainForm::BuildMenus() {
    TMenuItem* parents[3] = {MainMenu->Items(), nullptr, nullptr};
    for (const TMenuRow& row : MainMenuRows()) {
        // parents[n] is the latest item that can take rows of level n. A level 0 row hangs under
        // the menu bar and becomes parents[1]; a level 1 row after it goes there and becomes
        // parents[2]; a level 2 row is a leaf. The table must therefore list a parent before its
        // children.
        TMenuItem* parent = parents[row.level];
        auto* item = new TMenuItem(parent, row.name, Utf8ToSjis(row.caption), row.shortcut);
        items_[row.name] = item;
        if (row.level < 2) parents[row.level + 1] = item;
    }
    // Item gives null for an unknown name and the result is used directly here, so these names
    // must exist in the table.
    Item("FileTabletMode0Item")->SetChecked(true);
    Item("ScriptProgressItem")->SetChecked(true);
    Item("HelpJapaneseItem")->SetChecked(true);
    Item("ScriptRecentItem")->SetEnabled(false);
    Item("WindowPerformItem")->SetEnabled(false);
    Item("WindowPerformItem")->SetVisible(false);
    Item("ViewOldItem")->SetHint(Utf8ToSjis("ベクターレイヤーが綺麗に表示されます"));
    Item("ViewNewItem")->SetHint(Utf8ToSjis("ビットマップレイヤーが綺麗に表示されます"));
    // The key after the tab is caption text only; the item's shortcut still comes from the table
    // row.
    Item("ViewRotEndItem")->SetCaption(Item("ViewRotEndItem")->Caption() + Utf8ToSjis("\t無変換"));
    Item("SelectConvertItem")->SetCaption(Item("SelectConvertItem")->Caption() + Utf8ToSjis("\tCtrl+レイヤー"));
    Item("SelectConvertAddItem")
        ->SetCaption(Item("SelectConvertAddItem")->Caption() + Utf8ToSjis("\tCtrl+Shift+レイヤー"));
}

TMenuItem* TMainForm::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

// An unknown name is skipped silently. Handlers set straight on OnClick do not enter built_, so a
// leaf item needs Bind to stay enabled.
void TMainForm::Bind(const std::string& name, std::function<void()> handler) {
    TMenuItem* item = Item(name);
    if (!item) return;
    built_.insert(name);
    item->OnClick = [handler](TObject*) { handler(); };
}

// Only ever disables: an item switched off here stays off until other code enables it.
void TMainForm::DisableUnbuilt(TMenuItem* menu) {
    for (int i = 0; i < menu->Count(); ++i) {
        TMenuItem* item = menu->Items(i);
        if (item->IsSeparator()) continue;
        if (item->Count() > 0) {
            // The submenu is settled first, so the check below sees the final state of its
            // children.
            DisableUnbuilt(item);
            bool any = false;
            for (int j = 0; j < item->Count(); ++j) any = any || item->Items(j)->Enabled();
            if (!any) item->SetEnabled(false);
        } else if (!built_.count(item->Name())) {
            item->SetEnabled(false);
        }
    }
}

// False means the name is unknown or the item is disabled; true means its click was run.
bool TMainForm::ChooseMenuItem(const std::string& name) {
    TMenuItem* item = Item(name);
    if (!item) return false;
    TMenuItem* top = item;
    while (top->Parent() && top->Parent() != MainMenu->Items()) top = top->Parent();
    // Opening the top-level menu runs its rule, which may change enabled states, so this comes
    // before they are tested. A top-level item is clicked just once, below.
    if (top != item) top->Click();
    // A disabled ancestor blocks the command even when the item itself is enabled.
    for (TMenuItem* p = item; p; p = p->Parent()) {
        if (!p->Enabled()) return false;
    }
    item->Click();
    return true;
}

bool TMainForm::IsTransforming() const {
    TMDIChild* child = GetActiveChild();
    return child && child->view.transformActive;
}

// Without an active document the action is not run, so it can take its window by reference.
void TMainForm::RunOnActive(const std::function<void(TMDIChild&)>& action) {
    if (TMDIChild* child = GetActiveChild()) action(*child);
}

void TMainForm::AttachHandlers() {
    Item("FileItem")->OnClick = [this](TObject* s) { FileItemClick(s); };
    Item("EditItem")->OnClick = [this](TObject* s) { EditItemClick(s); };
    Item("SelectItem")->OnClick = [this](TObject* s) { SelectItemClick(s); };
    Item("FilterItem")->OnClick = [this](TObject* s) { FilterItemClick(s); };
    Item("ViewItem")->OnClick = [this](TObject* s) { ViewItemClick(s); };
    Item("WindowItem")->OnClick = [this](TObject* s) { WindowItemClick(s); };
    AttachSnapMenu();
    Item("ScriptItem")->OnClick = [this](TObject* s) { ScriptItemClick(s); };
    // Help has no rule of its own beyond disabling the items without a handler.
    Item("HelpItem")->OnClick = [this](TObject*) { DisableUnbuilt(Item("HelpItem")); };

    AttachFileMenu();
    AttachEditMenu();
    AttachSelectMenu();

    AttachViewMenu();
    AttachFilterMenu();
    AttachWindowMenu();
    AttachScriptMenu();

    AttachCanvasCommands();
}

// --- handlers

bool TMainForm::ShowPreferences() {
    auto* form = dynamic_cast<TFormEnv*>(FindFormByClass("TFormEnv"));
    // Also false when the preferences window does not exist, not just when it is cancelled.
    if (!form) return false;
    TPreferenceValues v;
    v.thumbSave = thumbSave;
    v.thumbFolder = thumbFolder;
    v.thumbFolderName = thumbFolderName;
    v.thumbWidth = thumbWidth;
    v.textSave = textSave;
    v.autoBackup = autoBackup;
    v.autoBackupFolderName = autoBackupFolderName;
    v.tailMode = tailMode;
    v.frameMarginX = system.frameMarginX;
    v.frameMarginY = system.frameMarginY;
    v.frameMarginUnit = system.frameMarginUnit;
    v.skipGridWhileSnapping = system.skipGrid != 0;
    v.fileLock = fileLock;
    v.fileLockUser = fileLockUser;
    v.naviHighQuality = naviHighQuality;
    v.zoomAtCentre = system.zoomCenter != 0;
    v.viewRotationStep = system.viewRotationStep;
    // The copy-back loops after the dialog must cover the same ranges as these, or edited names
    // would be lost.
    for (int i = 0; i < 6; ++i) {
        v.brushLabels[i] = brushSetLabels[i];
        v.patternLabels[i] = patternSetLabels[i];
        v.paletteLabels[i] = paletteSetLabels[i];
    }
    for (int i = 0; i < 14; ++i) v.layerNames[i] = layerNames[i];
    // On false the fields are still as they were, since the dialog worked on v alone.
    if (!RunPreferences(*form, v, MDIChildCount() > 0)) return false;
    thumbSave = v.thumbSave;
    thumbFolder = v.thumbFolder;
    thumbFolderName = v.thumbFolderName;
    thumbWidth = v.thumbWidth;
    textSave = v.textSave;
    autoBackup = v.autoBackup;
    autoBackupFolderName = v.autoBackupFolderName;
    tailMode = v.tailMode;
    system.frameMarginX = v.frameMarginX;
    system.frameMarginY = v.frameMarginY;
    system.frameMarginUnit = v.frameMarginUnit;
    system.skipGrid = v.skipGridWhileSnapping ? 1 : 0;
    fileLock = v.fileLock;
    fileLockUser = v.fileLockUser;
    naviHighQuality = v.naviHighQuality;
    system.zoomCenter = v.zoomAtCentre ? 1 : 0;
    // Steps from 1 to 360 are kept, so 45 stays 45, while 0 or 361 becomes 30.
    system.viewRotationStep = v.viewRotationStep >= 1 && v.viewRotationStep <= 360 ? v.viewRotationStep : 30;
    for (int i = 0; i < 6; ++i) {
        brushSetLabels[i] = v.brushLabels[i];
        patternSetLabels[i] = v.patternLabels[i];
        paletteSetLabels[i] = v.paletteLabels[i];
    }
    for (int i = 0; i < 14; ++i) layerNames[i] = v.layerNames[i];
    // The open documents save with the new options from their next save on.
    SyncDocumentWindowHost();
    UpdateViewMenuShortcuts();
    // The set names may have changed: the brush and palette windows show them in their lists.
    if (FormBrush) FormBrush->UpdateSetCombos();
    if (FormPalette) FormPalette->UpdateSetCombo();
    return true;
}

}  // namespace tavu
