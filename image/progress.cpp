/*
 * Passes progress reports to a callback through a shared time gate. Each report function tests the
 * callback first, then the gate, then fills in the record and returns the callback's answer. A
 * report held back returns true, so a stop request is seen only on a report that gets through.
 */
#include "image/progress.h"

#include "image/time_ms.h"

namespace tavu {

namespace {

constexpr uint32_t kReportIntervalMs = 100;

// One pacing for the whole program: operations reporting in turn share the same budget. 0 at
// start, so the first report passes (the clock is far above 100 ms by then).
uint32_t g_lastReportMs = 0;
uint32_t (*g_clock)() = GetTimeMs;
TProgressCallback g_programProgress = nullptr;

bool Send(TProgressCallback callback, const TProgressInfo& info) {
    return callback(info);
}

}  // namespace

void SetProgramProgress(TProgressCallback callback) {
    g_programProgress = callback;
}

TProgressCallback GetProgramProgress() {
    return g_programProgress;
}

bool ProgressThrottle(uint32_t* now) {
    *now = g_clock();
    // A refusal leaves the stored time alone, so the wait runs from the last accepted report;
    // moving it here would starve a caller that reports every 10 ms.
    if (*now - g_lastReportMs < kReportIntervalMs) return false;
    g_lastReportMs = *now;
    return true;
}

bool ReportProgressRatio(TProgressCallback callback, int32_t done, int32_t total) {
    if (!callback) return true;
    uint32_t now;
    if (!ProgressThrottle(&now)) return true;
    // Tested after the gate, so this call uses up the slot; the division below needs a nonzero
    // total.
    if (total == 0) return true;
    TProgressInfo info;
    info.kind = 0;
    info.percent = double(done) / double(total) * 100.0;
    return Send(callback, info);
}

bool ReportProgressPercent(TProgressCallback callback, double percent) {
    if (!callback) return true;
    uint32_t now;
    if (!ProgressThrottle(&now)) return true;
    TProgressInfo info;
    info.kind = 0;
    info.percent = percent;
    return Send(callback, info);
}

bool ReportProgressStep(TProgressCallback callback, int32_t step, int32_t total) {
    if (!callback) return true;
    uint32_t now;
    if (!ProgressThrottle(&now)) return true;
    TProgressInfo info;
    info.kind = 1;
    info.step = step;
    info.total = total;
    return Send(callback, info);
}

void SetProgressClockForTesting(uint32_t (*clock)()) {
    g_clock = clock ? clock : GetTimeMs;
}

void SetProgressLastTimeForTesting(uint32_t ms) {
    g_lastReportMs = ms;
}

}  // namespace tavu
