/*
 * Holds process-wide records, each built on first use by its getter, and the processor level that
 * the blends follow. DetectCpuLevel has to run before that level is anything but 0, unless the
 * test override sets it. The profile resets share one template, which leaves enabled and the start
 * stamps untouched.
 */
#include "image/runtime_info.h"

#include <cpuid.h>

#include <initializer_list>

#include "image/time_ms.h"

namespace tavu {

namespace {
int32_t g_blendLevel = 0;

template <int N>
void ResetCounters(TProfileCounters<N>* c, uint32_t now) {
    for (int i = 0; i < N; ++i) {
        c->calls[i] = 0;
        c->totalTime[i] = 0;
        c->totalClock[i] = 0;
    }
    c->baseTime = now;
}
}  // namespace

TRuntimeInfo& GetRuntimeInfo() {
    static TRuntimeInfo info;
    return info;
}

void DetectCpuLevel(int32_t* cpuLevel) {
    int32_t level = 0;
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 0 reports the highest leaf, so leaf 1 is read only where it exists; otherwise the level
    // stays 0. MMX and SSE without SSE2 count as 2.
    if (__get_cpuid(0, &a, &b, &c, &d) && a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
        for (int bit : {26, 25, 23}) {
            if (d & (1u << bit)) ++level;
        }
    }
    if (cpuLevel) *cpuLevel = level;
    g_blendLevel = level;
}

int32_t GetBlendCpuLevel() { return g_blendLevel; }

void SetBlendCpuLevelForTesting(int32_t level) { g_blendLevel = level; }

template <int N>
TProfileCounters<N>::TProfileCounters() {
    ResetCounters(this, GetTimeMs());
}

// The constructor body is visible only here, so other sizes would fail to link without their own
// instantiation.
template struct TProfileCounters<32>;
template struct TProfileCounters<64>;

TProfileCounters32& GetProfileCounters() {
    static TProfileCounters32 counters;
    return counters;
}

TProfileCounters64& GetProfileCounters64() {
    static TProfileCounters64 counters;
    return counters;
}

void ResetProfileCounters(TProfileCounters32* counters) { ResetCounters(counters, GetTimeMs()); }
void ResetProfileCounters64(TProfileCounters64* counters) { ResetCounters(counters, GetTimeMs()); }
void ResetProfileCounters(TProfileCounters32* counters, uint32_t now) { ResetCounters(counters, now); }
void ResetProfileCounters(TProfileCounters64* counters, uint32_t now) { ResetCounters(counters, now); }

}  // namespace tavu
