#include "platform/memory_backstop.h"

#include <malloc.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/memory_reading.h"
#include "platform/memory_room.h"
#include "platform/room_left.h"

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

// The large heap blocks let through lately. A fresh block's pages are charged as they are written:
// a reading taken before that does not see it, and a second block asked for meanwhile would be let
// into the same room. Until half of its pages are written (or it is given back), what is left of a
// block counts as used at every reading, for commands and saves alike. A block written half or more
// is taken for one that will not be written whole (a buffer grown by doubling, its first half copied
// at once), and a block not written within kFreshNs for one reserved larger than it is filled: they
// no longer count. Nor do the first kUnwrittenCovered bytes of them all, which the reserve kept
// below every limit covers.
constexpr size_t kFreshBlockBytes = size_t(4) << 20;
constexpr int64_t kFreshNs = 1'000'000'000;
constexpr int64_t kUnwrittenCovered = TRoomLeft::kLeastReserve;
struct TFreshBlock {
    // 0 for a free place. Set last (and cleared by GiveHeapBlock on any thread); the rest under
    // gReadLock.
    std::atomic<uintptr_t> start{0};
    size_t bytes = 0;
    int64_t at = 0;
};
TFreshBlock gFresh[16];
size_t gFreshNext = 0;
// Places in use: a block given back looks for its place only while there is one.
std::atomic<int32_t> gFreshCount{0};

// Frees the place if it still holds the block.
void Forget(TFreshBlock& place, uintptr_t start) {
    if (start && place.start.compare_exchange_strong(start, 0)) gFreshCount.fetch_sub(1);
}

// The bytes of the block's pages the system holds nothing for yet.
int64_t UnwrittenBytes(uintptr_t start, size_t bytes) {
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // Whole pages inside the block: the heap's own header lies in the page before them.
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t end = (start + bytes) / page * page;
    int64_t unwritten = 0;
    unsigned char resident[4096];
    for (uintptr_t at = first; at < end;) {
        const uintptr_t run = std::min<uintptr_t>(end - at, sizeof resident * page);
        if (mincore(reinterpret_cast<void*>(at), run, resident) != 0) return 0;
        for (uintptr_t i = 0; i < run / page; ++i)
            if (!(resident[i] & 1)) unwritten += int64_t(page);
        at += run;
    }
    return unwritten;
}

// Under gReadLock: what the fresh blocks still lack of their pages; those half written or past
// their time are forgotten.
int64_t UnwrittenFreshBytes() {
    if (gFreshCount.load() == 0) return 0;
    const int64_t now = Now();
    int64_t unwritten = 0;
    for (TFreshBlock& place : gFresh) {
        const uintptr_t start = place.start.load();
        if (!start) continue;
        int64_t left = now - place.at < kFreshNs ? UnwrittenBytes(start, place.bytes) : 0;
        if (left * 2 < int64_t(place.bytes)) left = 0;
        if (left == 0) Forget(place, start);
        unwritten += left;
    }
    return unwritten;
}

void NoteFreshBlock(const void* block, size_t bytes) {
    if (!block || bytes < kFreshBlockBytes) return;
    std::lock_guard<std::mutex> lock(gReadLock);
    TFreshBlock& place = gFresh[gFreshNext];
    gFreshNext = (gFreshNext + 1) % (sizeof gFresh / sizeof gFresh[0]);
    Forget(place, place.start.load());
    place.bytes = bytes;
    place.at = Now();
    place.start.store(reinterpret_cast<uintptr_t>(block));
    gFreshCount.fetch_add(1);
}

// Under gReadLock.
void Read(bool heapGivenBack = false) {
    const int64_t unwritten = std::max<int64_t>(0, UnwrittenFreshBytes() - kUnwrittenCovered);
    const TMemoryReading reading = ReadMemory(heapGivenBack, unwritten);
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
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t)) block = std::malloc(bytes);
    else if (posix_memalign(&block, alignment, bytes) != 0) block = nullptr;
    NoteFreshBlock(block, bytes);
    return block;
}

void GiveHeapBlock(void* block) noexcept {
    // Every delete of the program comes here: only a block large enough to be one of the fresh ones
    // looks for its place.
    if (block && gFreshCount.load(std::memory_order_relaxed) > 0 && malloc_usable_size(block) >= kFreshBlockBytes)
        for (TFreshBlock& place : gFresh)
            if (place.start.load(std::memory_order_relaxed) == reinterpret_cast<uintptr_t>(block))
                Forget(place, reinterpret_cast<uintptr_t>(block));
    std::free(block);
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
