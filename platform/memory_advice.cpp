#include "platform/memory_advice.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/memory_backstop.h"

namespace platform {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

std::atomic<bool (*)(size_t)> gTake{nullptr};
std::atomic<void (*)(size_t)> gGive{nullptr};

// Blocks straight from the system are the largest the program takes: each is weighed by the
// backstop.
bool Counted(size_t bytes, size_t asked) {
    if (asked > 0 && !RoomForLargeBlock(asked)) return false;
    bool (*take)(size_t) = gTake.load();
    return !take || take(bytes);
}

void Uncount(size_t bytes) {
    if (void (*give)(size_t) = gGive.load()) give(bytes);
}

}  // namespace

void SetSystemBlockCount(TSystemBlockCount count) {
    gTake.store(count.take);
    gGive.store(count.give);
}

void AdviseLargeBlock(void* block, size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (!block || bytes < kHugePage) return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

THugePages HugePageMode() {
#ifdef MADV_HUGEPAGE
    // The setting names its choices and brackets the one in force: "always [madvise] never".
    static const THugePages mode = [] {
        char text[128] = {};
        if (FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r")) {
            if (!std::fgets(text, sizeof text, f)) text[0] = '\0';
            std::fclose(f);
        }
        if (std::strstr(text, "[always]")) return THugePages::kAlways;
        if (std::strstr(text, "[madvise]")) return THugePages::kOnRequest;
        return THugePages::kNever;
    }();
    return mode;
#else
    return THugePages::kNever;
#endif
}

void PrepareBlock(void* block, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    if (block && end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

void* AllocateZeroedBlock(size_t bytes) {
    if (bytes == 0 || !Counted(bytes, bytes)) return nullptr;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block != MAP_FAILED) return block;
    Uncount(bytes);
    return nullptr;
}

void FreeZeroedBlock(void* block, size_t bytes) {
    if (!block) return;
    munmap(block, bytes);
    Uncount(bytes);
}

bool AddressSpaceLimited() {
    rlimit limit{};
    for (int resource : {RLIMIT_AS, RLIMIT_DATA})
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return true;
    return false;
}

void* AllocateAlignedBlock(size_t bytes, size_t alignment, size_t asked) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    if (bytes == 0 || bytes % page != 0 || alignment < page || (alignment & (alignment - 1)) != 0) return nullptr;
    if (bytes > SIZE_MAX - alignment || !Counted(bytes, std::min(asked, bytes))) return nullptr;
    // Mapped with room to slide to the alignment; the head and tail beyond the block go back at
    // once.
    const size_t mapped = bytes + alignment - page;
    void* region = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) {
        Uncount(bytes);
        return nullptr;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(region);
    const uintptr_t aligned = (start + alignment - 1) & ~uintptr_t(alignment - 1);
    if (aligned > start) munmap(region, aligned - start);
    const uintptr_t end = start + mapped, blockEnd = aligned + bytes;
    if (end > blockEnd) munmap(reinterpret_cast<void*>(blockEnd), end - blockEnd);
    return reinterpret_cast<void*>(aligned);
}

void FreeAlignedBlock(void* block, size_t bytes) { FreeZeroedBlock(block, bytes); }

}  // namespace platform
