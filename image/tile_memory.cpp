#include "image/tile_memory.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/memory_advice.h"
#include "platform/memory_backstop.h"

namespace tavu {

namespace {

// Large blocks of one huge page (the unit the system backs at once), advised and made ready one at
// a time: the last block of each tile size is partly carved, so a larger block would hold that
// much more memory, and address space, than the tiles need.
constexpr size_t kLargeBytes = kLargeTileBlockBytes;
constexpr size_t kHugeBytes = size_t(2) << 20;
constexpr size_t kSmallest = 64, kLargest = size_t(64) << 10;
constexpr size_t kSizes = 11;  // 64 bytes to 64 KB

struct TLargeBlock {
    uint8_t* base = nullptr;
    bool advised = false;     // backed by huge pages already (its region was advised whole)
    uint32_t used = 0;        // blocks handed out
    uint32_t carved = 0;      // blocks ever handed out; those past them were never written
    void* given = nullptr;    // blocks given back, each holding the address of the next
    uint32_t givenCount = 0;
    size_t ready = 0;         // bytes from the base made ready (or being made ready) ahead
    bool whole = false;       // its memory all taken at its first block (a huge page backs it)
    bool asked = false;       // the memory backstop was asked for it whole
};

// Whether the system backs the large block whole, so that its memory is all taken however few of
// its blocks are written.
bool BackedWhole(const TLargeBlock& large, platform::THugePages huge) {
    return large.whole || large.ready > 0 || huge == platform::THugePages::kAlways ||
           (large.advised && huge != platform::THugePages::kNever);
}

// Large blocks are cut from regions mapped several at a time while a picture is read. The process
// has one map of its memory, and every request that changes it (a mapping, an unmapping, advice on
// a range) waits for every thread using it and holds up every other, the window system's buffers on
// the main thread too: asked for 2 MB at a time by the threads that read a picture, it made them
// and the main thread wait in turn. A region holds no more blocks than a reservation still expects;
// what is left of it goes back when the reservation ends.
class CLargeBlockSource {
public:
    // A large block from the region at hand, or from a new region of `blocks` blocks, advised
    // whole for huge pages when `advise` (its blocks will all be filled); null when memory has run
    // out. `advised` tells whether the block's region was advised, `asked` whether the memory
    // backstop was asked for the region whole as it was mapped: it is when advised, or `askWhole`.
    uint8_t* Take(size_t blocks, bool advise, bool askWhole, bool* advised, bool* asked) {
        std::lock_guard<std::mutex> lock(lock_);
        if (left_ == 0) {
            blocks = std::max<size_t>(1, std::min(blocks, kRegionBlocks));
            const bool ask = advise || askWhole;
            auto* region = static_cast<uint8_t*>(
                platform::AllocateAlignedBlock(blocks * kLargeBytes, kLargeBytes, ask ? blocks * kLargeBytes : 0));
            if (!region && blocks > 1) {
                blocks = 1;
                region = static_cast<uint8_t*>(platform::AllocateAlignedBlock(kLargeBytes, kLargeBytes, ask ? kLargeBytes : 0));
            }
            if (!region) return nullptr;
            if (advise) platform::AdviseLargeBlock(region, blocks * kLargeBytes);
            next_ = region;
            left_ = blocks;
            advised_ = advise;
            asked_ = ask;
        }
        uint8_t* block = next_;
        next_ += kLargeBytes;
        --left_;
        *advised = advised_;
        *asked = asked_;
        return block;
    }

    // What is left of the region at hand goes back to the system.
    void ReleaseRest() {
        std::lock_guard<std::mutex> lock(lock_);
        if (left_ > 0) platform::FreeAlignedBlock(next_, left_ * kLargeBytes);
        next_ = nullptr;
        left_ = 0;
    }

private:
    static constexpr size_t kRegionBlocks = 16;
    std::mutex lock_;
    uint8_t* next_ = nullptr;
    size_t left_ = 0;
    bool advised_ = false;
    bool asked_ = false;
};

CLargeBlockSource& LargeBlockSource() {
    static CLargeBlockSource* const source = new CLargeBlockSource;
    return *source;
}

// The large blocks of one tile size. A block is carved from the end of what was never handed out
// only once the blocks given back are used again, so that the memory written grows with the tiles.
class CTileArena {
public:
    explicit CTileArena(size_t bytes) : bytes_(bytes), perLarge_(uint32_t(kLargeBytes / bytes)) {}

    void* Take() {
        std::unique_lock<std::mutex> lock(lock_);
        if (withRoom_.empty()) {
            // The system's work for a new block is done outside the lock, by one thread at a time:
            // threads that ran out together would each begin a large block, and a block begun is
            // soon backed whole while the first has room for all of them.
            lock.unlock();
            std::lock_guard<std::mutex> making(making_);
            lock.lock();
            if (withRoom_.empty()) {
                lock.unlock();
                TLargeBlock* large = NewLarge(1, false);
                lock.lock();
                if (!large) return nullptr;
                byBase_[large->base] = large;
                withRoom_.push_back(large);
            }
        }
        TLargeBlock* large = withRoom_.back();
        void* block;
        if (large->given) {
            block = large->given;
            large->given = *static_cast<void**>(block);
            --large->givenCount;
        } else {
            const size_t at = size_t(large->carved) * bytes_;
            block = large->base + at;
            // A huge page is worth its whole mapping only when its blocks will all be taken: while a
            // picture is read, when the blocks still to come fill it (the last of its tiles take
            // small pages); otherwise once the arena holds as much. The few tiles of a small picture
            // take small pages, which the backstop sees at its next reading; a block backed whole
            // is asked of it whole at its first block, when its mapping did not ask.
            const int64_t coming = left_ > 0 ? left_ : held_;
            if (!large->advised && at % kHugeBytes == 0 && at >= large->ready &&
                size_t(coming) * bytes_ >= kHugeBytes) {
                const bool whole = at == 0 && platform::HugePageMode() != platform::THugePages::kNever;
                if (whole && !large->asked) {
                    if (!platform::RoomForBlock(kLargeBytes)) return nullptr;
                    large->asked = true;
                }
                platform::AdviseLargeBlock(block, kHugeBytes);
                if (at == 0) large->whole = whole;
                // Its huge page is made here, by one thread: threads writing their first tiles of
                // it at once would each make one, and all but one given back only after a moment
                // in which the process held them all.
                if (whole) *static_cast<volatile uint8_t*>(block) = 0;
            }
            ++large->carved;
        }
        if (++large->used == perLarge_) withRoom_.pop_back();
        ++taken_;
        ++held_;
        if (left_ > 0) --left_;
        return block;
    }

    // False when the block is not one of this arena's.
    bool Give(void* block) {
        uint8_t* base = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(block) & ~(kLargeBytes - 1));
        TLargeBlock* freed = nullptr;
        {
            std::lock_guard<std::mutex> lock(lock_);
            const auto found = byBase_.find(base);
            if (found == byBase_.end()) return false;
            TLargeBlock* large = found->second;
            *static_cast<void**>(block) = large->given;
            large->given = block;
            ++large->givenCount;
            --held_;
            if (large->used-- == perLarge_) withRoom_.push_back(large);
            if (large->used > 0) return true;
            withRoom_.erase(std::find(withRoom_.begin(), withRoom_.end(), large));
            byBase_.erase(found);
            freed = large;
        }
        DeleteLarge(freed);
        return true;
    }

    // What giving back the blocks listed would return (TileBlocksReturned).
    int64_t Returned(const void* const* blocks, size_t count) {
        std::lock_guard<std::mutex> lock(lock_);
        std::unordered_map<const TLargeBlock*, uint32_t> given;
        for (size_t i = 0; i < count; ++i) {
            auto* base = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(blocks[i]) & ~(kLargeBytes - 1));
            const auto found = byBase_.find(base);
            if (found != byBase_.end()) ++given[found->second];
        }
        const platform::THugePages huge = platform::HugePageMode();
        int64_t bytes = 0;
        for (const auto& [large, n] : given) {
            if (n < large->used) continue;
            bytes += BackedWhole(*large, huge) ? int64_t(kLargeBytes) : int64_t(large->carved) * int64_t(bytes_);
        }
        return bytes;
    }

    uint64_t Taken() {
        std::lock_guard<std::mutex> lock(lock_);
        return taken_;
    }

    // What `count` more blocks take from the system now (TileBlocksGrowth).
    int64_t Growth(int64_t count) {
        std::lock_guard<std::mutex> lock(lock_);
        const platform::THugePages huge = platform::HugePageMode();
        int64_t cost = 0, held = held_;
        for (auto at = withRoom_.rbegin(); at != withRoom_.rend() && count > 0; ++at) {
            const TLargeBlock& large = **at;
            const int64_t again = std::min<int64_t>(count, large.givenCount);
            const int64_t fresh = std::min<int64_t>(count - again, int64_t(perLarge_) - large.carved);
            count -= again + fresh;
            held += again + fresh;
            if (!BackedWhole(large, huge)) cost += fresh * int64_t(bytes_);
        }
        while (count > 0) {
            const int64_t n = std::min<int64_t>(count, perLarge_);
            const int64_t coming = left_ > 0 ? left_ : held;
            const bool whole = huge == platform::THugePages::kAlways ||
                               (huge == platform::THugePages::kOnRequest && size_t(coming) * bytes_ >= kHugeBytes);
            cost += whole ? int64_t(kLargeBytes) : n * int64_t(bytes_);
            held += n;
            count -= n;
        }
        return cost;
    }

    // A reservation of `count` blocks begins: the blocks taken from now on are its own first.
    void Expect(int64_t count) {
        std::lock_guard<std::mutex> lock(lock_);
        left_ += count;
    }
    // A reservation of `count` blocks that began when `takenBefore` blocks were taken ends: what it
    // did not take is no longer expected.
    void EndExpect(int64_t count, uint64_t takenBefore) {
        std::lock_guard<std::mutex> lock(lock_);
        const int64_t untaken = std::max<int64_t>(0, count - int64_t(taken_ - takenBefore));
        left_ = std::max<int64_t>(0, left_ - untaken);
    }

    // One more huge page of a large block written once, when `wanted` blocks need more room than
    // the memory at hand that is written or being written has, by a whole huge page at least (the
    // last blocks take small pages as they are carved); a new large block, behind those at hand,
    // when theirs are all ready.
    bool Prepare(int64_t wanted) {
        std::unique_lock<std::mutex> lock(lock_);
        int64_t room = 0;
        TLargeBlock* next = nullptr;
        for (TLargeBlock* large : withRoom_) {
            room += large->givenCount + std::max<int64_t>(0, int64_t(large->ready / bytes_) - large->carved);
            if (large->ready < kLargeBytes) next = large;
        }
        if (room + int64_t(kHugeBytes / bytes_) > wanted) return false;
        if (!next) {
            // A region for the large blocks still wanted, each filled whole.
            const size_t blocks = (size_t(wanted - room) * bytes_ + kLargeBytes - 1) / kLargeBytes;
            lock.unlock();
            next = NewLarge(blocks, true);
            lock.lock();
            if (!next) return false;
            byBase_[next->base] = next;
            // Taken last: the blocks already begun are filled first.
            withRoom_.insert(withRoom_.begin(), next);
        }
        // The huge page past the blocks carved and those already ready.
        const size_t from = std::max(next->ready, (size_t(next->carved) * bytes_ + kHugeBytes - 1) & ~(kHugeBytes - 1));
        if (from >= kLargeBytes) {
            next->ready = kLargeBytes;
            return true;
        }
        next->ready = from + kHugeBytes;
        uint8_t* page = next->base + from;
        lock.unlock();
        // Given back only with the tiles carved from it, which happens after they are written.
        if (!next->advised) platform::AdviseLargeBlock(page, kHugeBytes);
        platform::PrepareBlock(page, kHugeBytes);
        return true;
    }

    // Frees the large blocks that hold no tile (prepared and never used).
    void ReleaseEmpty() {
        std::vector<TLargeBlock*> empty;
        {
            std::lock_guard<std::mutex> lock(lock_);
            for (TLargeBlock* large : withRoom_) {
                if (large->used > 0) continue;
                empty.push_back(large);
                byBase_.erase(large->base);
            }
            withRoom_.erase(std::remove_if(withRoom_.begin(), withRoom_.end(),
                                           [](const TLargeBlock* large) { return large->used == 0; }),
                            withRoom_.end());
        }
        for (TLargeBlock* large : empty) DeleteLarge(large);
    }

    size_t Count() {
        std::lock_guard<std::mutex> lock(lock_);
        return byBase_.size();
    }

private:
    // A new large block, its memory left to be mapped as it is written; null when memory has run
    // out. `blocks` and `advise` are for the region it opens when there is none at hand.
    // Aligned to its own size, so that a tile finds its block from its address, and mapped
    // straight from the system: aligned by the heap, each would keep twice its size of address
    // space.
    static TLargeBlock* NewLarge(size_t blocks, bool advise) {
        // Where the system may back it whole at its first write without being asked, or where its
        // mapping takes room under a limit whole, the backstop is asked for it as it is mapped.
        const platform::THugePages huge = platform::HugePageMode();
        const bool askWhole = huge != platform::THugePages::kOnRequest || platform::AddressSpaceLimited();
        bool advised = false, asked = false;
        uint8_t* base = LargeBlockSource().Take(blocks, advise, askWhole, &advised, &asked);
        if (!base) return nullptr;
        TLargeBlock* large = new (std::nothrow) TLargeBlock;
        if (!large) {
            platform::FreeAlignedBlock(base, kLargeBytes);
            return nullptr;
        }
        large->base = base;
        large->advised = advised;
        large->asked = asked;
        return large;
    }

    static void DeleteLarge(TLargeBlock* large) {
        platform::FreeAlignedBlock(large->base, kLargeBytes);
        delete large;
    }

    const size_t bytes_;
    const uint32_t perLarge_;
    std::mutex lock_;
    std::mutex making_;  // taken before lock_, never while holding it
    std::unordered_map<uint8_t*, TLargeBlock*> byBase_;
    std::vector<TLargeBlock*> withRoom_;  // those with room; the last is carved first
    uint64_t taken_ = 0;
    int64_t held_ = 0;  // blocks handed out and not given back
    int64_t left_ = 0;  // blocks the reservations under way still expect
};

// The arena of each size, never destroyed: tiles may be given back at exit. Sizes that are not
// powers of two from 64 bytes to 64 KB have none.
CTileArena* ArenaOf(size_t bytes) {
    static CTileArena* const* arenas = [] {
        static CTileArena* made[kSizes];
        for (size_t k = 0; k < kSizes; ++k) made[k] = new CTileArena(kSmallest << k);
        return made;
    }();
    if (bytes < kSmallest || bytes > kLargest || (bytes & (bytes - 1))) return nullptr;
    size_t k = 0;
    while ((kSmallest << k) < bytes) ++k;
    return arenas[k];
}

}  // namespace

void* TakeTileBlock(size_t bytes) {
    if (CTileArena* arena = ArenaOf(bytes))
        if (void* block = arena->Take()) return block;
    // Without a large block, the tile alone, as any other block: when the system had no large
    // block to give, a freed one of the heap may still serve. When the backstop refused it, the
    // tiles alone must not go on past its line, each too small for the heap to weigh.
    if (!platform::RoomForBlock(bytes)) return nullptr;
    return ::operator new(bytes, std::nothrow);
}

void GiveTileBlock(void* block, size_t bytes) {
    if (!block) return;
    CTileArena* arena = ArenaOf(bytes);
    if (!arena || !arena->Give(block)) ::operator delete(block);
}

CTileBlocksAhead::CTileBlocksAhead(size_t bytes, int64_t count) : bytes_(bytes), count_(count) {
    CTileArena* arena = ArenaOf(bytes);
    takenBefore_ = arena ? arena->Taken() : 0;
    if (arena) arena->Expect(count);
}

CTileBlocksAhead::~CTileBlocksAhead() {
    if (CTileArena* arena = ArenaOf(bytes_)) {
        arena->EndExpect(count_, takenBefore_);
        arena->ReleaseEmpty();
    }
    LargeBlockSource().ReleaseRest();
}

bool CTileBlocksAhead::Prepare() {
    CTileArena* arena = ArenaOf(bytes_);
    if (!arena) return false;
    const int64_t wanted = count_ - int64_t(arena->Taken() - takenBefore_);
    return wanted > 0 && arena->Prepare(wanted);
}

int64_t TileBlocksGrowth(size_t bytes, int64_t count) {
    if (count <= 0) return 0;
    CTileArena* arena = ArenaOf(bytes);
    return arena ? arena->Growth(count) : int64_t(bytes) * count;
}

int64_t TileBlocksReturned(size_t bytes, const void* const* blocks, size_t count) {
    CTileArena* arena = ArenaOf(bytes);
    return arena && count > 0 ? arena->Returned(blocks, count) : 0;
}

int64_t LargeBlocksSpanned(size_t bytes, int64_t count) {
    if (count <= 0) return 0;
    // Sizes without an arena come from the heap one by one.
    if (bytes < kSmallest || bytes > kLargest || (bytes & (bytes - 1))) return int64_t(bytes) * count;
    const int64_t perLarge = int64_t(kLargeBytes / bytes);
    return (count + perLarge - 1) / perLarge * int64_t(kLargeBytes);
}

size_t TileMemoryBlockCount() {
    size_t n = 0;
    for (size_t k = 0; k < kSizes; ++k) n += ArenaOf(kSmallest << k)->Count();
    return n;
}

}  // namespace tavu
