// The main window's keys: what is pressed in the main window or a tool window goes to the active
// document window, and the shortcut commands that are not menu items (tools, colours, brushes,
// snap modes, interpolation, fit) act wherever the focus is. Without a document the watch timer
// polls them.
#include <cmath>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "document/document_busy.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "document_window/controller_calls.h"
#include "document_window/mdi_child.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/app_application.h"
#include "platform/forms_track_bar.h"
#include "platform/input_text_field.h"
#include "shortcuts/shortcut_commands.h"
#include "shortcuts/shortcut_down.h"
#include "support/key_down.h"

namespace tavu {

using namespace platform;

namespace {

constexpr uint32_t kPollGuardMs = 150;
constexpr int32_t kVkTab = 0x09;
constexpr int32_t kVkControl = 0x11;
constexpr int32_t kVkNumpad0 = 0x60;
constexpr intptr_t kKeyRepeatBit = intptr_t(1) << 30;

// The tool windows that count as the program being active, besides the main and document windows.
constexpr const char* kKeyWindows[] = {"TFormNavi",  "TFormLayer",        "TFormObject",  "TFormObjectFiller",
                                       "TFormBrush", "TFormBrushControl", "TFormToolbar", "TFormAlign",
                                       "TFormColor", "TFormPalette"};

}  // namespace

bool TMainForm::IsCommandRefused() const {
    if (IsProgressVisible() || IsDocumentBusy()) return true;
    TMDIChild* child = GetActiveChild();
    return child && child->document && child->document->busy;
}

void TMainForm::FormKeyDown(TObject*, uint16_t& key, TShiftState) { ForwardKeyDown(key); }

void TMainForm::FormKeyUp(TObject*, uint16_t& key, TShiftState) { ForwardKeyUp(key); }

bool TMainForm::IsLayerHighlighted() const {
    return toolHooks.isLayerHighlighted && toolHooks.isLayerHighlighted();
}

void TMainForm::ForwardKeyDown(uint16_t key) {
    TMDIChild* child = GetActiveChild();
    if (!child || IsCommandRefused() || IsLayerHighlighted()) return;
    // The document window's own key handler runs the controller and then the dispatcher.
    if (child->OnKeyDown) child->OnKeyDown(child, key, 0);
}

void TMainForm::ForwardKeyUp(uint16_t key) {
    TMDIChild* child = GetActiveChild();
    if (!child || IsCommandRefused() || IsLayerHighlighted()) return;
    child->FormKeyUp(child, key, 0);
}

void TMainForm::RouteDocumentKeys(TMDIChild* child) {
    auto own = child->OnKeyDown;
    child->OnKeyDown = [this, own](TObject* sender, uint16_t& key, TShiftState shift) {
        if (IsLayerHighlighted()) return;
        if (own) own(sender, key, shift);
        HandleShortcuts();
    };
}

void TMainForm::HandleShortcuts() {
    TMDIChild* child = GetActiveChild();
    if (child && controller::ButtonDown(child->event)) return;
    if (IsCommandRefused()) return;
    // Until the 3D scene editor exists start-up is not over; while it is shown it takes the keys.
    if (TForm* scene = FindFormByClass("TFormObject3D"); !scene || scene->Visible()) return;

    uint32_t flags = 0;
    bool snapChanged = false;
    const TToolState& tool = GetCurrentTool();
    const bool selectBrush = system.selectPen != 0;

    // Fill and select tools take the keys of "Snap0" to "Snap3" as the shape overlay.
    if ((tool.group == TToolState::kFill || tool.group == TToolState::kSelect) && !selectBrush) {
        for (int8_t n = 0; n < 4; ++n) {
            if (IsShortcutDown(int8_t(cmdSnap0 + n))) {
                align.SetShapeMode(n);
                flags |= kEventSnapPanel;
            }
        }
    }
    // The brush tools take them as snap modes.
    if (tool.group == TToolState::kBrush || selectBrush) {
        if (IsShortcutDown(cmdSnap0)) {
            if (child) child->ClearSnapMode();
            else align.SetSnapMode(0);
            snapChanged = true;
        }
        if (IsShortcutDown(cmdSnap1)) {
            if (child) {
                if (align.hasFixedCenter) {
                    align.hasFixedCenter = false;
                    align.showCenterMark = false;
                } else {
                    child->SetSnapCenter(int32_t(std::lround(child->event.pointerCanvas.x)),
                                         int32_t(std::lround(child->event.pointerCanvas.y)));
                }
            } else {
                align.SetSnapMode(1);
            }
            snapChanged = true;
        }
        for (int8_t n = 2; n <= 5; ++n) {
            if (!IsShortcutDown(int8_t(cmdSnap0 + n))) continue;
            if (child) {
                align.hasFixedCenter = false;
                align.showCenterMark = false;
            }
            align.SetSnapMode(n);
            snapChanged = true;
        }
        if (IsShortcutDown(cmdSnap6)) {
            align.SetSnapMode(6);
            snapChanged = true;
        }
        // The snap window names the new mode and presses its button, and redraws the canvas.
        if (snapChanged && FormAlign) FormAlign->UpdateSnapPanel();
    }
    if (IsShortcutDown(cmdBrushInterpolate)) {
        if (auto* options = dynamic_cast<TFormControl*>(FindFormByClass("TFormControl"))) {
            TTrackBar* bar = options->TrackBarBrushRedraw;
            bar->SetPosition(bar->Position() >= 3 ? 0 : bar->Position() + 1);
        }
        keyCommandTime_ = Now();
    }
    if (paintState) {
        if (IsShortcutDown(cmdForeBGInit)) {
            paintState->ResetColors();
            flags |= kEventForeColor;
        }
        if (IsShortcutDown(cmdForeBGChange)) {
            paintState->SwapColors();
            flags |= kEventForeColor;
        }
    }
    if (auto* brushes = dynamic_cast<TFormBrush*>(FindFormByClass("TFormBrush"))) {
        if (IsShortcutDown(cmdBrushPrev)) {
            brushes->SelectPreviousBrush();
            flags |= kEventBrushSize;
        }
        if (IsShortcutDown(cmdBrushNext)) {
            brushes->SelectNextBrush();
            flags |= kEventBrushSize;
        }
    }
    // The same as the snap window's define button: the guide of the current mode is set up anew.
    if (IsShortcutDown(cmdBeginSnap) && FormAlign) FormAlign->DefineGuide();
    if (IsKeyDown(kVkControl) && IsKeyDown(kVkNumpad0)) {
        if (child) child->FitToWindow();
        flags |= kEventCanvasRedraw;
    }
    if (auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"))) {
        bool selected = false;
        for (int8_t n = 0; n < 30; ++n) {
            if (IsShortcutDown(n)) {
                toolbar->SelectTool(n, false);
                selected = true;
            }
        }
        if (selected && Visible()) SetFocus();
    }
    if (flags) {
        ApplyEventFlags(flags);
        keyCommandTime_ = Now();
    }
}

void TMainForm::PollShortcuts() {
    // What is typed into a text field of a tool window is text, not a tool key.
    if (!IsApplicationActive() || GetActiveChild() || TextFieldHasFocus()) return;
    if (Now() - keyCommandTime_ < kPollGuardMs) return;
    HandleShortcuts();
}

bool TMainForm::TabKeyDown(const TMsg& msg) {
    // Each press counts, however short: the key is taken from its message rather than from the key
    // table between two timer ticks, and wherever the focus sits in the window (the document
    // window's frame included). A held key repeats nothing.
    if (msg.message != WM_KEYDOWN || msg.wParam != uintptr_t(kVkTab) || (msg.lParam & kKeyRepeatBit)) return false;
    // In a text field Tab moves to the next field.
    if (IsKeyDown(kVkControl) || !IsApplicationActive() || IsTextField(msg.hwnd)) return false;
    ToggleToolWindows();
    return true;
}

bool TMainForm::IsApplicationActive() const {
    TForm* active = ActiveForm();
    if (!active) return false;
    if (active == this || active == GetActiveChild()) return true;
    for (const char* name : kKeyWindows) {
        if (active->ClassName() == name) return true;
    }
    return false;
}

}  // namespace tavu
