// The child side of the memory benchmark (memory_bench.cpp): the benchmark program started again
// with --memory-side=<side> builds one side's pages and prints how many kilobytes its resident
// memory rose.
#pragma once

#include <string>

namespace tavu::bench {

// "ours", "tiles" (our layers without their reduced levels and copies) or "pixman"; answers the
// process's exit code (2 for an unknown side).
int RunMemorySide(const std::string& side);

}  // namespace tavu::bench
