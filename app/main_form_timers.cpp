// The main window's periodic work and its application-wide message hook: the watch timer notices
// a change of the active document window, the tablet timer tracks the pointer, the ants timer draws
// the selection outline at an interval that follows the drawing time, and the hook hands tablet
// packets to the pen and Alt and Space to the active canvas.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "document/document_busy.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tool_state.h"
#include "document_window/controller_calls.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/form_dither.h"
#include "image/time_ms.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_object.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/paint_scope.h"
#include "platform/services_screen.h"
#include "support/key_down.h"
#include "support/message_catalogue.h"
#include "support/tablet.h"
#include "widgets/tool_window.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

void TMainForm::StartTimers() {
    TimerWatch->SetEnabled(true);
    TimerTablet->SetEnabled(true);
    TimerAnt->SetEnabled(true);
}

void TMainForm::TimerWatchTimer(TObject*) {
    if (frameLayoutPending || stackFollowPending || screenFitPending) {
        const bool framed = StartWindowsFramed();
        const bool over = Now() - frameWaitStart >= kFrameWaitMs;
        if (frameLayoutPending && (framed || over)) {
            frameLayoutPending = false;
            if (framed) ArrangeToolWindowsWithFrames();
        }
        if (stackFollowPending && (framed || over)) {
            stackFollowPending = false;
            FollowStoredToolWindowSizes();
        }
        if (screenFitPending && (framed || over)) {
            screenFitPending = false;
            BringWindowsOnScreen(true);
        }
    }
    RecordingTick();
    PollShortcuts();
    TMDIChild* child = GetActiveChild();
    if (child) {
        if (!child->viewReady || (child->document && child->document->busy)) return;
        ApplyEventFlags(controller::OnTimer(child->event, child));
    }
    const uint64_t window = child ? child->Serial() : 0;
    if (window != lastActiveWindow) {
        const int32_t cursor = BeginWaitCursor();
        if (child) {
            controller::ResetInputState(child->event, 1);
            child->FormResize(nullptr);
            // The dot screen of the binarisation follows the resolution of the document in front.
            if (FormDither) FormDither->ApplyStyle(&system, child->document, false);
        }
        StatusBar->SetPanelText(0, std::string());
        StatusBar->SetPanelText(1, std::string());
        UpdateSnapList();
        lastActiveWindow = window;
        RestoreCursor(cursor);
    }
    if (!child || !child->document) return;
    CMangaEngine* doc = child->document;
    CMangaLayer* layer = doc->GetActiveLayer();
    if (!layer) return;
    const uint32_t now = GetTimeMs();
    const bool quiet = !IsDocumentBusy() && !controller::ButtonDown(child->event);
    // Histograms of a layer are counted again once it has been left alone for 5 seconds, so that
    // painting is never slowed by them. They and the panels that show them are only shown: should
    // memory run out on the way, the tick is dropped without a word (a command the user gave may
    // be running, or about to, and its own outcome is what the user is told); a layer whose
    // histograms were not set is counted again at a later tick.
    if (now - layer->GetChangeTime() > 5000 && layer->IsChanged() && quiet) {
        const int32_t cursor = BeginWaitCursor();
        ShowOnly([&] {
            const uint32_t start = GetTimeMs();
            layer->ComputeHistograms();
            const uint32_t took = GetTimeMs() - start;
            // The layer list's thumbnail and memory line and the object window's histograms follow.
            if (FormLayer) {
                FormLayer->UpdateStatusLine();
                FormLayer->DrawList();
            }
            if (FormObject) {
                FormObject->UpdateView();
                if (layer->kind == CMangaLayer::kKind32 || layer->kind == CMangaLayer::kKind8)
                    FormObject->StatusBar->SetSimpleText("Histogram updated (" + std::to_string(took) + " [ms])");
            }
        });
        RestoreCursor(cursor);
    } else if (now - layer->GetChangeTime() > 10000 && !layer->IsChanged() &&
               !controller::ButtonDown(child->event) && FormObject && !FormObject->StatusBar->SimpleText().empty()) {
        ShowOnly([] { FormObject->StatusBar->SetSimpleText(std::string()); });
    }
    CMangaSelect* select = doc->GetActiveSelect();
    if (select && now - select->GetChangeTime() > 5000 && select->IsChanged() && quiet) select->SetChanged(0);
}

void TMainForm::TimerTabletTimer(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || !child->view.info) return;
    // Following the pointer only redraws the cursor, and the timer ticks while commands run (a
    // filter's progress lets events through): a tick that runs out of memory is dropped without a
    // word, and the next one follows the pointer again.
    ShowOnly([child] { child->TrackPointer(); });
    // While a rectangle, ruler or gradation drag holds the pointer at the canvas's edge, the view
    // scrolls 40 pixels toward it every tick.
    const TToolState& tool = GetCurrentTool();
    const bool held = controller::ButtonDown(child->event);
    const bool dragging = (tool.IsRectDragTool() && held) || (tool.IsRuler() && held) ||
                          (tool.IsGradation() && held);
    if (!dragging || child->view.transformActive || child->pointerInView) return;
    const TPoint p = child->ScreenToClient(GetCursorPos());
    const int w = child->ClientWidth(), h = child->ClientHeight();
    const int dx = p.x <= 2 ? -40 : p.x >= w - 2 ? 40 : 0;
    const int dy = p.y <= 2 ? -40 : p.y >= h - 2 ? 40 : 0;
    child->view.info->ScrollBy(-dx, -dy);
    child->view.RefreshViewCaches(true, 0, -1);
    child->view.Redraw(child, true, false, false);
}

void TMainForm::TimerAntTimer(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || !child->viewReady) return;
    if (child->document->busy || controller::IsBusy(child->event) || controller::IsZoomInMode(child->event) ||
        controller::IsZoomOutMode(child->event) || IsProgressVisible()) {
        return;
    }
    const uint32_t start = GetTimeMs();
    // The outline is only shown: a tick that runs out of memory is dropped without a word.
    ShowOnly([&] { child->view.DrawSelectionOutline(child, antPhase_, 0, 0, false, false); });
    ++antPhase_;
    const uint32_t took = GetTimeMs() - start;
    const int interval = took <= 100 ? 200 : took <= 200 ? 500 : took <= 300 ? 1000 : 1500;
    if (TimerAnt->Interval() != interval) TimerAnt->SetInterval(interval);
}

void TMainForm::ApplicationMessage(TMsg& msg, bool& handled) {
    if (TabKeyDown(msg)) {
        handled = true;
        return;
    }
    if (!tablet) return;
    TMDIChild* child = GetActiveChild();
    if (!child) {
        if (tablet->OnPacket(msg.message, msg.wParam, msg.lParam) && tablet->open) {
            // The pen's state in the status bar while no document is open.
            std::string text;
            if (tablet->penActive) {
                char alt[32];
                std::snprintf(alt, sizeof alt, "%.3f", tablet->altitude);
                text = GetMessageText(29) + " : " + " p " + std::to_string(tablet->rawPressure) + "/" +
                       std::to_string(tablet->pressureMax) + " x " + std::to_string(int(tablet->x)) + " y " +
                       std::to_string(int(tablet->y)) + " alt " + alt;
            } else {
                text = GetMessageText(30);
            }
            if (StatusBar->PanelText(1) != text) StatusBar->SetPanelText(1, text);
        }
        return;
    }
    // Keys of a window that is not the program's own (a file dialog) are that window's alone.
    const bool ownKey = msg.hwnd != nullptr;
    if (ownKey && msg.message == WM_SYSKEYDOWN && (msg.wParam == 18 || msg.wParam == 32) && IsKeyDown(18) &&
        IsKeyDown(32)) {
        ApplyEventFlags(child->event.KeyDown(child, uint16_t(msg.wParam)));
        child->SetCanvasCursor(controller::ChooseCursor(child->event));
        handled = true;
    } else if (ownKey && msg.message == WM_SYSKEYUP && msg.wParam == 18) {
        if (GetTimeMs() - child->lastKeyTime > 400) {
            ApplyEventFlags(child->event.KeyUp(child, 18));
            child->SetCanvasCursor(controller::ChooseCursor(child->event));
            handled = true;
        }
    }
    // Pen packets feed the active window's stroke, with the pen in that window's client pixels.
    if (tablet->OnPacket(msg.message, msg.wParam, msg.lParam) && tablet->open) {
        const platform::TPoint origin = child->ScreenToClient(platform::TPoint{0, 0});
        ApplyEventFlags(child->event.TabletStrokeStep(child, tablet->x + origin.x, tablet->y + origin.y));
    }
}

void TMainForm::ApplicationRestore(TObject*) {
    ReinitTablet();
    if (TMDIChild* child = GetActiveChild()) controller::ResetInputState(child->event, 1);
}

}  // namespace tavu
