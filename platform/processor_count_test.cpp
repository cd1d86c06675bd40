/*
 * Checks the quota arithmetic on fixed texts, then the whole count against this thread's real
 * affinity, which is narrowed for a moment and put back.
 */
#include "platform/processor_count.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <string>

using namespace platform;

namespace {

TEST(ProcessorCount, QuotaGrantsWholeProcessorsRoundedUp) {
    const struct {
        const char* text;
        int32_t processors;
    } cases[] = {
        {"150000 100000", 2}, {"200000 100000", 2}, {"50000 100000", 1}, {"100000 100000\n", 1},
        {"max 100000", 0},    {"", 0},              {"-1 100000", 0},    {"100000 0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcessorsOfQuota(c.text), c.processors) << c.text;
}

// Threads started after the affinity narrows run on the processors it leaves, as under taskset.
TEST(ProcessorCount, FollowsTheAffinity) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int32_t allowed = CPU_COUNT(&all);
    EXPECT_GE(UsableProcessorCount(), 1);
    // Only an upper bound, since a CPU quota may lower the count further.
    EXPECT_LE(UsableProcessorCount(), allowed);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Picks the first processor already allowed, as processor 0 may lie outside the set.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &all)) continue;
        CPU_SET(cpu, &one);
        break;
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int32_t narrowed = UsableProcessorCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    // Exact under any quota, because the count never falls below 1.
    EXPECT_EQ(narrowed, 1);
}

}  // namespace
