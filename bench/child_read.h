// One hostile file read for a benchmark: written into a scratch folder, read in a child process
// (image/child_memory_test_util.h), and reported as counters: how far the child's resident memory
// rose ("peak_MB", the file read from the disk included), how long the read took ("seconds"), and
// whether the reader took the file ("answer", 1) or refused it (0).
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/child_memory_test_util.h"
#include "platform/test_tools.h"

namespace tavu {

inline void MeasureReadInChild(benchmark::State& state, const std::string& file,
                               const std::vector<uint8_t>& bytes,
                               const std::function<bool(const std::string& path)>& read) {
    testtools::ScratchFolder dir;
    const std::string path = dir.Path() + "/" + file;
    if (!testtools::WriteWholeFile(path, bytes)) return state.SkipWithError("the file cannot be written");
    // What making the file took goes back to the system, or the reader would find it in place.
    malloc_trim(0);
    TChildRun run;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run = RunInChildMeasured([&] { return read(path); });
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!run.ran) return state.SkipWithError("the child did not report");
    state.counters["peak_MB"] = run.peakGrowthMb;
    state.counters["seconds"] = seconds;
    state.counters["answer"] = run.result ? 1 : 0;
}

}  // namespace tavu
