// Memory running out, on purpose, in the test programs. Their main program (cmake/test_main.cpp)
// replaces the global operator new with one that counts what it hands out and refuses, with
// std::bad_alloc, whatever would go beyond a limit; these functions belong to it and exist in the
// test programs only.
//
// Under AddressSanitizer the address space cannot be limited for small blocks (the sanitizer
// reserves its whole heap at start), and a failing operator new of its own ends the process; the
// count makes the limit hold there too. Outside the sanitizer both limits hold.
#pragma once

#include <cstdint>

namespace platform::test {

// operator new refuses what would take the bytes it has handed out beyond those it holds now plus
// `more`. The first refusal that throws lifts the limit: what follows the failed operation (taking
// it back, telling the user) has memory again, as when a large request of a real program failed;
// requests that may come back empty (new (std::nothrow)) leave it. 0 lifts the limit.
void LimitAllocations(int64_t more);
// The limit set aside: operator new hands out what is asked, or keeps to a limit set meanwhile, until
// RestoreAllocationLimit puts back what this answers (paints set it aside, platform/paint_scope.h).
int64_t SetAsideAllocationLimit();
void RestoreAllocationLimit(int64_t limit);
// Bytes handed out by operator new (and blocks mapped straight from the system,
// platform/memory_advice.h) and not yet given back. While a limit is set, the program's memory room
// (platform/memory_room.h) is what it leaves.
int64_t AllocatedBytes();
// The most AllocatedBytes came to since the last reset: what a piece of work held at its peak.
void ResetPeakAllocated();
int64_t PeakAllocatedBytes();
// The process may map `more` bytes beyond what it maps now (RLIMIT_AS, which holds for root too).
// False when the limit could not be set.
bool LimitAddressSpace(int64_t more);

}  // namespace platform::test
