#include "image/tile_memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "image/image_tile.h"
#include "platform/test_memory_limit.h"
#include "platform/test_process_room.h"

using namespace tavu;

namespace {

// Tiles carved from large blocks hold their pixels apart, and the large blocks go back to the
// system once their last tile does: nothing is kept after a grid is gone.
TEST(TileMemory, TilesKeepTheirPixelsAndTheMemoryGoesBackWithTheLastTile) {
    const size_t before = TileMemoryBlockCount();
    {
        CImageTile32 grid;
        ASSERT_TRUE(grid.Resize(2000, 1500));
        for (int32_t y = 0; y < 1500; y += 7)
            for (int32_t x = 0; x < 2000; x += 5) grid.SetPixel(x, y, 0xFF000000u | uint32_t(x * 1500 + y));
        EXPECT_GT(TileMemoryBlockCount(), before);
        for (int32_t y = 0; y < 1500; y += 7)
            for (int32_t x = 0; x < 2000; x += 5) ASSERT_EQ(grid.GetPixel(x, y), 0xFF000000u | uint32_t(x * 1500 + y));
        // A copy's tiles are its own.
        CImageTile32 copy;
        ASSERT_TRUE(copy.Copy(grid));
        grid.SetPixel(0, 0, 1);
        EXPECT_EQ(copy.GetPixel(0, 0), 0xFF000000u);
    }
    // The pool of given-up tiles keeps a few megabytes of each depth, in a few large blocks of 2 MB;
    // emptied of the rest, every other large block holding tiles of the grids above is gone.
    CImageTile32::EndTileReserve();
    EXPECT_LE(TileMemoryBlockCount(), before + 3);
}

// Memory made ready ahead on other threads: blocks of every size are carved from it as the threads
// that take them want, and a reservation that was not used up leaves nothing behind.
TEST(TileMemory, BlocksMadeReadyAheadAreTakenByAnyThreadAndTheRestGoesBack) {
    constexpr size_t kBytes = 16384;
    const size_t before = TileMemoryBlockCount();
    std::vector<void*> blocks(3000, nullptr);
    {
        CTileBlocksAhead ahead(kBytes, int64_t(blocks.size()) + 2000);
        std::thread helper([&] {
            for (int i = 0; i < 200 && ahead.Prepare(); ++i) {
            }
        });
        for (size_t i = 0; i < blocks.size(); ++i) {
            blocks[i] = TakeTileBlock(kBytes);
            ASSERT_NE(blocks[i], nullptr);
            std::memset(blocks[i], int(i & 0xFF), kBytes);
        }
        helper.join();
        for (size_t i = 0; i < blocks.size(); i += 97)
            EXPECT_EQ(static_cast<uint8_t*>(blocks[i])[kBytes - 1], uint8_t(i & 0xFF));
    }
    for (void* block : blocks) GiveTileBlock(block, kBytes);
    EXPECT_EQ(TileMemoryBlockCount(), before);
    // Sizes without an arena come from the heap and go back to it.
    void* odd = TakeTileBlock(3000);
    ASSERT_NE(odd, nullptr);
    GiveTileBlock(odd, 3000);
    EXPECT_EQ(TileMemoryBlockCount(), before);
}

// While a picture is read, large blocks come from regions mapped several at a time; what a
// reservation did not use of its region goes back with it, and the blocks it did use go back with
// their tiles.
TEST(TileMemory, TheRegionOfAReservationGoesBackWhenItEnds) {
    constexpr size_t kBytes = 16384;
    std::vector<void*> blocks;
    blocks.reserve(200);
    const int64_t before = platform::test::AllocatedBytes();
    {
        // Room for 16 large blocks of 2 MB, made ready one at a time; the reader takes only a few.
        CTileBlocksAhead ahead(kBytes, 16 * (int64_t(2) << 20) / int64_t(kBytes));
        ASSERT_TRUE(ahead.Prepare());
        for (int i = 0; i < 200; ++i) {
            blocks.push_back(TakeTileBlock(kBytes));
            ASSERT_NE(blocks.back(), nullptr);
            std::memset(blocks.back(), i, kBytes);
        }
    }
    for (void* block : blocks) GiveTileBlock(block, kBytes);
    // The arenas' own bookkeeping may keep a few kilobytes; a large block left behind is 2 MB.
    EXPECT_LT(platform::test::AllocatedBytes() - before, int64_t(1) << 20);
}

}  // namespace

// Past the memory room no tile is made: neither from a new large block nor alone from the heap,
// where tiles, each too small to be weighed on its own, would go on past the room one by one.
TEST(TileMemory, NoTileIsMadePastTheRoom) {
    constexpr size_t kTile = size_t(64) << 10;
    std::vector<void*> taken;
    {
        platform::test::CTestProcessRoom room(4 << 20);
        while (taken.size() < 1024) {
            void* block = TakeTileBlock(kTile);
            if (!block) break;
            taken.push_back(block);
        }
    }
    for (void* block : taken) GiveTileBlock(block, kTile);
    EXPECT_GT(taken.size(), 0u);
    // The room's two large blocks, and one more a test before may have left with room.
    EXPECT_LE(taken.size(), 3 * kLargeTileBlockBytes / kTile);
}

// What giving back a set of blocks returns is counted by their large blocks: only those left with no
// other block go back, which the count must agree with when the blocks really are given back.
TEST(TileMemory, GivingBackReturnsExactlyTheLargeBlocksLeftEmpty) {
    constexpr size_t kBytes = 4096;
    constexpr int64_t kPerLarge = int64_t(kLargeTileBlockBytes / kBytes);
    std::vector<void*> blocks;
    for (int64_t i = 0; i < 2 * kPerLarge + 40; ++i) {
        void* block = TakeTileBlock(kBytes);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kBytes);
        blocks.push_back(block);
    }
    const auto returned = [&](size_t from, size_t count) {
        std::vector<const void*> listed(blocks.begin() + from, blocks.begin() + from + count);
        return TileBlocksReturned(kBytes, listed.data(), listed.size());
    };
    // The blocks carved one after another fill their large blocks in order.
    EXPECT_EQ(returned(0, size_t(kPerLarge) - 1), 0);
    EXPECT_EQ(returned(0, size_t(kPerLarge)), int64_t(kLargeTileBlockBytes));
    EXPECT_EQ(returned(1, size_t(kPerLarge)), 0) << "a block of the first large block is left";
    EXPECT_EQ(returned(0, size_t(2 * kPerLarge) + 20), 2 * int64_t(kLargeTileBlockBytes));
    // The last large block, partly carved, returns at least the pages of its blocks.
    const int64_t all = returned(0, blocks.size());
    EXPECT_GE(all, 2 * int64_t(kLargeTileBlockBytes) + 40 * int64_t(kBytes));
    EXPECT_LE(all, 3 * int64_t(kLargeTileBlockBytes));
    // Blocks of the heap, and an empty list, return nothing.
    std::vector<uint8_t> heap(kBytes);
    const void* outside = heap.data();
    EXPECT_EQ(TileBlocksReturned(kBytes, &outside, 1), 0);
    EXPECT_EQ(TileBlocksReturned(kBytes, nullptr, 0), 0);

    const size_t before = TileMemoryBlockCount();
    for (int64_t i = 0; i < kPerLarge; ++i) GiveTileBlock(blocks[size_t(i)], kBytes);
    EXPECT_EQ(TileMemoryBlockCount(), before - 1);
    for (size_t i = size_t(kPerLarge); i < blocks.size(); ++i) GiveTileBlock(blocks[i], kBytes);
    EXPECT_EQ(TileMemoryBlockCount(), before - 3);
}

// Threads that run out of room together begin one large block between them: each beginning its
// own would leave blocks of 2 MB that the others' tiles then fill only in part.
TEST(TileMemory, ThreadsOutOfRoomTogetherBeginOneLargeBlock) {
    constexpr size_t kBytes = 32768;
    constexpr int kThreads = 8;
    std::vector<void*> blocks;
    while (TileBlocksGrowth(kBytes, 1) == 0) blocks.push_back(TakeTileBlock(kBytes));
    const size_t before = TileMemoryBlockCount();
    std::vector<void*> taken(kThreads, nullptr);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            --waiting;
            while (waiting.load() > 0) std::this_thread::yield();
            taken[size_t(i)] = TakeTileBlock(kBytes);
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(TileMemoryBlockCount(), before + 1);
    for (void* block : taken) {
        EXPECT_NE(block, nullptr);
        blocks.push_back(block);
    }
    for (void* block : blocks) GiveTileBlock(block, kBytes);
}
