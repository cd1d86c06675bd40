// The bound on the start's wait for its display server: a start held past it ends with the last
// message it was given and status 1, from the thread that watches, as the one that waits cannot be
// woken; a start that goes on in time says nothing and goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/start_time_limit.h"

using namespace platform;

namespace {

TEST(StartTimeLimitDeathTest, AStartHeldPastTheBoundEndsWithItsLastMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CStartTimeLimit limit(std::chrono::milliseconds(50), "Sorvel cannot start: nothing known yet\n");
            limit.SetMessage("Sorvel cannot start: no answer\n");
            // A display server that never answers: a read from a pipe nobody writes to.
            int ends[2];
            char byte;
            if (pipe(ends) == 0 && read(ends[0], &byte, 1) >= 0) std::_Exit(0);
            std::_Exit(2);
        },
        testing::ExitedWithCode(1), "^Sorvel cannot start: no answer\n$");
}

// Were the limit to fire, this process would end with status 1; the limit also lets go at once.
TEST(StartTimeLimit, AStartThatGoesOnInTimeGoesOn) {
    CStartTimeLimit limit(std::chrono::minutes(10), "Sorvel cannot start: no answer\n");
}

}  // namespace
