// Facts fixed at start (processor level, interface language) and the profiling counter records
// shown by the developer diagnostics window.
#pragma once

#include <cstdint>

namespace tavu {

struct TRuntimeInfo {
    // 0 to 3: how many of MMX, SSE and SSE2 the processor has; 0 until detection has run.
    // Level 3 selects the vector computations of the per-pixel blends.
    int32_t cpuLevel = 0;
    // Interface language: 0 Japanese, 1 English; any other value gives empty message texts.
    uint8_t language = 0;
};

TRuntimeInfo& GetRuntimeInfo();

// Counts the MMX, SSE and SSE2 feature bits of the processor, stores the count in *cpuLevel and
// in the level that the blends read.
void DetectCpuLevel(int32_t* cpuLevel);

// The level the per-pixel blends follow (0 until DetectCpuLevel ran).
int32_t GetBlendCpuLevel();

// Tests reach both computations of the blends through this override; it changes nothing else.
void SetBlendCpuLevelForTesting(int32_t level);

template <int N>
struct TProfileCounters {
    uint8_t enabled = 0;
    int32_t calls[N] = {};
    uint32_t baseTime = 0;
    uint32_t startTime[N] = {};
    int32_t totalTime[N] = {};
    uint64_t startClock[N] = {};
    int64_t totalClock[N] = {};
    TProfileCounters();
};

using TProfileCounters32 = TProfileCounters<32>;
using TProfileCounters64 = TProfileCounters<64>;

TProfileCounters32& GetProfileCounters();
TProfileCounters64& GetProfileCounters64();

// Zero calls, totalTime and totalClock of every slot and restart baseTime from the millisecond
// clock; the enabled flag and the start stamps stay as they are.
void ResetProfileCounters(TProfileCounters32* counters);
void ResetProfileCounters64(TProfileCounters64* counters);
// The same, starting the new period at now (the millisecond clock the caller read).
void ResetProfileCounters(TProfileCounters32* counters, uint32_t now);
void ResetProfileCounters(TProfileCounters64* counters, uint32_t now);

}  // namespace tavu
