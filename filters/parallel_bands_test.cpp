// The filters' band threads: memory running out in any thread fails the caller, never the program.
#include "filters/parallel_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace tavu {
namespace {

TEST(ParallelBands, WhatAnItemThrowsReachesTheCallerAndTheNextRunWorks) {
    for (int32_t threads : {1, 4}) {
        SetFilterThreadCount(threads);
        std::atomic<int32_t> reports{0};
        EXPECT_THROW(ParallelItemsReporting(
                         200, [](int32_t item) { if (item == 7) throw std::bad_alloc(); },
                         [&](int32_t) { reports.fetch_add(1); }),
                     std::bad_alloc)
            << threads;
        std::atomic<int32_t> ran{0};
        ParallelItems(50, [&](int32_t) { ran.fetch_add(1); });
        EXPECT_EQ(ran.load(), 50) << threads;
    }
    SetFilterThreadCount(0);
}

}  // namespace
}  // namespace tavu
