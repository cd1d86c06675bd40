// Work split over threads where the result does not depend on the order: each item (a band of
// rows, a tile) writes only its own pixels, so the same pixels come out at any thread count. The
// caller's thread takes a share too and waits for the others before it returns.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "image/progress.h"

namespace tavu {

// The stop of one operation spread over threads. The thread that made it asks the progress
// callback whenever it looks (paced, as every report is); the other threads only read the answer
// it got. Items that look at it per row or line therefore all end within a line of work once the
// user cancels or the limit of the script that runs the operation breaks.
class CParallelStop {
public:
    explicit CParallelStop(TProgressCallback progress)
        : progress_(progress), owner_(std::this_thread::get_id()) {}
    CParallelStop(const CParallelStop&) = delete;
    CParallelStop& operator=(const CParallelStop&) = delete;

    // From any thread, per row or line: false once the callback has answered false.
    bool Continue() {
        if (stopped_.load(std::memory_order_relaxed)) return false;
        if (progress_ && std::this_thread::get_id() == owner_) return Report(percent_);
        return true;
    }
    // From the thread that made it: reports the share done and keeps it for the next looks;
    // nothing more is reported once stopped.
    bool Report(double percent) {
        if (Stopped()) return false;
        percent_ = percent;
        if (!ReportProgressPercent(progress_, percent)) stopped_.store(true, std::memory_order_relaxed);
        return !Stopped();
    }
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }

private:
    TProgressCallback progress_;
    std::thread::id owner_;
    double percent_ = 0;
    std::atomic<bool> stopped_{false};
};

// 0 (the default) uses the program's count of worker threads (ProgramWorkerThreadCount); 1 runs
// everything on the caller's thread.
void SetFilterThreadCount(int32_t count);
int32_t FilterThreadCount();

// Calls fn(item) once for every item of 0 .. count - 1, spread over the threads; items are handed
// out one at a time, so uneven items balance out. When an item throws, the items not yet started
// are skipped and the first exception is thrown again in the caller's thread once every helper has
// returned.
void ParallelItems(int32_t count, const std::function<void(int32_t item)>& fn);

// The same in one pass with progress: after each item the caller's thread finishes, report(done) is
// called on the caller's thread with the number of items all threads have finished so far, and once
// more with count at the end. No thread waits for another before the last item.
void ParallelItemsReporting(int32_t count, const std::function<void(int32_t item)>& fn,
                            const std::function<void(int32_t done)>& report);
// The same, begun no further once the stop is stopped: no thread takes another item then (the
// items under way look at the stop themselves), and the last report is left out.
void ParallelItemsReporting(int32_t count, const std::function<void(int32_t item)>& fn,
                            const std::function<void(int32_t done)>& report, const CParallelStop* stop);

}  // namespace tavu
