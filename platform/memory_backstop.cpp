#include "platform/memory_backstop.h"

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/memory_reading.h"
#include "platform/memory_room.h"

namespace platform {

namespace {

// How long a reading holds. Within it only what passes here is counted; what the program takes in
// small blocks or outside these paths, and what other programs of the same group take, go unseen
// for that long, which the reserve covers many times over.
constexpr int64_t kReadingNs = 50'000'000;

// Only constant-initialised state: operator new asks before any constructor of the program runs.
std::mutex gReadLock;
std::atomic<int64_t> gReadAt{-kReadingNs};
std::atomic<int64_t> gSpare{0};
std::atomic<int64_t> gWhole{0};
// Bytes let through since the reading.
std::atomic<int64_t> gTaken{0};
std::atomic<int32_t> gUnwinding{0};

int64_t Now() {
    timespec ts{};
    // The coarse clock costs no call into the system, and a few milliseconds off do not matter.
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Under gReadLock.
void Read(bool heapGivenBack = false) {
    const TMemoryReading reading = ReadMemory(heapGivenBack);
    gSpare.store(reading.left.spare);
    gWhole.store(reading.left.whole);
    gTaken.store(0);
    gReadAt.store(Now());
}

bool Fits(int64_t bytes) {
    const int64_t line = gUnwinding.load() > 0 ? gWhole.load() : gSpare.load();
    return bytes <= line - std::min(gTaken.load(), line);
}

}  // namespace

bool RoomForBlock(size_t size) {
    const int64_t bytes = int64_t(std::min<size_t>(size, INT64_MAX));
    // The process's own limit is read every time: the tests move it from one request to the next.
    if (bytes > ProcessRoom()) return false;
    if (Now() - gReadAt.load() >= kReadingNs) {
        // One thread reads; the others go on with the reading at hand meanwhile.
        std::unique_lock<std::mutex> lock(gReadLock, std::try_to_lock);
        if (lock.owns_lock() && Now() - gReadAt.load() >= kReadingNs) Read();
    }
    if (!Fits(bytes)) {
        // Refused only on a fresh reading: blocks counted since the last may have gone back. Short of
        // room then, the heap gives its free pages back and the room is read once more
        // (platform/memory_room.h).
        std::lock_guard<std::mutex> lock(gReadLock);
        Read();
        if (!Fits(bytes)) {
            GiveHeapBack();
            Read(true);
            if (!Fits(bytes)) return false;
        }
    }
    gTaken.fetch_add(bytes);
    return true;
}

void* TakeHeapBlock(size_t bytes, size_t alignment) noexcept {
    if (bytes == 0) bytes = 1;
    if (!RoomForLargeBlock(bytes)) return nullptr;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(bytes);
    void* block = nullptr;
    return posix_memalign(&block, alignment, bytes) == 0 ? block : nullptr;
}

int64_t RoomWithReserve() {
    // The backstop's own reading is brought up to date on the way: blocks taken meanwhile count
    // against the fresh one.
    GiveHeapBack();
    std::lock_guard<std::mutex> lock(gReadLock);
    Read(true);
    return std::min(gWhole.load(), ProcessRoom());
}

CUnwindScope::CUnwindScope() { gUnwinding.fetch_add(1); }

CUnwindScope::~CUnwindScope() { gUnwinding.fetch_sub(1); }

bool Unwinding() { return gUnwinding.load() > 0; }

}  // namespace platform
