// Timing counters for developer diagnostics: blocks of slots, each with a count of measurements, a
// millisecond total and a processor-clock total, and the time of the block's last reset. The
// analysis window reads the blocks once a second and then resets them, so every figure it shows is
// the total of about one second.
#pragma once

#include <cstdint>

namespace tavu {

template <int N>
struct TProfileCounters {
    int32_t count[N];
    // The millisecond clock (GetTimeMs) at the last reset.
    uint32_t resetTime;
    int32_t msTotal[N];
    int64_t clockTotal[N];

    TProfileCounters() { Reset(0); }
    // Zeroes every slot and starts a new period at now.
    void Reset(uint32_t now) {
        for (int i = 0; i < N; ++i) {
            count[i] = 0;
            msTotal[i] = 0;
            clockTotal[i] = 0;
        }
        resetTime = now;
    }
    // The same, at the clock's present time.
    void Reset();
};

// The image core's block (polygon and circle scan conversion).
using TProfileCountersLA = TProfileCounters<32>;
// The brush engine's block (drawing, the windows, brush strokes).
using TProfileCountersMA = TProfileCounters<64>;

TProfileCountersLA& GetProfileCountersLA();

}  // namespace tavu
