#include "image/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

namespace {

using tavu::GetWorkerThreadCount;
using tavu::ParallelFor;
using tavu::ParallelRanges;
using tavu::SetWorkerThreadCount;

struct ThreadCountGuard {
    ~ThreadCountGuard() { SetWorkerThreadCount(1); }
};

TEST(ParallelFor, EveryIndexRunsExactlyOnceAtEveryThreadCount) {
    ThreadCountGuard guard;
    for (int32_t threads : {1, 2, 3, 8}) {
        SetWorkerThreadCount(threads);
        EXPECT_EQ(GetWorkerThreadCount(), threads);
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
    ParallelFor(8, [&](int32_t) { ParallelFor(10, [&](int32_t j) { total.fetch_add(j); }); });
    EXPECT_EQ(total.load(), 8 * 45);
}

TEST(ParallelFor, RangesCoverTheWholeSpanOnce) {
    ThreadCountGuard guard;
    for (int32_t threads : {1, 4}) {
        SetWorkerThreadCount(threads);
        for (int64_t total : {int64_t(0), int64_t(1), int64_t(5), int64_t(7016)}) {
            std::vector<std::atomic<int>> hits(static_cast<size_t>(total));
            std::atomic<int64_t> shortest{total};
            ParallelRanges(total, 64, [&](int64_t begin, int64_t end) {
                ASSERT_LT(begin, end);
                if (end < total) {
                    int64_t len = end - begin, cur = shortest.load();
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
        ParallelFor(100, [&](int32_t) { after.fetch_add(1); });
        EXPECT_EQ(after.load(), 100) << threads;
    }
}

}  // namespace
