// The child side of the open weighing benchmark (document_weight_bench.cpp): the benchmark program
// started again with --weigh-side=<path> opens the file as the first thing a fresh process does
// after its main window is shown, and prints the bytes the open weighed and how many kilobytes its
// resident memory rose meanwhile.
#pragma once

#include <string>

namespace tavu::bench {

// Answers the process's exit code (1 for an open that failed).
int RunWeighSide(const std::string& path);

}  // namespace tavu::bench
