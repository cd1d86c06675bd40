#include "platform/memory_room.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/control_group.h"

namespace platform {

namespace {

constexpr int64_t kUnknown = INT64_MAX;

// A field of /proc/self/status in bytes ("VmSize", "VmData", "VmRSS"); -1 when absent.
int64_t StatusBytes(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    int64_t bytes = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') bytes = int64_t(std::atoll(line + n + 1)) * 1024;
    std::fclose(f);
    return bytes;
}

// What a resource limit leaves beyond the part of it in use.
int64_t LimitRoom(int resource, const char* usedKey) {
    rlimit r{};
    if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY || r.rlim_cur > rlim_t(kUnknown)) return kUnknown;
    const int64_t used = StatusBytes(usedKey);
    if (used < 0) return kUnknown;
    return std::max<int64_t>(0, int64_t(r.rlim_cur) - used);
}

int64_t CgroupRoom() {
    bool version2 = false;
    std::string base;
    if (!ControlGroupFolder("memory", &version2, &base)) return kUnknown;
    const int64_t limit = FileNumber(base + (version2 ? "/memory.max" : "/memory.limit_in_bytes"));
    const int64_t used = FileNumber(base + (version2 ? "/memory.current" : "/memory.usage_in_bytes"));
    // Version 1 reports "no limit" as a number near the largest page-aligned 64-bit value.
    if (limit <= 0 || used < 0 || limit >= (int64_t(1) << 60)) return kUnknown;
    return std::max<int64_t>(0, limit - used);
}

int64_t MachineRoom() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return kUnknown;
    const int64_t held = std::max<int64_t>(0, StatusBytes("VmRSS"));
    return std::max<int64_t>(0, int64_t(pages) * pageSize - held);
}

}  // namespace

int64_t MemoryRoom() {
    return std::min({LimitRoom(RLIMIT_AS, "VmSize"), LimitRoom(RLIMIT_DATA, "VmData"), CgroupRoom(), MachineRoom()});
}

}  // namespace platform
