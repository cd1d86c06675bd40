// Large memory blocks: hints to the system about them, and blocks taken straight from it.
#pragma once

#include <cstddef>

namespace platform {

// Asks for a freshly allocated block, about to be filled whole, to be backed by huge pages where the
// system offers them on request, so that a decoded picture of hundreds of megabytes is mapped in a
// few hundred steps instead of tens of thousands. The whole huge pages inside the block are advised;
// nothing happens for small blocks or where the system has no such pages.
void AdviseLargeBlock(void* block, size_t bytes);

// How the system backs a large block with huge pages: never; only where asked (AdviseLargeBlock);
// or every anonymous mapping where a huge page fits. A block backed by one takes its whole huge page
// at its first write, however little of it is used.
enum class THugePages { kNever, kOnRequest, kAlways };
THugePages HugePageMode();

// Maps the pages of a freshly allocated block that is about to be written at once, in one call to
// the system rather than one fault for each page at its first write: where each fault is costly (a
// virtual machine's), a page's memory is then ready many times sooner. The pixels are left as the
// system maps them (zeros); nothing happens where the system cannot do it.
void PrepareBlock(void* block, size_t bytes);

// A block of `bytes` taken straight from the system, zeros until written: only the pages written
// take memory, and all of it goes back to the system with FreeZeroedBlock rather than staying with
// the heap for later blocks. Null when the system has none left, or when the block would go past
// the backstop's line (platform/memory_backstop.h).
void* AllocateZeroedBlock(size_t bytes);
void FreeZeroedBlock(void* block, size_t bytes);

// The same, its address a multiple of `alignment` (a power of two of whole pages). It takes exactly
// `bytes` of the address space: a block aligned by the heap keeps up to twice its size mapped,
// which under an address-space limit (ulimit -v) refuses work that has the memory. The backstop is
// asked for `asked` bytes of it (all of it when not given): a block whose pages are written a few
// at a time, each a small block, asks for what its caller will fill.
void* AllocateAlignedBlock(size_t bytes, size_t alignment, size_t asked);
inline void* AllocateAlignedBlock(size_t bytes, size_t alignment) { return AllocateAlignedBlock(bytes, alignment, bytes); }
void FreeAlignedBlock(void* block, size_t bytes);

// Whether the process's address space or data is limited (ulimit -v, ulimit -d): a mapping then
// takes room under the limit whole as it is made, written or not.
bool AddressSpaceLimited();

// The test programs count every block the program takes and refuse those beyond a ceiling
// (platform/test_memory_limit.h); blocks taken straight from the system are counted through these,
// when they are set: `take` answers false when the block must not be taken.
struct TSystemBlockCount {
    bool (*take)(size_t bytes) = nullptr;
    void (*give)(size_t bytes) = nullptr;
};
void SetSystemBlockCount(TSystemBlockCount count);

}  // namespace platform
