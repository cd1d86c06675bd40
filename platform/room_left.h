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

    // A limit of `limit` bytes, `used` of them in use; neither negative. The `untouched` bytes of the
    // process's blocks not yet written (platform/memory_reading.h) are in use as well: once written
    // they are counted, and a save or an unwinding on the whole room goes past the limit as surely
    // as a command on the spare.
    void Limit(int64_t limit, int64_t used, int64_t untouched = 0) {
        const int64_t left = std::max<int64_t>(0, limit - used - std::max<int64_t>(untouched, 0));
        whole = std::min(whole, left);
        spare = std::min(spare, Spare(limit, left));
    }
    // What a limit of `limit` bytes with `left` of them free leaves beyond the reserve. The reserve is
    // never more than half of what is left: the address-space limit counts every mapping (the
    // sanitizers' reservations run to terabytes), so a reserve from its size alone could keep back
    // all of a small room. Nor is it ever less than kLeastReserve while that much is left: with
    // commands weighed close to what they take, a reserve halved with every command would let a
    // page grow to within a few hundred KB of the limit, leaving nothing for the save that follows,
    // the message that tells the user, or the little the weighing cannot see.
    static constexpr int64_t kLeastReserve = int64_t(16) << 20;
    static int64_t Spare(int64_t limit, int64_t left) {
        return left - std::min(UnwindReserve(limit), std::max(left / 2, std::min(left, kLeastReserve)));
    }
    void Limit(const TRoomLeft& other) {
        whole = std::min(whole, other.whole);
        spare = std::min(spare, other.spare);
    }
};

}  // namespace platform
