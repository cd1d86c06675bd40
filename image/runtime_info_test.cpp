/*
 * Checks that the blend level matches the detected one until overridden, and that resetting
 * profile counters clears counts and totals selectively.
 */
#include "image/runtime_info.h"

#include <gtest/gtest.h>

namespace tavu {

TEST(RuntimeInfo, DetectionCountsAllThreeFeaturesOnX86_64) {
    int32_t level = -1;
    DetectCpuLevel(&level);
    // Every x86-64 processor has MMX, SSE and SSE2.
    EXPECT_EQ(level, 3);
    EXPECT_EQ(GetBlendCpuLevel(), 3);
    SetBlendCpuLevelForTesting(0);
    EXPECT_EQ(GetBlendCpuLevel(), 0);
}

TEST(ProfileCounters, ResetKeepsEnabledFlagAndStartStamps) {
    TProfileCounters32& c = GetProfileCounters();
    // Nonzero values go in first, so a field that was cleared can be told from one that was kept.
    c.enabled = 1;
    c.calls[3] = 7;
    c.totalTime[4] = 9;
    c.totalClock[31] = 11;
    c.startTime[5] = 13;
    ResetProfileCounters(&c);
    EXPECT_EQ(c.enabled, 1);
    EXPECT_EQ(c.calls[3], 0);
    EXPECT_EQ(c.totalTime[4], 0);
    EXPECT_EQ(c.totalClock[31], 0);
    EXPECT_EQ(c.startTime[5], 13u);
    TProfileCounters64 fresh;
    EXPECT_EQ(fresh.enabled, 0);
}

}  // namespace tavu
