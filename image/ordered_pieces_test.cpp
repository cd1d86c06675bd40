#include "image/ordered_pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "image/parallel_for.h"

namespace {

using tavu::MakeInOrder;
using tavu::SetWorkerThreadCount;

struct InOrderThreadsGuard {
    ~InOrderThreadsGuard() { SetWorkerThreadCount(1); }
};

// Pieces that take unequal times, so that later ones often finish before earlier ones.
void UnequalWork(int32_t piece) {
    if (piece % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

TEST(MakeInOrder, EveryPieceIsTakenOnceInOrderWithinItsWindow) {
    InOrderThreadsGuard guard;
    for (const int32_t threads : {1, 2, 8}) {
        SetWorkerThreadCount(threads);
        for (const int32_t window : {1, 3, 16}) {
            const int32_t count = 200;
            std::vector<int32_t> slotHolds(size_t(window), -1);
            std::atomic<int32_t> inFlight{0}, most{0};
            std::vector<int32_t> taken;
            bool slotsRight = true;
            const bool all = MakeInOrder(
                count, window,
                [&](int32_t piece, int32_t slot) {
                    // Made or waiting at once: never more than the window.
                    const int32_t now = inFlight.fetch_add(1) + 1;
                    for (int32_t m = most.load(); now > m && !most.compare_exchange_weak(m, now);) {
                    }
                    UnequalWork(piece);
                    slotHolds[size_t(slot)] = piece;
                },
                [&](int32_t piece, int32_t slot) {
                    slotsRight = slotsRight && slot == piece % window && slotHolds[size_t(slot)] == piece;
                    taken.push_back(piece);
                    inFlight.fetch_sub(1);
                    return true;
                });
            EXPECT_TRUE(all);
            EXPECT_TRUE(slotsRight) << threads << " threads, window " << window;
            ASSERT_EQ(taken.size(), size_t(count));
            for (int32_t i = 0; i < count; ++i) ASSERT_EQ(taken[size_t(i)], i) << threads << " " << window;
            EXPECT_LE(most.load(), window) << threads << " threads";
        }
    }
}

// A take that answers false (a write that failed) and a make that throws (memory running out) end
// the work at every thread count: nothing is taken after, the call does not wait for pieces never
// begun, and what was thrown reaches the caller.
TEST(MakeInOrder, AFailedTakeOrAThrowingMakeEndsTheWork) {
    InOrderThreadsGuard guard;
    for (const int32_t threads : {1, 4}) {
        SetWorkerThreadCount(threads);
        std::atomic<int32_t> made{0};
        int32_t lastTaken = -1;
        const bool all = MakeInOrder(
            1000, 8, [&](int32_t piece, int32_t) { made.fetch_add(1), UnequalWork(piece); },
            [&](int32_t piece, int32_t) {
                lastTaken = piece;
                return piece < 10;
            });
        EXPECT_FALSE(all);
        EXPECT_EQ(lastTaken, 10);
        EXPECT_LE(made.load(), 10 + 1 + 8) << threads << " threads";

        lastTaken = -1;
        EXPECT_THROW(MakeInOrder(
                         1000, 8,
                         [&](int32_t piece, int32_t) {
                             UnequalWork(piece);
                             if (piece == 20) throw std::bad_alloc();
                         },
                         [&](int32_t piece, int32_t) {
                             lastTaken = piece;
                             return true;
                         }),
                     std::bad_alloc);
        EXPECT_LT(lastTaken, 20) << threads << " threads";
    }
}

// Called from a piece of other parallel work, the pool's threads are busy there: the calling thread
// makes every piece itself.
TEST(MakeInOrder, InsideParallelWorkRunsOnTheCallingThread) {
    InOrderThreadsGuard guard;
    SetWorkerThreadCount(4);
    std::atomic<int32_t> wrong{0};
    tavu::ParallelFor(4, [&](int32_t) {
        const std::thread::id self = std::this_thread::get_id();
        int32_t next = 0;
        MakeInOrder(
            50, 4, [&](int32_t, int32_t) { wrong.fetch_add(std::this_thread::get_id() != self); },
            [&](int32_t piece, int32_t) {
                wrong.fetch_add(piece != next++);
                return true;
            });
    });
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
