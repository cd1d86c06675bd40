// Hints to the system about large memory blocks.
#pragma once

#include <cstddef>

namespace platform {

// Asks for a freshly allocated block, about to be filled whole, to be backed by huge pages where the
// system offers them on request, so that a decoded picture of hundreds of megabytes is mapped in a
// few hundred steps instead of tens of thousands. The whole huge pages inside the block are advised;
// nothing happens for small blocks or where the system has no such pages.
void AdviseLargeBlock(void* block, size_t bytes);

}  // namespace platform
