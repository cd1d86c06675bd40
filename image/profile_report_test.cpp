// The figures the analysis window lists: each row reads its own slot of its own block, the rate row
// scales by the period's length, the mean row divides by the count, and neither divides by zero.
#include "image/profile_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavu {
namespace {

int64_t Value(const std::vector<TProfileRow>& rows, int row) {
    for (const TProfileRow& r : rows)
        if (r.row == row) return r.value;
    ADD_FAILURE() << "no row " << row;
    return -1;
}

TEST(ProfileReport, EachRowReadsItsSlot) {
    auto ma = std::make_unique<TProfileCountersMA>();
    auto la = std::make_unique<TProfileCountersLA>();
    ma->totalTime[10] = 7;
    ma->totalTime[2] = 9;
    ma->totalClock[20] = -12'600'000;  // truncates toward zero: -5
    ma->totalClock[41] = int64_t(1) << 40;
    la->totalClock[1] = 11;
    la->totalClock[11] = 13;
    const std::vector<TProfileRow> rows = ProfileRows(*ma, *la, 0);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(std::string(rows.front().name), "MA_OBJECTDRAW");
    EXPECT_EQ(std::string(rows.back().name), "LA_CIRCLE_FADE");
    struct Case { int row; int64_t value; };
    for (const Case c : {Case{1, 7}, Case{6, 9}, Case{5, -5}, Case{23, int64_t(1) << 40}, Case{8, 11},
                         Case{29, 13}, Case{2, 0}, Case{15, 0}}) {
        EXPECT_EQ(Value(rows, c.row), c.value) << "row " << c.row;
    }
}

TEST(ProfileReport, RateAndMeanRowsGuardTheirDivisors) {
    auto ma = std::make_unique<TProfileCountersMA>();
    auto la = std::make_unique<TProfileCountersLA>();
    ResetProfileCounters(la.get(), 1000);
    la->totalClock[3] = 5'000'000;
    la->totalClock[4] = 10;
    // No time has passed and nothing was counted: both rows read 0 rather than dividing by zero.
    std::vector<TProfileRow> rows = ProfileRows(*ma, *la, 1000);
    EXPECT_EQ(Value(rows, 10), 0);
    EXPECT_EQ(Value(rows, 11), 0);
    // Two seconds: 5,000,000 ticks are 2,500,000 a second, listed in thousands; 10 ticks over 3
    // measurements are 3 each. The clock's wrap between reset and now still gives two seconds.
    la->calls[4] = 3;
    rows = ProfileRows(*ma, *la, 3000);
    EXPECT_EQ(Value(rows, 10), 2500);
    EXPECT_EQ(Value(rows, 11), 3);
    la->baseTime = 0xFFFFFFFFu - 999;
    EXPECT_EQ(Value(ProfileRows(*ma, *la, 1000), 10), 2500);
}

TEST(ProfileReport, ResetZeroesEverySlotAndStartsThePeriod) {
    auto la = std::make_unique<TProfileCountersLA>();
    la->calls[31] = 1;
    la->totalTime[0] = 2;
    la->totalClock[17] = 3;
    ResetProfileCounters(la.get(), 4242);
    EXPECT_EQ(la->calls[31], 0);
    EXPECT_EQ(la->totalTime[0], 0);
    EXPECT_EQ(la->totalClock[17], 0);
    EXPECT_EQ(la->baseTime, 4242u);
}

}  // namespace
}  // namespace tavu
