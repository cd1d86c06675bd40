#include "platform/memory_room.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/control_group_memory.h"
#include "platform/fs_save_file.h"
#include "platform/memory_reading.h"

namespace platform {

namespace {

constexpr int64_t kUnknown = INT64_MAX;
constexpr int64_t kMB = int64_t(1) << 20;

std::atomic<int64_t (*)()> gProcessRoom{nullptr};

// A /proc file of "Key:   123 kB" lines, read once: the backstop reads the room often enough that
// a read per field would show.
class CProcFields {
public:
    explicit CProcFields(const char* path) {
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        size_t got = 0;
        for (ssize_t n; got + 1 < sizeof text_ && (n = read(fd, text_ + got, sizeof text_ - 1 - got)) > 0;)
            got += size_t(n);
        close(fd);
        text_[got] = '\0';
    }

    // The field in bytes; -1 when absent.
    int64_t Kilobytes(const char* key) const {
        const size_t n = std::strlen(key);
        for (const char* line = text_; *line;) {
            if (std::strncmp(line, key, n) == 0 && line[n] == ':') return int64_t(std::atoll(line + n + 1)) * 1024;
            const char* next = std::strchr(line, '\n');
            if (!next) break;
            line = next + 1;
        }
        return -1;
    }

private:
    char text_[8192] = {};
};

// A resource limit and the part of it in use ("VmSize" for the address space, "VmData" for the data
// segment).
void ResourceLimit(int resource, int64_t used, TRoomLeft* left) {
    rlimit r{};
    if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY || r.rlim_cur > rlim_t(kUnknown)) return;
    if (used >= 0) left->Limit(int64_t(r.rlim_cur), used);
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
// holds counted), and what this process freed and keeps for its own reuse. Swap is not counted: a
// document that only fits there makes every stroke wait on the disk. Kernels without the estimate
// count free memory and the page cache. The weighing keeps the desktop's margin of it free:
// *weighing is what that leaves, INT64_MAX when unknown. Once the heap has given its free pages
// back, the system counts them as available already. The `untouched` bytes of the process's blocks
// not yet written are not available: they are taken as they are written.
TRoomLeft MachineRoom(bool heapGivenBack, int64_t untouched, int64_t* weighing) {
    TRoomLeft left;
    *weighing = kUnknown;
    const CProcFields meminfo("/proc/meminfo");
    const int64_t total = meminfo.Kilobytes("MemTotal");
    if (total <= 0) return left;
    int64_t available = meminfo.Kilobytes("MemAvailable");
    if (available < 0) {
        const int64_t freeBytes = meminfo.Kilobytes("MemFree");
        if (freeBytes < 0) return left;
        available = freeBytes + std::max<int64_t>(meminfo.Kilobytes("Cached"), 0);
    }
    available = std::max<int64_t>(0, available) + (heapGivenBack ? 0 : ReusableHeapBytes());
    *weighing = std::max<int64_t>(0, available - DesktopMargin(total));
    // A limit of the machine's size, all of it in use but what is available.
    left.Limit(total, std::max<int64_t>(0, total - available), untouched);
    return left;
}

}  // namespace

int64_t DesktopMargin(int64_t machineBytes) {
    // A sixteenth of the machine, within 128 MB and 1 GB: room for the other programs to go on
    // and for this one's windows, caches and undo steps around the work that was weighed.
    return std::clamp<int64_t>(machineBytes / 16, 128 * kMB, 1024 * kMB);
}

int64_t UnwindReserve(int64_t limitBytes) { return DesktopMargin(limitBytes) / 2; }

void SetProcessRoomLimit(int64_t (*room)()) { gProcessRoom.store(room); }

int64_t (*ProcessRoomLimit())() { return gProcessRoom.load(); }

int64_t ProcessRoom() {
    int64_t (*process)() = gProcessRoom.load();
    return process ? std::max<int64_t>(0, process()) : kUnknown;
}

TMemoryReading ReadMemory(bool heapGivenBack, int64_t untouched) {
    TMemoryReading reading;
    const CProcFields status("/proc/self/status");
    ResourceLimit(RLIMIT_AS, status.Kilobytes("VmSize"), &reading.left);
    ResourceLimit(RLIMIT_DATA, status.Kilobytes("VmData"), &reading.left);
    // The pages of the files the program is saving go back once written: not memory lost.
    reading.left.Limit(ControlGroupMemoryRoom("/", UnwrittenSaveBytes(), untouched));
    // Below the limits the weighing keeps the reserve for unwinding as well, so that the backstop
    // never refuses work the weighing let in; of the machine it keeps the wider desktop margin.
    int64_t machineWeighing = kUnknown;
    const TRoomLeft machine = MachineRoom(heapGivenBack, untouched, &machineWeighing);
    reading.weighing = std::min(reading.left.spare, machineWeighing);
    reading.left.Limit(machine);
    return reading;
}

void GiveHeapBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int64_t MemoryRoom() {
    // The heap keeps the blocks the program frees for its next requests, and its threshold for
    // mapping a large block rises to the largest freed, so that it keeps blocks of tens of MB: their
    // pages stay charged to the group, where the work being weighed, which takes fresh pages, finds
    // no room. They go back first; the work's blocks then come fresh, as it was weighed.
    GiveHeapBack();
    return std::min(ReadMemory(true).weighing, ProcessRoom());
}

void KeepHeapWithinAddressLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 2);
}

}  // namespace platform
