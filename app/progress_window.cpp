#include "app/progress_window.h"

#include <cstdio>

#include "app/progress_callback.h"
#include "image/progress_display.h"
#include "image/time_ms.h"
#include "platform/app_application.h"
#include "platform/forms_application_modal.h"
#include "platform/forms_button.h"
#include "platform/forms_progress_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/paint_scope.h"
#include "support/key_down.h"
#include "support/message_catalogue.h"
#include "support/message_pump.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/wait_cursor.h"

using namespace platform;

namespace {

TFormProgress* g_window = nullptr;
int32_t g_savedCursor = 0;
bool g_suppressed = false;
// Operations begun and not yet ended. A report from outside any of them (an undo step that calls a
// long engine routine directly) shows nothing: no End would ever hide the window again, and every
// command would stay refused behind it.
int g_begun = 0;
uint32_t (*g_clock)() = nullptr;
// Whether the window has shown once: its first showing makes its native window and drawing surface
// and loads its fonts and their glyphs, which stay once it hides.
bool g_shownOnce = false;

// Measured: a quarter to a half of a megabyte, the more the longer the work runs and the more of
// the estimate's text the window draws.
constexpr int64_t kFirstShowBytes = 512 << 10;

int64_t FirstShowBytes() {
    return g_shownOnce ? 0 : kFirstShowBytes;
}

void ShowProgressWindow(TFormProgress* w) {
    w->Show();
    g_shownOnce = true;
}

uint32_t Now() {
    return g_clock ? g_clock() : tavu::GetTimeMs();
}

void Begin(bool cancellable) {
    ++g_begun;
    g_savedCursor = tavu::BeginWaitCursor();
    g_suppressed = tavu::IsKeyDown(0x10) || tavu::IsKeyDown(0x11);
    TFormProgress* w = g_window;
    if (!w) return;
    w->Restart();
    // The window only shows the work: should it run out of memory on its way, the work goes on.
    platform::ShowOnly([&] {
        w->BitBtnCancel->SetEnabled(cancellable);
        if (!cancellable && !g_suppressed) ShowProgressWindow(w);
    });
}

void End() {
    if (g_begun > 0) --g_begun;
    if (g_window) {
        platform::ShowOnly([] {
            g_window->Hide();
            // The line told of the work just ended: the next one, maybe in another language, makes
            // its own.
            g_window->StatusBar->SetSimpleText(std::string());
        });
    }
    tavu::RestoreCursor(g_savedCursor);
}

void Pump() {
    if (!g_window || !g_window->Visible()) return;
    g_window->BitBtnCancel->SetEnabled(false);
    tavu::PumpMessages();
}

}  // namespace

TFormProgress* FormProgress() {
    return g_window;
}

TFormProgress::TFormProgress() : TForm("TFormProgress", TFormStyle::StayOnTop, TBorderStyle::Dialog) {
    SetCaption(tavu::Utf8ToSjis("処理中です..."));
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(319, 56);
    SetFont(tavu::Utf8ToSjis("ＭＳ Ｐゴシック"), 12);
    ProgressBar = new TProgressBar(this, "ProgressBar");
    ProgressBar->SetBounds(8, 12, 209, 17);
    ProgressBar->SetStep(1);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetCaption(tavu::Utf8ToSjis("中断"));
    BitBtnCancel->SetBounds(228, 8, 85, 25);
    BitBtnCancel->OnClick = [this](TObject* s) { BitBtnCancelClick(s); };
    SetVisible(false);
    SetApplicationModal(this, true);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    g_window = this;
}

void TFormProgress::FormCreate(TObject*) {
    cancelled = false;
    lastPercent = 0;
}

void TFormProgress::BitBtnCancelClick(TObject*) {
    cancelled = true;
}

void TFormProgress::Restart() {
    startTime = Now();
    cancelled = false;
}

namespace tavu {

TProgressCallback GetProgressCallback() {
    return &ProgressCallback;
}

bool IsProgressSuppressed() {
    return g_suppressed;
}

bool IsProgressVisible() {
    return g_window && g_window->Visible();
}

void SetProgressWindowClockForTesting(uint32_t (*clock)()) {
    g_clock = clock;
}

bool ProgressCallback(TProgressInfo info) {
    TFormProgress* w = g_window;
    if (!w || g_begun == 0) return true;
    if (w->cancelled) return false;
    uint32_t now = Now();
    if (!w->Visible() && now - w->startTime > 1000 && !g_suppressed) platform::ShowOnly([w] { ShowProgressWindow(w); });
    std::string text;
    if (info.kind == 0) {
        const double p = info.percent;
        if (p < w->lastPercent) w->startTime = now;
        w->lastPercent = p;
        platform::ShowOnly([&] { w->ProgressBar->SetPosition(int(p)); });
        if (p != 0) {
            const uint32_t elapsed = now - w->startTime;
            const double total = (100.0 / p) * elapsed;
            const uint32_t second = Now() - w->startTime;
            // A negative estimate (at or above 100 percent) counts as nothing left.
            const double remaining = total - double(second);
            const int64_t seconds = remaining > 0 ? int64_t(remaining) / 1000 : 0;
            SetMessageArg(0, std::to_string(seconds));
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.2f", p);
            text = std::string(buf) + " % (" + GetMessageText(234) + " )";
        }
    } else if (info.kind == 2) {
        platform::ShowOnly([&] { w->ProgressBar->SetPosition(info.tick % 100 < 0 ? 0 : info.tick % 100); });
        SetMessageArg(0, std::to_string((now - w->startTime) / 1000));
        text = GetMessageText(235);
    } else if (info.kind == 1) {
        const int32_t n = info.total == 0 ? 1 : info.total;
        platform::ShowOnly([&] { w->ProgressBar->SetPosition(int(double(info.step) / n * 100.0)); });
        SetMessageArg(0, std::to_string((now - w->startTime) / 1000));
        text = std::to_string(info.step) + "/" + std::to_string(n) + " : " + GetMessageText(235);
    }
    if (w->Visible()) {
        platform::ShowOnly([&] {
            if (w->StatusBar->SimpleText() != text) w->StatusBar->SetSimpleText(text);
            w->Repaint();
        });
        // What the user does meanwhile runs as commands of its own.
        Application().ProcessMessages();
    }
    return true;
}

void InstallProgressWindow() {
    TProgressDisplay display;
    display.begin = &Begin;
    display.end = &End;
    display.pump = &Pump;
    display.firstShowBytes = &FirstShowBytes;
    SetProgressDisplay(display);
    SetProgramProgress(&ProgressCallback);
}

}  // namespace tavu
