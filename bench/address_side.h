// The child side of the address-space benchmark (address_limit_bench.cpp): the benchmark program
// started again with --address-side=<path>, its address space limited as by `ulimit -v`, starts as
// the program does, opens the file and prints what happened.
#pragma once

#include <string>

namespace tavu::bench {

// Prints "<opened 0/1> <seconds> <weighed bytes> <address space before the open, KB> <most it rose
// by, KB>" and, on the next line, the message the open showed (its lines joined by " / "). Answers
// the process's exit code.
int RunAddressSide(const std::string& path);

}  // namespace tavu::bench
