// The pixel blocks of tiles, carved from large blocks whose memory the system backs with huge pages
// where it offers them on request. A page opened or painted makes thousands of tiles at once: taken
// one by one from the heap, every 4 KB of them costs the system a fault the first time it is
// written, which on some machines costs more than writing the pixels; in a large block it costs one
// for every 2 MB. Tiles are carved in order, so that only the huge pages that hold tiles are ever
// mapped, and a large block goes back to the system as soon as its last tile is given back: nothing
// is kept between documents. Tiles of several threads may be taken and given at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavu {

// The size of the large blocks the tiles are carved from: one huge page.
constexpr size_t kLargeTileBlockBytes = size_t(2) << 20;

// A block of `bytes` (a power of two, at most 64 KB, as the tiles of the grids are), aligned as
// operator new aligns, its contents undefined; null when memory has run out.
void* TakeTileBlock(size_t bytes);
// A block TakeTileBlock gave, with the same size.
void GiveTileBlock(void* block, size_t bytes);

// The next `count` blocks of `bytes` that the threads of a piece of work will take (a picture
// being read): their memory takes huge pages from the first, and other threads may make it ready
// while the work goes on. Each Prepare maps one more huge page, written once, when the blocks still
// to come need more room than the memory at hand that is ready, so that the thread that carves it
// later does not wait for the system. Only what the work takes is prepared; a large block left
// empty at the end goes back to the system with the reservation.
class CTileBlocksAhead {
public:
    CTileBlocksAhead(size_t bytes, int64_t count);
    ~CTileBlocksAhead();
    CTileBlocksAhead(const CTileBlocksAhead&) = delete;
    CTileBlocksAhead& operator=(const CTileBlocksAhead&) = delete;

    // Prepares one huge page when one is wanted; false when none is (the room at hand is enough, or
    // memory has run out). Any thread may call it, several at once.
    bool Prepare();

private:
    size_t bytes_;
    int64_t count_;
    uint64_t takenBefore_;
};

// The bytes of the large blocks that `count` blocks of `bytes` take when carved one after another:
// each size is carved from large blocks of its own, so the last of them is partly empty. What a
// number of tiles holds at least.
int64_t LargeBlocksSpanned(size_t bytes, int64_t count);

// What taking `count` more blocks of `bytes` adds to the memory the process holds now: the blocks
// given back and the rest of the large blocks at hand come first (costing nothing where a huge page
// already backs a large block whole, their pages as they are written otherwise), then large blocks
// of their own, each taken whole at its first block where the system backs it with a huge page (as
// it does once the blocks of the size fill one). What a command that makes tiles really takes for
// them, beside the tiles' own objects.
int64_t TileBlocksGrowth(size_t bytes, int64_t count);

// What giving back `count` blocks of `bytes` (each a block TakeTileBlock gave, listed once) returns
// to the system now: the large blocks that then hold no block, each whole where a huge page backs
// it and otherwise the pages its blocks were carved on. Blocks that came from the heap return
// nothing here.
int64_t TileBlocksReturned(size_t bytes, const void* const* blocks, size_t count);

// Large blocks held, for tests: how many hold tiles or are ready for them.
size_t TileMemoryBlockCount();

}  // namespace tavu
