// Progress reports of long operations. An operation is handed a callback by its caller and calls
// one of the report functions once per row, tile or step; the reports are paced to at most one
// per 100 ms across every operation of the program, so calling them per row costs one clock read.
#pragma once

#include <cstdint>

namespace tavu {

// Passed by value. A receiver reads only the fields of the kind it is given.
struct TProgressInfo {
    uint8_t kind = 0;    // 0 percent, 1 step of total, 2 busy tick
    double percent = 0;  // kind 0: 0 to 100
    int32_t step = 0;    // kind 1: steps done
    int32_t total = 0;   // kind 1: number of steps; receivers take 0 as 1
    int32_t tick = 0;    // kind 2: grows with every report; shown as cycling progress

    TProgressInfo() {}
};

// Answers true to go on, false once the user has asked to stop. A null callback wants no reports.
using TProgressCallback = bool (*)(TProgressInfo info);

// now = the millisecond clock; false while less than 100 ms have passed since the last accepted
// report (unsigned difference, so the clock's wrap does no harm), else that time becomes now.
bool ProgressThrottle(uint32_t* now);

// Each answers true without calling anything when the callback is null (the pacing time is then
// not touched) or when the pacing refuses; otherwise it answers the callback's answer.
// A kind-0 report of done / total * 100; a total of 0 sends nothing (the pacing time is taken).
bool ReportProgressRatio(TProgressCallback callback, int32_t done, int32_t total);
bool ReportProgressPercent(TProgressCallback callback, double percent);
// A kind-1 report.
bool ReportProgressStep(TProgressCallback callback, int32_t step, int32_t total);

// The program's own receiver of reports (its progress window), for long operations that start deep
// inside the engine where no caller hands one down, such as an undo step that turns the canvas.
// The program sets it at start, and so does every test program; until then it is null (no
// reports).
void SetProgramProgress(TProgressCallback callback);
TProgressCallback GetProgramProgress();

// Tests replace the clock and the time of the last accepted report, so pacing is checked without
// waiting. A null clock restores the program's clock.
void SetProgressClockForTesting(uint32_t (*clock)());
void SetProgressLastTimeForTesting(uint32_t ms);

}  // namespace tavu
