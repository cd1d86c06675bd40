// How many processors this process may keep busy at once: those it may run on (its affinity, as
// `taskset` or a container's cpuset leaves it) and no more than its control group's CPU limit
// grants (a quota of processor time per period, as `docker --cpus` or systemd's CPUQuota sets it).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// At least 1.
int32_t UsableProcessorCount();

// The processors a quota grants, rounded up: "150000 100000" (cpu.max of version 2, quota then
// period in microseconds) is 2; 0 for "max" or anything unreadable.
int32_t ProcessorsOfQuota(const std::string& quotaAndPeriod);

}  // namespace platform
