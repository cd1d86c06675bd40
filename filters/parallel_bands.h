// Work split over threads where the result does not depend on the order: each item (a band of
// rows, a tile) writes only its own pixels, so the same pixels come out at any thread count. The
// caller's thread takes a share too and waits for the others before it returns.
#pragma once

#include <cstdint>
#include <functional>

namespace tavu {

// 0 (the default) uses the processor's threads, at most 8; 1 runs everything on the caller's thread.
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

}  // namespace tavu
