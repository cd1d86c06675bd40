// The main program of every test executable, with the sanitizer settings that all tests share and
// the counting operator new of platform/test_memory_limit.h.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "cmake/test_setup.h"
#include "platform/memory_advice.h"
#include "platform/memory_backstop.h"
#include "platform/memory_room.h"
#include "platform/test_memory_limit.h"

extern "C" {
// Absurd allocations come back as null pointers, as in the normal build, so the "not enough memory"
// paths can be tested; any fault ends the run.
const char* __asan_default_options() { return "allocator_may_return_null=1:detect_leaks=1:abort_on_error=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Caches that system libraries keep for the life of the process are not leaks of ours; SANE's own
// test backend leaks a buffer per scan.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\nleak:libsane-test.so\n";
}
}

// The test programs of the folders below platform/ link none of it; where the program's memory
// services are linked, the counts reach them.
namespace platform {
__attribute__((weak)) void SetSystemBlockCount(TSystemBlockCount count);
__attribute__((weak)) void SetProcessRoomLimit(int64_t (*room)());
__attribute__((weak)) void* TakeHeapBlock(size_t bytes, size_t alignment) noexcept;
__attribute__((weak)) void GiveHeapBlock(void* block) noexcept;
}  // namespace platform

namespace {

std::atomic<int64_t> gAllocated{0};
// The most gAllocated came to since the peak was last reset.
std::atomic<int64_t> gPeak{0};
// The most operator new may hold; 0 is no limit.
std::atomic<int64_t> gCeiling{0};

void Count(int64_t bytes) {
    const int64_t now = gAllocated.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t peak = gPeak.load(std::memory_order_relaxed);
    while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

bool Fits(int64_t bytes) {
    const int64_t ceiling = gCeiling.load(std::memory_order_relaxed);
    return ceiling <= 0 || gAllocated.load(std::memory_order_relaxed) + bytes <= ceiling;
}

// Blocks the program maps straight from the system (the large blocks tiles are carved from) count
// as operator new's do.
bool TakeSystemBlock(size_t bytes) {
    if (!Fits(int64_t(bytes))) return false;
    Count(int64_t(bytes));
    return true;
}

void GiveSystemBlock(size_t bytes) { gAllocated.fetch_sub(int64_t(bytes), std::memory_order_relaxed); }

// Under a ceiling the program weighs its work against what the ceiling leaves, as against a
// machine of that size.
int64_t RoomUnderCeiling() {
    const int64_t ceiling = gCeiling.load(std::memory_order_relaxed);
    return ceiling > 0 ? ceiling - gAllocated.load(std::memory_order_relaxed) : INT64_MAX;
}

[[maybe_unused]] const bool gHooked = [] {
    if (platform::SetSystemBlockCount) platform::SetSystemBlockCount({&TakeSystemBlock, &GiveSystemBlock});
    if (platform::SetProcessRoomLimit) platform::SetProcessRoomLimit(&RoomUnderCeiling);
    return true;
}();

// Null when the request would go beyond the limit. Where the program's memory services are linked,
// the block is taken as the program's operator new takes it (app/program_operator_new.cpp), a large
// one only within the memory backstop's line.
void* Allocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    if (!Fits(int64_t(size))) return nullptr;
    void* p = nullptr;
    if (platform::TakeHeapBlock) {
        p = platform::TakeHeapBlock(size, alignment);
    } else if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else if (posix_memalign(&p, alignment, size) != 0) {
        p = nullptr;
    }
    if (p) Count(int64_t(malloc_usable_size(p)));
    return p;
}

void Free(void* p) {
    if (!p) return;
    gAllocated.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    if (platform::GiveHeapBlock) platform::GiveHeapBlock(p);
    else std::free(p);
}

// What the standard asks of operator new: the new-handler is tried before giving up.
void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    for (;;) {
        if (void* p = Allocate(size, alignment)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler) {
            handler();
            continue;
        }
        // The limit lifts with the first request it fails: the operation that ran out gives up what
        // it held, and what comes after it (taking it back, telling the user) has memory again, as
        // when a large request of a real program failed. Requests that may fail quietly do not lift
        // it: their callers do without and go on.
        gCeiling.store(0);
        throw std::bad_alloc();
    }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

// The sanitizer's own operator new ends the process when the heap refuses; this one throws as the
// normal build does, so that a test can watch the program run out of memory.
void* operator new(std::size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, std::size_t(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(a));
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }

namespace platform::test {

void LimitAllocations(int64_t more) {
    gCeiling.store(more > 0 ? gAllocated.load() + more : 0);
}

int64_t SetAsideAllocationLimit() { return gCeiling.exchange(0); }

void RestoreAllocationLimit(int64_t limit) { gCeiling.store(limit); }

int64_t AllocatedBytes() { return gAllocated.load(); }

void ResetPeakAllocated() { gPeak.store(gAllocated.load()); }

int64_t PeakAllocatedBytes() { return gPeak.load(); }

bool LimitAddressSpace(int64_t more) {
    // The first figure of statm is the size of the address space in pages.
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    if (pages <= 0 || more <= 0) return false;
    const rlim_t limit = rlim_t(pages) * rlim_t(getpagesize()) + rlim_t(more);
    const rlimit r{limit, limit};
    return setrlimit(RLIMIT_AS, &r) == 0;
}

}  // namespace platform::test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tavu::SetUpTestProgram();
    return RUN_ALL_TESTS();
}
