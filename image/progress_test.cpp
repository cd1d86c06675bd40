/*
 * Checks the pacing, contents and return values of progress reports against a hand-moved clock.
 * Each test builds the scoped clock, which zeroes the last report time, then the recorder, which
 * empties the shared list that its static callback fills.
 */
#include "image/progress.h"

#include <gtest/gtest.h>

#include "image/progress_test_util.h"

using namespace tavu;
using tavu::testing_util::ProgressRecorder;
using tavu::testing_util::ScopedProgressClock;

TEST(Progress, ReportsArePacedTo100Ms) {
    struct Case {
        uint32_t last, now;
        bool passes;
    };
    const Case cases[] = {
        {1000, 1050, false},                // 50 ms after the last report
        {1000, 1099, false},                //
        {1000, 1100, true},                 // exactly 100 ms
        {0xFFFFFFF0u, 0x00000060u, true},   // 112 ms across the clock's wrap
        {0xFFFFFFF0u, 0x00000010u, false},  // 32 ms across the wrap
    };
    for (const Case& c : cases) {
        ScopedProgressClock clock(c.now, 0);
        ProgressRecorder rec;
        // Has to follow the clock's constructor, which sets this time to 0.
        SetProgressLastTimeForTesting(c.last);
        EXPECT_TRUE(ReportProgressPercent(&ProgressRecorder::Callback, 50.0));
        EXPECT_EQ(rec.reports.size(), c.passes ? 1u : 0u) << c.last << " " << c.now;
    }

    // Two operations share the one budget: a report 50 ms after another's is dropped, not queued.
    ScopedProgressClock clock(5000, 0);
    ProgressRecorder rec;
    EXPECT_TRUE(ReportProgressStep(&ProgressRecorder::Callback, 1, 4));
    ScopedProgressClock::now += 50;
    EXPECT_TRUE(ReportProgressRatio(&ProgressRecorder::Callback, 2, 4));
    // 5100 is measured from the accepted report at 5000, not from the dropped one at 5050, so 3 of
    // 4 arrives as 75 percent.
    ScopedProgressClock::now += 50;
    EXPECT_TRUE(ReportProgressRatio(&ProgressRecorder::Callback, 3, 4));
    ASSERT_EQ(rec.reports.size(), 2u);
    EXPECT_EQ(rec.reports[0].kind, 1);
    EXPECT_EQ(rec.reports[0].step, 1);
    EXPECT_EQ(rec.reports[0].total, 4);
    EXPECT_EQ(rec.reports[1].kind, 0);
    EXPECT_DOUBLE_EQ(rec.reports[1].percent, 75.0);
}

TEST(Progress, RatioOfZeroTotalSendsNothingButTakesTheSlot) {
    ScopedProgressClock clock(5000, 0);
    ProgressRecorder rec;
    EXPECT_TRUE(ReportProgressRatio(&ProgressRecorder::Callback, 0, 0));
    // 5010 falls within 100 ms of the slot that the zero total took at 5000.
    ScopedProgressClock::now += 10;
    EXPECT_TRUE(ReportProgressRatio(&ProgressRecorder::Callback, 1, 3));
    EXPECT_TRUE(rec.reports.empty());
    ScopedProgressClock::now += 100;
    EXPECT_TRUE(ReportProgressRatio(&ProgressRecorder::Callback, 1, 3));
    ASSERT_EQ(rec.reports.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.reports[0].percent, 100.0 / 3.0);
}

TEST(Progress, NullCallbackLeavesThePacingAlone) {
    ScopedProgressClock clock(5000, 0);
    ProgressRecorder rec;
    EXPECT_TRUE(ReportProgressRatio(nullptr, 1, 2));
    EXPECT_TRUE(ReportProgressPercent(nullptr, 1));
    EXPECT_TRUE(ReportProgressStep(nullptr, 1, 2));
    // The clock still reads 5000, so this passes only if the three null calls left the last time
    // at 0.
    EXPECT_TRUE(ReportProgressPercent(&ProgressRecorder::Callback, 10));
    EXPECT_EQ(rec.reports.size(), 1u);
}

TEST(Progress, CancelIsPassedUp) {
    // The default clock moves 1000 ms per read, so all three reports get past the gate; a dropped
    // one would answer true.
    ScopedProgressClock clock;
    ProgressRecorder rec;
    // Set after the recorder is built, since its constructor puts the answer back to true.
    ProgressRecorder::answer = false;
    EXPECT_FALSE(ReportProgressRatio(&ProgressRecorder::Callback, 1, 2));
    EXPECT_FALSE(ReportProgressPercent(&ProgressRecorder::Callback, 1));
    EXPECT_FALSE(ReportProgressStep(&ProgressRecorder::Callback, 1, 2));
    EXPECT_EQ(rec.reports.size(), 3u);
}
