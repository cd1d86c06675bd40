/*
 * Runs the pool at several thread counts and checks that the work done is the same at each of
 * them. Bodies run on different threads at once, so they record what they did in atomics or under
 * a mutex, and the test reads the results after the call has returned, when no piece is running.
 * The thread count belongs to the one pool of the process, so every test holds a ThreadCountGuard
 * while it changes it.
 */
#include "image/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

using tavu::GetWorkerThreadCount;
using tavu::ParallelBeside;
using tavu::ParallelFor;
using tavu::ParallelRanges;
using tavu::SetWorkerThreadCount;

struct ThreadCountGuard {
    // Runs on an early return too, as a failed ASSERT makes, so that the next test starts without
    // worker threads.
    ~ThreadCountGuard() { SetWorkerThreadCount(1); }
};

TEST(ParallelFor, EveryIndexRunsExactlyOnceAtEveryThreadCount) {
    ThreadCountGuard guard;
    for (int32_t threads : {1, 2, 3, 8}) {
        SetWorkerThreadCount(threads);
        EXPECT_EQ(GetWorkerThreadCount(), threads);
        // Counts 0 and 1 stay in the plain loop whatever the thread count; 2 with 8 threads leaves
        // most of them nothing to take.
        for (int32_t count : {0, 1, 2, 7, 1000}) {
            std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
            ParallelFor(count, [&](int32_t i) { hits[size_t(i)].fetch_add(1); });
            for (int32_t i = 0; i < count; ++i) EXPECT_EQ(hits[size_t(i)].load(), 1) << threads << " " << i;
        }
    }
}

TEST(ParallelFor, NestedCallsRunOnTheirOwnThread) {
    ThreadCountGuard guard;
    SetWorkerThreadCount(4);
    std::atomic<int> total{0};
    // The inner call must loop in place: the outer one holds the pool's run lock until it ends, so
    // posting a second job would wait for itself. Each inner loop adds 0 + 1 + ... + 9 = 45.
    ParallelFor(8, [&](int32_t) { ParallelFor(10, [&](int32_t j) { total.fetch_add(j); }); });
    EXPECT_EQ(total.load(), 8 * 45);
}

TEST(ParallelFor, RangesCoverTheWholeSpanOnce) {
    ThreadCountGuard guard;
    for (int32_t threads : {1, 4}) {
        SetWorkerThreadCount(threads);
        // With 4 threads 7016 is cut for 16 ranges: the step is (7016 + 15) / 16 = 439, and the
        // last range, from 6585, holds 431. A total of 5 gives the single range [0, 5), and 0
        // gives no call.
        for (int64_t total : {int64_t(0), int64_t(1), int64_t(5), int64_t(7016)}) {
            std::vector<std::atomic<int>> hits(static_cast<size_t>(total));
            // Starts at the total, so that a span that is not cut passes the check below.
            std::atomic<int64_t> shortest{total};
            ParallelRanges(total, 64, [&](int64_t begin, int64_t end) {
                ASSERT_LT(begin, end);
                // The last range holds the remainder and may be shorter than the minimum, so it is
                // not measured.
                if (end < total) {
                    int64_t len = end - begin, cur = shortest.load();
                    // A failed exchange loads the value now stored into cur, so the loop ends once
                    // another range has recorded one as short.
                    while (len < cur && !shortest.compare_exchange_weak(cur, len)) {
                    }
                }
                for (int64_t i = begin; i < end; ++i) hits[size_t(i)].fetch_add(1);
            });
            for (int64_t i = 0; i < total; ++i) EXPECT_EQ(hits[size_t(i)].load(), 1);
            EXPECT_GE(shortest.load(), std::min<int64_t>(total, 64));
        }
    }
}

TEST(ParallelFor, CountsOutsideTheRangeAreClamped) {
    ThreadCountGuard guard;
    SetWorkerThreadCount(0);
    EXPECT_EQ(GetWorkerThreadCount(), 1);
    SetWorkerThreadCount(1000);
    EXPECT_EQ(GetWorkerThreadCount(), 64);
}

TEST(ParallelFor, WhatABodyThrowsReachesTheCallerAndThePoolGoesOn) {
    ThreadCountGuard guard;
    for (int32_t threads : {1, 4}) {
        SetWorkerThreadCount(threads);
        // Memory running out in a worker must fail the caller's command, not end the program.
        EXPECT_THROW(ParallelFor(1000,
                                 [&](int32_t i) {
                                     if (i == 10) throw std::bad_alloc();
                                 }),
                     std::bad_alloc)
            << threads;
        std::atomic<int> after{0};
        // A second job shows that the failed one left its index counter, its exception and its
        // count of joined threads in no state that stops later work.
        ParallelFor(100, [&](int32_t) { after.fetch_add(1); });
        EXPECT_EQ(after.load(), 100) << threads;
    }
}

// Pieces working on what the caller's thread makes meanwhile, as a reader and the work on what it
// has read: each item made is taken by one piece at every thread count, the caller's work runs on
// the caller's thread, a ParallelFor inside it runs there without waiting for the pieces, and what
// it throws reaches the caller once the pieces have returned.
TEST(ParallelFor, PiecesBesideTheCallerTakeWhatItMakes) {
    ThreadCountGuard guard;
    for (int32_t threads : {1, 2, 4}) {
        SetWorkerThreadCount(threads);
        std::mutex lock;
        std::condition_variable ready;
        std::deque<int> items;
        bool ended = false;
        std::vector<std::atomic<int>> taken(100);
        // The piece's index is ignored: a piece takes whatever item is in front until the work has
        // ended. With one thread all 100 items are queued before the first piece starts, which
        // drains them, and the other two return at once.
        auto take = [&](int32_t) {
            for (;;) {
                int item;
                {
                    std::unique_lock<std::mutex> hold(lock);
                    ready.wait(hold, [&] { return !items.empty() || ended; });
                    // Past the wait an empty queue means that the end was announced; items still
                    // queued at that moment are taken first.
                    if (items.empty()) return;
                    item = items.front();
                    items.pop_front();
                }
                taken[size_t(item)].fetch_add(1);
            }
        };
        // Lets the pieces go however the caller's work ends.
        struct TEnd {
            std::mutex& lock;
            std::condition_variable& ready;
            bool& ended;
            // Every waiting piece has to see the end, hence notify_all. Without it the caller,
            // which takes pieces itself after its own work, would wait for good.
            ~TEnd() {
                std::lock_guard<std::mutex> hold(lock);
                ended = true;
                ready.notify_all();
            }
        };
        const std::thread::id caller = std::this_thread::get_id();
        bool onCaller = false;
        std::atomic<int> nested{0};
        ParallelBeside(3, take, [&] {
            TEnd end{lock, ready, ended};
            onCaller = std::this_thread::get_id() == caller;
            // Finishes before the first item is queued, while pieces may already be waiting in
            // take.
            ParallelFor(10, [&](int32_t) { nested.fetch_add(1); });
            for (int i = 0; i < 100; ++i) {
                std::lock_guard<std::mutex> hold(lock);
                items.push_back(i);
                ready.notify_one();
            }
        });
        EXPECT_TRUE(onCaller) << threads;
        EXPECT_EQ(nested.load(), 10) << threads;
        for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].load(), 1) << threads << " " << i;

        // The queue is empty again here, but ended is still true from the first call and would let
        // the pieces return without waiting for the caller.
        ended = false;
        EXPECT_THROW(ParallelBeside(3, take,
                                    [&] {
                                        TEnd end{lock, ready, ended};
                                        // Unwinding destroys end before the pool catches the
                                        // exception, so pieces already waiting are let go.
                                        throw std::bad_alloc();
                                    }),
                     std::bad_alloc)
            << threads;
        std::atomic<int> after{0};
        ParallelFor(100, [&](int32_t) { after.fetch_add(1); });
        EXPECT_EQ(after.load(), 100) << threads;
    }
}

}  // namespace
