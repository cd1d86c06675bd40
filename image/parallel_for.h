// A small pool of worker threads for whole-image work whose result does not depend on the order in
// which its pieces run (bands of a composite, tiles of a mipmap level, rows of a scaled page).
// The count is 1 by default: everything then runs on the calling thread, as the rest of the
// program does. The shell raises it at start; tests raise it only to check that the pixels are
// the same at every count.
#pragma once

#include <cstdint>
#include <functional>

namespace tavu {

// 1 to 64 threads in all, the caller's thread included; values outside are clamped.
void SetWorkerThreadCount(int32_t count);
int32_t GetWorkerThreadCount();

// The count the program runs with: one thread for each processor it may keep busy (its affinity and
// its control group's CPU limit, platform/processor_count.h), at most eight, as whole-page work is
// bound by memory and more gain little.
int32_t ProgramWorkerThreadCount();

// Runs body(i) once for every i in [0, count), spread over the worker threads, and returns when
// every call has returned. The calling thread takes part. Calls made from inside a body run
// serially on that thread. When a body throws, the pieces not yet started are skipped and the first
// exception is thrown again in the calling thread once every running piece has returned.
void ParallelFor(int32_t count, const std::function<void(int32_t)>& body);

// Runs beside() on the calling thread while the other worker threads run body(i) for the i in
// [0, count); once beside() has returned, the calling thread takes the pieces left, and the call
// returns when every piece has returned. Pieces may wait for what beside() makes: a reader filling
// a picture on the calling thread, the pieces working on each part it completes. With one thread
// beside() runs first, then the pieces. Calls of ParallelFor made from beside() or from a body
// run serially on that thread. What beside() throws is thrown again once every running piece has
// returned, before what a body threw.
void ParallelBeside(int32_t count, const std::function<void(int32_t)>& body, const std::function<void()>& beside);

// Splits [0, total) into contiguous ranges of at least `minimum` items, a few for each thread,
// and runs body(begin, end) once for every range through ParallelFor.
void ParallelRanges(int64_t total, int64_t minimum, const std::function<void(int64_t, int64_t)>& body);
// How many ranges ParallelRanges splits [0, total) into with the threads there are now.
int64_t ParallelRangeCount(int64_t total, int64_t minimum);

}  // namespace tavu
