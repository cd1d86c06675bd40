// What the memory limits of the process's control group, and of every group above it, leave the
// process. A desktop session puts its limit on a slice several groups above the program's own
// scope, a container on its own group: a program that read only its own group would see no limit
// and run into the system's out-of-memory killer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/room_left.h"

namespace platform {

// The least that the groups' limits leave, walking from the process's own group up to the top of
// the hierarchy: in version 1 memory.limit_in_bytes less memory.usage_in_bytes (a limit near 2^63
// is none); in version 2 the lower of memory.max and memory.high less memory.current ("max" is
// none). Each group's use counts without the file pages it could drop at once (memory.stat), nor the
// pages of the files this process is saving that are not yet on the disk (`ownUnwritten` bytes,
// platform::UnwrittenSaveBytes): those go back as soon as they are written, which the save itself
// sees to. Of the group's dirty pages and those under writeback no more than that is counted back,
// whoever else writes in the group. The `untouched` bytes of blocks the process holds but has not
// written yet count as used: the group charges them as they are written. A group whose files are
// missing or unreadable limits nothing. `root` holds proc/self/cgroup and sys/fs/cgroup ("/" for the
// system's own, a folder of copies for tests).
TRoomLeft ControlGroupMemoryRoom(const std::string& root, int64_t ownUnwritten = 0, int64_t untouched = 0);

}  // namespace platform
