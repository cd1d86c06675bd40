// Test helpers for code that reports progress: a clock under the test's control and a callback
// that records what it receives. The pacing is global, so the scoped clock also restores it.
#pragma once

#include <cstdint>
#include <vector>

#include "image/progress.h"

namespace tavu::testing_util {

// While alive, the pacing reads `now`, which moves on by `advance` after every read; the default
// advance lets every report through.
class ScopedProgressClock {
public:
    explicit ScopedProgressClock(uint32_t start = 100000, uint32_t advance = 1000) {
        now = start;
        step = advance;
        SetProgressLastTimeForTesting(0);
        SetProgressClockForTesting(&Read);
    }
    ~ScopedProgressClock() {
        SetProgressClockForTesting(nullptr);
        SetProgressLastTimeForTesting(0);
    }
    ScopedProgressClock(const ScopedProgressClock&) = delete;
    ScopedProgressClock& operator=(const ScopedProgressClock&) = delete;

    static inline uint32_t now = 0;
    static inline uint32_t step = 0;

private:
    static uint32_t Read() {
        const uint32_t t = now;
        now += step;
        return t;
    }
};

// Records every report; answers `answer`.
struct ProgressRecorder {
    static inline std::vector<TProgressInfo> reports;
    static inline bool answer = true;

    ProgressRecorder() {
        reports.clear();
        answer = true;
    }
    static bool Callback(TProgressInfo info) {
        reports.push_back(info);
        return answer;
    }
};

}  // namespace tavu::testing_util
