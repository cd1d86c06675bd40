// The Window and Help menus: showing and hiding the tool windows one by one or all at once with the
// Tab key, resetting their places, the place of new document windows, the list of open documents,
// the about box, the settings folder and the switch of the interface language.
#include <algorithm>
#include <string>
#include <vector>

#include "app/form_analyze.h"
#include "app/main_form.h"
#include "app/tool_window_layout.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "image/runtime_info.h"
#include "panels/brushes/brush_panels.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/services_screen.h"
#include "settings/tab_settings_exchange.h"
#include "shortcuts/form_tab.h"
#include "support/message_catalogue.h"
#include "widgets/desktop_open.h"
#include "widgets/english_interface.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

constexpr uint32_t kToggleGuardMs = 300;
constexpr uint8_t kMessageResetPositions = 15;
constexpr uint8_t kMessageHideWindows = 122;
constexpr uint8_t kMessageShowWindows = 123;

// The Window menu's item of each tool window it shows and hides.
struct TWindowItem {
    const char* item;
    TToolWindowSlot slot;
};
constexpr TWindowItem kWindowItems[] = {
    {"WindowNaviItem", kToolNavi},       {"WindowLayerItem", kToolLayer},
    {"WindowObjectItem", kToolObject},   {"WindowBrushItem", kToolBrush},
    {"WindowBrushControlItem", kToolBrushControl}, {"WindowColorItem", kToolColor},
    {"WindowPaletteItem", kToolPalette},
};

}  // namespace

void TMainForm::RegisterToolWindow(TToolWindowSlot slot, TForm* form, bool* visibleFlag,
                                   std::function<void()> resetPosition) {
    toolHooks.windows[slot] = {form, visibleFlag, std::move(resetPosition)};
}

void TMainForm::AttachWindowMenu() {
    using Handler = void (TMainForm::*)(TObject*);
    const std::pair<const char*, Handler> items[] = {
        {"WindowNaviItem", &TMainForm::WindowNaviItemClick},
        {"WindowLayerItem", &TMainForm::WindowLayerItemClick},
        {"WindowObjectItem", &TMainForm::WindowObjectItemClick},
        {"WindowBrushItem", &TMainForm::WindowBrushItemClick},
        {"WindowBrushControlItem", &TMainForm::WindowBrushControlItemClick},
        {"WindowColorItem", &TMainForm::WindowColorItemClick},
        {"WindowPaletteItem", &TMainForm::WindowPaletteItemClick},
        {"WindowPerformItem", &TMainForm::WindowPerformItemClick},
        {"WindowStrokeItem", &TMainForm::WindowStrokeItemClick},
        {"WindowTabItem", &TMainForm::WindowTabItemClick},
        {"WindowTabSettingItem", &TMainForm::WindowTabSettingItemClick},
        {"WindowInitItem", &TMainForm::WindowInitItemClick},
        {"WindowCanvasFixItem", &TMainForm::WindowCanvasFixItemClick},
        {"MDIChildItem0", &TMainForm::MDIChildItem0Click},
        {"MDIChildItem1", &TMainForm::MDIChildItem1Click},
        {"MDIChildItem2", &TMainForm::MDIChildItem2Click},
        {"MDIChildItem3", &TMainForm::MDIChildItem3Click},
        {"MDIChildItem4", &TMainForm::MDIChildItem4Click},
        {"HelpVersionItem", &TMainForm::HelpVersionItemClick},
        {"HelpFolderItem", &TMainForm::HelpFolderItemClick},
        {"HelpJapaneseItem", &TMainForm::HelpJapaneseItemClick},
        {"HelpEnglishItem", &TMainForm::HelpEnglishItemClick},
        {"HelpSaveLangItem", &TMainForm::HelpSaveLangItemClick},
    };
    for (const auto& [name, handler] : items) {
        const Handler h = handler;
        Bind(name, [this, h] {
            if (!IsCommandRefused()) (this->*h)(this);
        });
    }
    RegisterEnglishCaptions();
}

// --- Window menu

void TMainForm::WindowItemClick(TObject*) {
    Item("MDIChildSepalate")->SetVisible(false);
    TMDIChild* active = GetActiveChild();
    for (int i = 0; i < 5; ++i) {
        TMenuItem* item = Item("MDIChildItem" + std::to_string(i));
        item->SetVisible(false);
        if (active && i < MDIChildCount()) {
            auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
            Item("MDIChildSepalate")->SetVisible(true);
            std::string caption = "&";
            caption += std::to_string(i + 1);
            caption += ' ';
            if (child && child->document) caption += child->document->GetName();
            item->SetCaption(caption);
            item->SetChecked(child == active);
            item->SetVisible(true);
        }
    }
    Item("WindowTabItem")->SetCaption(GetMessageText(toolWindowsShown ? kMessageHideWindows : kMessageShowWindows));
    Item("WindowTabSettingItem")->SetEnabled(toolWindowsShown);
    // A tool window that is not part of the program yet has nothing to show.
    for (const TWindowItem& w : kWindowItems) {
        TForm* form = toolHooks.windows[w.slot].form;
        Item(w.item)->SetEnabled(form != nullptr);
        Item(w.item)->SetChecked(form && form->Visible());
    }
    Item("WindowPerformItem")->SetVisible(false);
    Item("WindowPerformItem")->SetEnabled(false);
    // The stroke analyser shows the strokes of the active document.
    if (TForm* form = FindFormByClass("TFormStrokeAnalyze")) {
        Item("WindowStrokeItem")->SetVisible(true);
        Item("WindowStrokeItem")->SetEnabled(true);
        Item("WindowStrokeItem")->SetChecked(form->Visible());
    } else {
        Item("WindowStrokeItem")->SetEnabled(false);
    }
    bool movable = false;
    if (active && active->WindowState() == TWindowState::Normal) {
        movable = active->Left() != childLeft || active->Top() != childTop || active->Width() != childWidth ||
                  active->Height() != childHeight;
    }
    Item("WindowCanvasFixItem")->SetEnabled(movable);
}

namespace {

// Shows or hides a tool window and remembers the choice for the Tab key.
void ToggleToolWindow(const TToolWindowEntry& entry) {
    if (!entry.form) return;
    entry.form->SetVisible(!entry.form->Visible());
    if (entry.visibleFlag) *entry.visibleFlag = entry.form->Visible();
}

}  // namespace

void TMainForm::WindowNaviItemClick(TObject*) {
    ToggleToolWindow(toolHooks.windows[kToolNavi]);
    RefreshAfterCommand();
}

void TMainForm::WindowLayerItemClick(TObject*) {
    ToggleToolWindow(toolHooks.windows[kToolLayer]);
    RefreshAfterCommand();
}

void TMainForm::WindowObjectItemClick(TObject*) {
    ToggleToolWindow(toolHooks.windows[kToolObject]);
    RefreshAfterCommand();
}

void TMainForm::WindowBrushItemClick(TObject*) {
    ToggleToolWindow(toolHooks.windows[kToolBrush]);
    RefreshAfterCommand();
}

void TMainForm::WindowBrushControlItemClick(TObject*) {
    ToggleToolWindow(toolHooks.windows[kToolBrushControl]);
    RefreshAfterCommand();
}

void TMainForm::WindowColorItemClick(TObject*) {
    ToggleToolWindow(toolHooks.windows[kToolColor]);
    RefreshAfterCommand();
}

void TMainForm::WindowPaletteItemClick(TObject*) {
    ToggleToolWindow(toolHooks.windows[kToolPalette]);
    RefreshAfterCommand();
}

void TMainForm::WindowPerformItemClick(TObject*) {
    if (TForm* form = FindFormByClass("TFormAnalyze")) form->SetVisible(!form->Visible());
}

void TMainForm::WindowStrokeItemClick(TObject*) {
    ToggleStrokeAnalyzeWindow();
}

void TMainForm::ToggleToolWindows() {
    const uint32_t now = Now();
    if (now - lastToolToggle < kToggleGuardMs) return;
    {
        CWaitCursorScope wait;
        for (int i = 0; i < kToolWindowCount; ++i) {
            const TToolWindowEntry& w = toolHooks.windows[i];
            if (!w.form) continue;
            if (toolWindowsShown) {
                if (tabHide[i]) w.form->Hide();
            } else {
                w.form->SetVisible(w.visibleFlag && *w.visibleFlag);
            }
        }
        BringToFront();
    }
    toolWindowsShown = !toolWindowsShown;
    lastToolToggle = Now();
}

void TMainForm::WindowTabItemClick(TObject*) {
    ToggleToolWindows();
    RefreshAfterCommand();
}

void TMainForm::WindowTabSettingItemClick(TObject*) {
    if (auto* form = dynamic_cast<TFormTab*>(FindFormByClass("TFormTab"))) RunTabSettings(*form, tabHide);
    RefreshAfterCommand();
}

void TMainForm::WindowInitItemClick(TObject*) {
    if (ShowMessageBox(this, GetMessageText(kMessageResetPositions), kMessageIconInformation,
                       kMessageButtonsOkCancel) != kMessageAnswerOk) {
        return;
    }
    ResetToolWindowPositions();
    RefreshAfterCommand();
}

void TMainForm::ResetToolWindowPositions() {
    // Each window goes to its own default place first, which also shows it at its default size.
    for (TToolWindowSlot slot : {kToolNavi, kToolAlign, kToolLayer, kToolObject}) {
        if (toolHooks.windows[slot].resetPosition) toolHooks.windows[slot].resetPosition();
    }
    ResetBrushPanelPositions();
    if (auto* analyze = dynamic_cast<TFormAnalyze*>(FindFormByClass("TFormAnalyze"))) analyze->PlaceDefault();
    ArrangeToolWindows();
}

namespace {

// The screen that shows most of the window at left, top, width, height (the first screen when none
// does).
TRect ScreenOfWindow(int32_t left, int32_t top, int32_t width, int32_t height) {
    const std::vector<TMonitor> monitors = EnumMonitors();
    if (monitors.empty()) return TRect{left, top, left + width, top + height};
    TRect best = monitors.front().rect;
    int64_t bestArea = -1;
    for (const TMonitor& m : monitors) {
        const int64_t w = std::min(m.rect.right, left + width) - std::max(m.rect.left, left);
        const int64_t h = std::min(m.rect.bottom, top + height) - std::max(m.rect.top, top);
        const int64_t area = w > 0 && h > 0 ? w * h : 0;
        if (area > bestArea) {
            best = m.rect;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace

void TMainForm::ArrangeToolWindows() {
    // The columns stand below the menu bar and above the status bar, against the right edge, and on
    // the screen: a main window larger than the screen or partly off it keeps them where they can
    // be seen.
    const TRect screen = ScreenOfWindow(Left(), Top(), Width(), Height());
    const int32_t left = std::max<int32_t>(Left(), screen.left);
    const int32_t right = std::min<int32_t>(Left() + Width() - 2, screen.right);
    const int32_t top = std::max<int32_t>(ClampBelowMenuBar(Top()), screen.top);
    const int32_t bottom = std::min<int32_t>(Top() + Height() - StatusBar->Height() - 4, screen.bottom);
    const NRECT area(left, top, std::max(0, right - left), std::max(0, bottom - top));
    NRECT sizes[kToolWindowCount];
    int32_t lowest[kToolWindowCount] = {};
    for (int i = 0; i < kToolWindowCount; ++i) {
        if (TForm* form = toolHooks.windows[i].form) {
            sizes[i] = NRECT(0, 0, form->Width(), form->Height());
            // On a small screen the windows the user may size are made lower.
            lowest[i] = form->UserSizable() ? std::min(form->Height(), kLowestToolWindow) : form->Height();
        }
    }
    const TToolWindowLayout layout = LayOutToolWindows(area, sizes, lowest);
    for (int i = 0; i < kToolWindowCount; ++i) {
        const NRECT& r = layout.windows[i];
        if (TForm* form = toolHooks.windows[i].form; form && r.width > 0) form->SetBounds(r.x, r.y, r.width, r.height);
    }
    // New document windows take the free area left of the columns, the whole height of the
    // workspace as far as the screen shows it.
    const TPoint client = ClientToScreen(TPoint{0, 0});
    const int32_t workspace = ClientHeight() - StatusBar->Height();
    childLeft = 0;
    childTop = 0;
    childWidth = std::max<int32_t>(100, int32_t(layout.free.Right()) - client.x - 4);
    childHeight = std::max<int32_t>(100, std::min<int32_t>(workspace, screen.bottom - client.y));
    SyncDocumentWindowHost();
}

void TMainForm::ArrangeToolWindowsWithFrames() {
    const int32_t left = childLeft, top = childTop, width = childWidth, height = childHeight;
    ArrangeToolWindows();
    if (childLeft == left && childTop == top && childWidth == width && childHeight == height) return;
    for (int i = 0; i < MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
        if (!child || child->WindowState() != TWindowState::Normal || child->Left() != left || child->Top() != top ||
            child->Width() != width || child->Height() != height)
            continue;
        child->SetBounds(childLeft, childTop, childWidth, childHeight);
        PrepareDocumentWindow(child);
    }
}

bool TMainForm::StartWindowsFramed() const {
    if (!FrameSeen()) return false;
    for (const TToolWindowEntry& w : toolHooks.windows) {
        if (w.form && w.form->Visible() && !w.form->FrameSeen()) return false;
    }
    return true;
}

void TMainForm::WindowCanvasFixItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || child->WindowState() != TWindowState::Normal) return;
    childLeft = child->Left();
    childTop = child->Top();
    childWidth = child->Width();
    childHeight = child->Height();
}

void TMainForm::ActivateChildWindow(int32_t index) {
    if (index < 0 || index >= MDIChildCount()) return;
    TForm* child = MDIChildren(index);
    child->Show();
    child->BringToFront();
    child->SetFocus();
    if (child->WindowState() == TWindowState::Minimized) child->SetWindowState(TWindowState::Normal);
    RefreshAfterCommand();
}

void TMainForm::MDIChildItem0Click(TObject*) { ActivateChildWindow(0); }
void TMainForm::MDIChildItem1Click(TObject*) { ActivateChildWindow(1); }
void TMainForm::MDIChildItem2Click(TObject*) { ActivateChildWindow(2); }
void TMainForm::MDIChildItem3Click(TObject*) { ActivateChildWindow(3); }
void TMainForm::MDIChildItem4Click(TObject*) { ActivateChildWindow(4); }

int32_t TMainForm::ClampBelowMenuBar(int32_t y) const {
    const int32_t below = Top() + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                          GetSystemMetrics(SM_CYFRAME) + 8;
    return y > below ? y : below;
}

// --- Help menu

void TMainForm::HelpVersionItemClick(TObject*) {
    if (TForm* about = FindFormByClass("TAboutBox")) about->ShowModal();
    RefreshAfterCommand();
}

void TMainForm::HelpFolderItemClick(TObject*) {
    OpenFolderWithDesktop(this, settingsFolder);
}

void TMainForm::SelectJapanese() {
    // Back to the state of the start. The menu offers no way back once English is chosen; this serves a
    // window that must start over in Japanese (the tests' fixture between cases).
    Item("HelpJapaneseItem")->SetEnabled(true);
    Item("HelpJapaneseItem")->SetChecked(true);
    Item("HelpEnglishItem")->SetEnabled(true);
    Item("HelpEnglishItem")->SetChecked(false);
    if (GetRuntimeInfo().language == 0) return;
    GetRuntimeInfo().language = 0;
    ApplyJapaneseInterface();
    ApplyEventFlags(kEventSnapPanel);  // the snap window's caption names the mode
    UpdateSnapList();                  // and so does the Snap menu's list of guides
    RefreshStatusTexts();
}

void TMainForm::SelectEnglish() {
    // The switch is one-way while the program runs: both items grey, English checked.
    Item("HelpJapaneseItem")->SetEnabled(false);
    Item("HelpJapaneseItem")->SetChecked(false);
    Item("HelpEnglishItem")->SetEnabled(false);
    Item("HelpEnglishItem")->SetChecked(true);
    if (GetRuntimeInfo().language == 1) return;
    GetRuntimeInfo().language = 1;
    ApplyEnglishInterface();
    ApplyEventFlags(kEventSnapPanel);  // the snap window's caption names the mode
    UpdateSnapList();                  // and so does the Snap menu's list of guides
    RefreshStatusTexts();
}

void TMainForm::HelpJapaneseItemClick(TObject*) {
    // Only reachable while Japanese is the language: nothing to put back.
    GetRuntimeInfo().language = 0;
    RefreshAfterCommand();
}

void TMainForm::HelpEnglishItemClick(TObject*) {
    SelectEnglish();
    RefreshAfterCommand();
}

void TMainForm::HelpSaveLangItemClick(TObject*) {
    TMenuItem* item = Item("HelpSaveLangItem");
    item->SetChecked(!item->Checked());
    RefreshAfterCommand();
}

}  // namespace tavu
