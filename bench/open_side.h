// The child side of the first-open benchmark (open_page_bench.cpp): the benchmark program started
// again with --open-side=<side>,<threads>,<grey>,<path> opens one page as the first thing a fresh process
// does after its start, with the memory settings the program runs with, and prints the milliseconds
// the open took and how many kilobytes its resident memory rose meanwhile.
#pragma once

#include <string>

namespace tavu::bench {

// <side> is "ours" (the open front end, to the first paint of the new window) or "vips" (libvips
// decoding the file into memory); <threads> is 1 for one thread, 0 for the side's default; <grey> is
// 1 for a PSD that asks whether to drop the colours of its grey layer (the answer keeps them). Answers
// the process's exit code (2 for an order it cannot read, 1 for an open that failed).
int RunOpenSide(const std::string& order);

}  // namespace tavu::bench
