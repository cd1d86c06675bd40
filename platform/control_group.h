// The control group files of this process under /sys/fs/cgroup, where the limits that its
// container or service manager sets on memory and processors are read.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The folder of this process's group: of the named controller's hierarchy ("memory", "cpu") where
// the system mounts one per controller (version 1), else of the unified hierarchy (version 2), which
// *version2 then tells. False when /proc/self/cgroup names neither.
bool ControlGroupFolder(const std::string& controller, bool* version2, std::string* folder);

// The first number in a file; -1 when it holds none ("max" included).
int64_t FileNumber(const std::string& path);

}  // namespace platform
