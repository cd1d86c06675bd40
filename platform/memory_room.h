// How much more memory this process can come to hold, so that work whose size is known before it
// starts (a document whose layers add up to gigabytes) can be refused at once instead of running
// until an allocation fails.
#pragma once

#include <cstdint>

namespace platform {

// Bytes the process may still take: the least of what its address-space and data limits leave
// (ulimit -v and -d, which hold for root too), what its control group leaves, and the machine's
// memory less what the process holds now. INT64_MAX when none of them can be read.
int64_t MemoryRoom();

}  // namespace platform
