// What the limits on the process's memory leave it, each limit read on its own and the least kept:
// all of it, and what is left once the reserve for a failed command's unwinding is kept back
// (platform/memory_backstop.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/memory_room.h"

namespace platform {

struct TRoomLeft {
    // INT64_MAX while nothing limits.
    int64_t whole = INT64_MAX;
    int64_t spare = INT64_MAX;

    // A limit of `limit` bytes, `used` of them in use; neither negative.
    void Limit(int64_t limit, int64_t used) {
        const int64_t left = std::max<int64_t>(0, limit - used);
        whole = std::min(whole, left);
        spare = std::min(spare, std::max<int64_t>(0, left - UnwindReserve(limit)));
    }
    void Limit(const TRoomLeft& other) {
        whole = std::min(whole, other.whole);
        spare = std::min(spare, other.spare);
    }
};

}  // namespace platform
