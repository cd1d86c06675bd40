/*
 * Shows profiling counters in a small stay-on-top tool window, as a grid of names, values and
 * units. A timer drives it: a tick reads both counter sets, writes them to the grid and resets
 * them, so the figures cover one period rather than the whole run. The window's place is read from
 * the config when the form is created and written back by SavePlacement under the same section and
 * keys. Without a config it takes a default place and saves nothing.
 */
#include "app/form_analyze.h"

#include <string>

#include "app/form_analyze_texts.h"
#include "brush/profile_counters_ma.h"
#include "image/profile_report.h"
#include "image/time_ms.h"
#include "platform/forms_page_control.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_string_grid.h"
#include "platform/forms_timer.h"
#include "platform/paint_scope.h"
#include "platform/services_screen.h"
#include "support/config_file.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

using namespace platform;

namespace {
const char* const kAnalyzeWindowSection = "AnalyzeWindow";
}

TFormAnalyze::TFormAnalyze(CConfigFile* config)
    : TForm("TFormAnalyze", TFormStyle::StayOnTop, TBorderStyle::SizeToolWin), clock(GetTimeMs), config_(config) {
    SetFont(Utf8ToSjis(reinterpret_cast<const char*>(u8"ＭＳ Ｐゴシック")), 12);
    SetBounds(969, 111, Width(), Height());
    SetClientSize(404, 452);
    // Hiding the window does not stop the work: the timer is enabled below and its handler does
    // not test visibility, so the counters are reset while hidden too.
    SetVisible(false);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    PageControl = new TPageControl(this, "PageControl");
    PageControl->SetAlign(TAlign::Client);
    TabSheetClock = new TTabSheet(PageControl, "TabSheetClock");
    StringGrid = new TStringGrid(TabSheetClock, "StringGrid");
    StringGrid->SetAlign(TAlign::Client);
    StringGrid->SetColCount(3);
    StringGrid->SetRowCount(64);
    StringGrid->SetFixedCols(1);
    StringGrid->SetFixedRows(1);
    StringGrid->SetDefaultRowHeight(16);
    StringGrid->SetColWidth(0, 64);
    StringGrid->SetColWidth(1, 103);
    StringGrid->SetColWidth(2, 64);
    // Comes after the controls are made, as it is handed the form that holds them.
    ApplyFormTexts(this, kFormAnalyzeTexts, kFormAnalyzeTextCount);
    Timer = new TTimer(this, "Timer", 1000);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
    Timer->SetEnabled(true);
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

// The destructor's body runs before members such as clock are destroyed, so the components go
// while what the timer's handler uses still exists.
TFormAnalyze::~TFormAnalyze() { DestroyComponents(); }

void TFormAnalyze::FormCreate(TObject*) {
    int32_t left = 0;
    // "Left" decides for the whole placement: if it is absent, the other three keys are not read,
    // even when present.
    if (!config_ || !config_->GetNum(kAnalyzeWindowSection, "Left", left)) {
        PlaceDefault();
        return;
    }
    // These start from the current values, so a key that GetNum does not fill in leaves that
    // measure as it is.
    int32_t top = Top(), width = ClientWidth(), height = ClientHeight();
    config_->GetNum(kAnalyzeWindowSection, "Top", top);
    config_->GetNum(kAnalyzeWindowSection, "ClientWidth", width);
    config_->GetNum(kAnalyzeWindowSection, "ClientHeight", height);
    // SetBounds takes the outer size, which is passed back unchanged to move the window; the saved
    // size is the client area's and is applied separately.
    SetBounds(left, top, Width(), Height());
    SetClientSize(width, height);
}

void TFormAnalyze::TimerTimer(TObject*) {
    TProfileCountersMA& ma = GetProfileCountersMA();
    TProfileCountersLA& la = GetProfileCountersLA();
    // Read once and used for both the rows and the resets, so the next period starts exactly where
    // this one ends and includes the time spent filling the grid.
    const uint32_t now = clock();
    // The list only shows the counters, and its timer ticks while commands run (a filter's progress
    // lets events through): should memory run out on the way, the tick is dropped without a word,
    // the command's own outcome being what the user is told. The period starts anew all the same.
    ShowOnly([&] {
        const std::vector<TProfileRow> rows = ProfileRows(ma, la, now);
        for (const TProfileRow& r : rows) StringGrid->SetCell(0, r.row, r.name);
        StringGrid->SetColWidth(0, 120);
        // The units sit at fixed rows 1 and 8, so they must be moved along if ProfileRows lays its
        // rows out differently.
        StringGrid->SetCell(2, 1, "[ms]");
        StringGrid->SetCell(2, 8, "[clock]");
        for (const TProfileRow& r : rows) StringGrid->SetCell(1, r.row, std::to_string(r.value));
    });
    ResetProfileCounters(&ma, now);
    ResetProfileCounters(&la, now);
}

void TFormAnalyze::PlaceDefault() {
    // Bottom left of the primary screen's full-screen client area: with 1040 pixels there and a
    // window 480 high, the top is 560.
    SetBounds(0, GetSystemMetrics(SM_CYFULLSCREEN) - Height(), Width(), Height());
}

void TFormAnalyze::SavePlacement() {
    if (!config_) return;
    config_->SetNum(kAnalyzeWindowSection, "Left", Left());
    config_->SetNum(kAnalyzeWindowSection, "Top", Top());
    config_->SetNum(kAnalyzeWindowSection, "ClientWidth", ClientWidth());
    config_->SetNum(kAnalyzeWindowSection, "ClientHeight", ClientHeight());
}

}  // namespace tavu
