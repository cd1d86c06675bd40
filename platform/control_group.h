// The control group files of this process under /sys/fs/cgroup, where the limits that its
// container, service manager or desktop session sets on memory and processors are read.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A group of the process in one hierarchy.
struct TControlGroup {
    // Version 2 (the unified hierarchy) rather than a version 1 hierarchy of the controller.
    bool version2 = false;
    // The folder the hierarchy is mounted at: the highest group the process can see.
    std::string top;
    // The folder of the process's own group, below top or top itself.
    std::string folder;
};

// The group of this process in the named controller's hierarchy ("memory", "cpu") where the system
// mounts one per controller (version 1), else in the unified hierarchy (version 2). `root` is the
// folder that holds proc/self/cgroup and sys/fs/cgroup: "/" for the system's own, a folder of
// copies for tests. False when the cgroup file names neither.
bool FindControlGroup(const std::string& root, const std::string& controller, TControlGroup* group);

// Moves `folder` to the group above it; false, leaving it, at the top of the hierarchy.
bool ParentGroup(const TControlGroup& group, std::string* folder);

// The first number in a file; -1 when it holds none ("max" included), a negative one, or one too
// large for 64 bits.
int64_t FileNumber(const std::string& path);

}  // namespace platform
