#include "filters/parallel_bands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "image/parallel_for.h"

namespace tavu {

namespace {

std::atomic<int32_t> g_threadCount{0};

}  // namespace

void SetFilterThreadCount(int32_t count) { g_threadCount = std::max(0, count); }

int32_t FilterThreadCount() {
    const int32_t chosen = g_threadCount;
    if (chosen > 0) return chosen;
    return ProgramWorkerThreadCount();
}

void ParallelItems(int32_t count, const std::function<void(int32_t)>& fn) {
    ParallelItemsReporting(count, fn, nullptr);
}

void ParallelItemsReporting(int32_t count, const std::function<void(int32_t)>& fn,
                            const std::function<void(int32_t)>& report) {
    ParallelItemsReporting(count, fn, report, nullptr);
}

void ParallelItemsReporting(int32_t count, const std::function<void(int32_t)>& fn,
                            const std::function<void(int32_t)>& report, const CParallelStop* stop) {
    if (count <= 0) return;
    const int32_t threads = std::min(FilterThreadCount(), count);
    std::atomic<int32_t> next{0}, done{0};
    // The first exception of any thread (memory running out, mostly) stops the items not yet
    // started and goes on in the caller's thread once every helper has finished: thrown in a helper
    // it would end the program.
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto worker = [&](bool caller) {
        try {
            for (int32_t i = next++; i < count; i = next++) {
                if (stop && stop->Stopped()) return;
                fn(i);
                const int32_t finished = ++done;
                if (caller && report && !(stop && stop->Stopped())) report(finished);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(size_t(std::max(threads - 1, 0)));
        for (int32_t t = 1; t < threads; ++t) helpers.emplace_back(worker, false);
    } catch (...) {
        // A helper that cannot be started (no memory for its stack) leaves its share to the others.
    }
    worker(true);
    for (std::thread& h : helpers) h.join();
    if (failure) std::rethrow_exception(failure);
    if (report && !(stop && stop->Stopped())) report(count);
}

}  // namespace tavu
