// Under a limit on the address space (ulimit -v), what the process maps counts, not what it holds,
// and work maps more than it holds: a thread started meanwhile maps its whole stack, and the heap
// maps a region of 64 MB for an arena of its threads (twice that for a moment, to align it), or
// another when an arena's region is full. The toolkit starts threads of its own on demand (a large
// picture drawn or converted on several processors) and lets them go when they have idled a while,
// so they may start during any piece of work, as a document is opened and shown among them.
#pragma once

#include <cstdint>

namespace platform {

// The bytes a piece of work may map beyond what it holds under such a limit: the stacks of every
// thread the toolkit may run at once, and one region of the heap with the moment it is mapped twice
// as large. 0 without a limit on the address space.
int64_t AddressSpaceMargin();

}  // namespace platform
