#include "platform/memory_room.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/control_group.h"

namespace platform {

namespace {

constexpr int64_t kUnknown = INT64_MAX;
constexpr int64_t kMB = int64_t(1) << 20;

std::atomic<int64_t (*)()> gProcessRoom{nullptr};

// A field of a /proc file of "Key:   123 kB" lines, in bytes; -1 when absent.
int64_t ProcKilobytes(const char* file, const char* key) {
    std::FILE* f = std::fopen(file, "r");
    if (!f) return -1;
    char line[256];
    int64_t bytes = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            bytes = int64_t(std::atoll(line + n + 1)) * 1024;
            break;
        }
    std::fclose(f);
    return bytes;
}

// What a resource limit leaves beyond the part of it in use ("VmSize" for the address space,
// "VmData" for the data segment).
int64_t LimitRoom(int resource, const char* usedKey) {
    rlimit r{};
    if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY || r.rlim_cur > rlim_t(kUnknown)) return kUnknown;
    const int64_t used = ProcKilobytes("/proc/self/status", usedKey);
    if (used < 0) return kUnknown;
    return std::max<int64_t>(0, int64_t(r.rlim_cur) - used);
}

// A "key value" line of a control group's statistics; 0 when absent.
int64_t StatNumber(const std::string& path, const char* key) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    char line[256];
    int64_t value = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ' ') {
            value = std::max<int64_t>(0, std::atoll(line + n + 1));
            break;
        }
    std::fclose(f);
    return value;
}

int64_t CgroupRoom() {
    bool version2 = false;
    std::string base;
    if (!ControlGroupFolder("memory", &version2, &base)) return kUnknown;
    const int64_t limit = FileNumber(base + (version2 ? "/memory.max" : "/memory.limit_in_bytes"));
    int64_t used = FileNumber(base + (version2 ? "/memory.current" : "/memory.usage_in_bytes"));
    // Version 1 reports "no limit" as a number near the largest page-aligned 64-bit value.
    if (limit <= 0 || used < 0 || limit >= (int64_t(1) << 60)) return kUnknown;
    // The group's use counts the cached pages of the files its programs read, which the system
    // drops when the group needs the memory.
    const int64_t cache = StatNumber(base + "/memory.stat", version2 ? "active_file" : "total_active_file") +
                          StatNumber(base + "/memory.stat", version2 ? "inactive_file" : "total_inactive_file");
    used = std::max<int64_t>(0, used - cache);
    return std::max<int64_t>(0, limit - used);
}

// Freed blocks the heap keeps for this process's next requests: the system counts them as in use,
// but a new document takes them first.
int64_t ReusableHeapBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.fordblks);
#else
    return 0;
#endif
}

// What the machine can give without swapping: the system's own estimate of the memory available
// to a program starting now (free memory and the caches it can drop, what every other program
// holds counted), less the desktop's margin. Swap is not counted: a document that only fits there
// makes every stroke wait on the disk. Kernels without the estimate count free memory and the page
// cache.
int64_t MachineRoom() {
    const int64_t total = ProcKilobytes("/proc/meminfo", "MemTotal");
    if (total <= 0) return kUnknown;
    int64_t available = ProcKilobytes("/proc/meminfo", "MemAvailable");
    if (available < 0) {
        const int64_t freeBytes = ProcKilobytes("/proc/meminfo", "MemFree");
        const int64_t cached = ProcKilobytes("/proc/meminfo", "Cached");
        if (freeBytes < 0) return kUnknown;
        available = freeBytes + std::max<int64_t>(cached, 0);
    }
    return std::max<int64_t>(0, available - DesktopMargin(total) + ReusableHeapBytes());
}

}  // namespace

int64_t DesktopMargin(int64_t machineBytes) {
    // A sixteenth of the machine, within 128 MB and 1 GB: room for the other programs to go on
    // and for this one's windows, caches and undo steps around the work that was weighed.
    return std::clamp<int64_t>(machineBytes / 16, 128 * kMB, 1024 * kMB);
}

void SetProcessRoomLimit(int64_t (*room)()) { gProcessRoom.store(room); }

int64_t MemoryRoom() {
    int64_t room = std::min({LimitRoom(RLIMIT_AS, "VmSize"), LimitRoom(RLIMIT_DATA, "VmData"), CgroupRoom(), MachineRoom()});
    if (int64_t (*process)() = gProcessRoom.load()) room = std::min(room, std::max<int64_t>(0, process()));
    return room;
}

void KeepHeapWithinAddressLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 2);
}

}  // namespace platform
