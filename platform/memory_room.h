// How much more memory this process can come to hold, so that work whose size is known before it
// starts (a document whose layers add up to gigabytes) can be refused at once instead of running
// until an allocation fails, or until the system swaps or ends a program to find the memory.
#pragma once

#include <cstdint>

namespace platform {

// Bytes the process may still take: the least of what its address-space and data limits leave
// (ulimit -v and -d, which hold for root too), what the limits of its control group and of every
// group above it leave, and what the machine can give without swapping (the memory the system
// reports available, every other program's use counted, less a margin kept for the rest of the
// desktop). Below each limit the reserve for unwinding a failed command is kept back as well.
// INT64_MAX when none of them can be read. The heap gives the pages of the blocks it keeps free
// back to the system first (GiveHeapBack), so that they count as room.
int64_t MemoryRoom();

// Gives the pages of the blocks the heap keeps free back to the system.
void GiveHeapBack();

// The margin MemoryRoom keeps free for the rest of the desktop on a machine of this much memory.
int64_t DesktopMargin(int64_t machineBytes);

// What is kept back below a limit of this many bytes, for the program to take a failed command
// back and say why (platform/memory_backstop.h): half the desktop margin of a machine of that size,
// so that the weighing, which keeps the whole margin of the machine, lets in nothing the backstop
// refuses.
int64_t UnwindReserve(int64_t limitBytes);

// A further limit the process holds itself to: the function answers the bytes it still allows. The
// test programs hold what operator new hands out to a ceiling (platform/test_memory_limit.h) and
// set it here, so that the program weighs its work against that ceiling as against a machine that
// small. Null removes it.
void SetProcessRoomLimit(int64_t (*room)());
// The limit set, or null.
int64_t (*ProcessRoomLimit())();

// Under a limit on the address space (ulimit -v), the heap keeps to two arenas: each further arena
// of the threads reserves 64 MB of address space it may never use, and the room is reckoned against
// what the process has mapped. Without such a limit nothing changes. Called once, at start.
void KeepHeapWithinAddressLimit();

}  // namespace platform
