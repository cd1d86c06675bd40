// One reading of every limit on the process's memory, for the room the weighing sees
// (platform/memory_room.h) and the line the backstop keeps (platform/memory_backstop.h).
#pragma once

#include <cstdint>

#include "platform/room_left.h"

namespace platform {

struct TMemoryReading {
    // What MemoryRoom answers before the process's own limit.
    int64_t weighing = INT64_MAX;
    // What every limit and the machine leave, whole and beyond the reserve for unwinding.
    TRoomLeft left;
};

// `heapGivenBack`: the heap has just given its free pages back (GiveHeapBack), which the system then
// counts as available already. `untouched`: bytes of blocks the process holds whose pages it has not
// written yet, which the control groups and the machine count only once written (the address-space
// and data limits count them already).
TMemoryReading ReadMemory(bool heapGivenBack = false, int64_t untouched = 0);

// What the process's own limit (SetProcessRoomLimit) leaves now; INT64_MAX without one. Cheap: the
// backstop asks it at every block.
int64_t ProcessRoom();

}  // namespace platform
