/*
 * Checks the sparse tiled images of 1, 8 and 32 bits per pixel, which are split into 128 x 128
 * tiles that exist only where something was written. The typed tests run the same steps on each
 * depth, and the larger ones compare the grid with a flat copy from FlattenGrid, changed or
 * searched by simple means. The plain tests cover what differs between depths: byte writes,
 * blending, plotting and sampling. A recurring question is whether an operation creates, keeps or
 * frees a tile, because an absent tile and a tile of zeros read alike. Worker thread count and
 * allocation limit are set outside the grids, so tests that change them set them back.
 */
#include "image/image_tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "image/parallel_for.h"
#include "image/plot_tile_pixel.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"
#include "image/tile_range.h"
#include "image/tile_test_util.h"
#include "platform/test_memory_limit.h"

namespace tavu {
namespace {

using testing_util::DepthName;
using testing_util::FillSparseRandom;
using testing_util::FlattenGrid;

template <class TGrid>
class TileGrid : public ::testing::Test {};
TYPED_TEST_SUITE(TileGrid, testing_util::AllTileGrids, DepthName);

TYPED_TEST(TileGrid, ResizeSetsTablesAndAlwaysEmpties) {
    TypeParam g;
    EXPECT_EQ(g.width, 0u);
    EXPECT_EQ(g.tiles, nullptr);
    EXPECT_EQ(g.rowBuffer, nullptr);
    ASSERT_TRUE(g.Resize(300, 200));
    // Sizes round up to whole tiles: 300 / 128 gives 3 columns, 200 / 128 gives 2 rows, hence 6
    // slots.
    EXPECT_EQ(g.tilesAcross, 3);
    EXPECT_EQ(g.tilesDown, 2);
    EXPECT_EQ(g.tileSlots, 6);
    EXPECT_EQ(g.RowBufferBytes(), 3 * 128 * TypeParam::kBitsPerPixel / 8);  // 1536, 384, 48
    g.SetPixel(5, 5, 1);
    // Resizing to the same size must drop the tiles yet keep the table itself, so the pointer is
    // remembered for comparison.
    auto* const table = g.tiles;
    ASSERT_TRUE(g.Resize(300, 200));
    EXPECT_EQ(g.CountTiles(), 0);
    EXPECT_EQ(g.tiles, table);
    // One pixel past a tile edge needs a second column: 129 x 1 gives 2 x 1 slots.
    ASSERT_TRUE(g.Resize(129, 1));
    EXPECT_EQ(g.tileSlots, 2);
}

TYPED_TEST(TileGrid, WritesCreateOnlyTheTileTheyNeed) {
    TypeParam g;
    g.Resize(300, 200);
    // Writing zero to an absent tile changes nothing a reader could see, so no tile is made.
    g.SetPixel(10, 10, 0);
    EXPECT_EQ(g.CountTiles(), 0);
    g.SetPixel(-1, 0, 1);
    // Column 300 and row 200 lie outside the image but still within the last tiles, which reach to
    // 384 and 256. Bounds must therefore be tested against the image size, not the tile table.
    g.SetPixel(300, 0, 1);
    g.SetPixel(0, 200, 1);
    EXPECT_FALSE(g.HasTiles());

    // Column 130 falls in tile column 1, which spans pixels 128 to 255.
    g.SetPixel(130, 5, 1);
    EXPECT_EQ(g.CountTiles(), 1);
    EXPECT_NE(g.GetTile(1, 0), nullptr);
    EXPECT_EQ(g.GetPixel(130, 5), 1u);
    const auto flat = FlattenGrid(g);
    // Exactly one value of the flat copy may differ from zero, which shows that the new tile
    // starts cleared.
    EXPECT_EQ(std::count(flat.begin(), flat.end(), 0u), long(flat.size()) - 1);
    EXPECT_EQ(g.GetPixel(-130, 5), 0u);
    EXPECT_EQ(g.GetOrCreateTile(-1, 0), nullptr);
    EXPECT_EQ(g.GetOrCreateTile(3, 0), nullptr);

    g.DeleteTile(1, 0);
    // Deleting a position outside the 3 x 2 table must do nothing.
    g.DeleteTile(7, 7);
    EXPECT_FALSE(g.HasTiles());
}

TYPED_TEST(TileGrid, RowSpansMoveWholeTileRowsAndCreateNoZeroTiles) {
    TypeParam g;
    g.Resize(300, 200);
    auto* buf = g.GetRowBuffer();
    const size_t bytes = size_t(g.RowBufferBytes());

    // Absent tiles read as zeros over the touched columns only.
    std::memset(buf, 0xA5, bytes);
    EXPECT_FALSE(g.ReadRowSpan(buf, 0, 3, 10));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buf)[0], 0);
    // The last byte belongs to tile column 2, which a span over pixels 0 to 9 does not touch, so
    // the old pattern stays.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buf)[bytes - 1], 0xA5);

    // An all-zero buffer creates nothing.
    std::memset(buf, 0, bytes);
    EXPECT_FALSE(g.WriteRowSpan(buf, 0, 3, 300));
    EXPECT_FALSE(g.HasTiles());

    // A negative start shortens the span: x = -10, len = 20 covers pixels 0 to 9.
    g.SetPixel(9, 3, 1);
    // This pixel is in tile column 1, outside the span read below. It must not reach the copy.
    g.SetPixel(200, 3, 1);
    std::memset(buf, 0, bytes);
    // The result is true because a tile was present under the span. Only column 0 of the buffer is
    // filled; the rest keeps the zeros set just before.
    EXPECT_TRUE(g.ReadRowSpan(buf, -10, 3, 20));
    TypeParam copy;
    copy.Resize(300, 200);
    std::memcpy(copy.GetRowBuffer(), buf, bytes);
    EXPECT_TRUE(copy.WriteRowSpan(copy.GetRowBuffer(), -10, 3, 20));
    EXPECT_EQ(copy.GetPixel(9, 3), 1u);
    EXPECT_EQ(copy.GetPixel(200, 3), 0u);
    EXPECT_EQ(copy.CountTiles(), 1);

    // Spans entirely outside are refused by both, so a refused read never leads to a write of
    // whatever the buffer held before.
    std::memset(buf, 0xFF, bytes);
    EXPECT_FALSE(g.ReadRowSpan(buf, -30, 3, 20));
    EXPECT_FALSE(g.WriteRowSpan(buf, -30, 3, 20));
    EXPECT_FALSE(g.WriteRowSpan(buf, 300, 3, 5));
    // Row 200 is the first below the image, although tile row 1 extends to row 255.
    EXPECT_FALSE(g.WriteRowSpan(buf, 0, 200, 5));
    // The buffer is all ones here, so a refused write that still stored something would show in
    // this pixel.
    EXPECT_EQ(g.GetPixel(0, 3), 0u);
    EXPECT_EQ(g.CountTiles(), 2);

    // Zeros written over a present tile clear the row; the tile stays until released.
    std::memset(buf, 0, bytes);
    // The same call with the same zeros returned false on the empty grid above; here it returns
    // true because tiles were there to be written.
    EXPECT_TRUE(g.WriteRowSpan(buf, 0, 3, 300));
    EXPECT_EQ(g.GetPixel(9, 3), 0u);
    EXPECT_EQ(g.CountTiles(), 2);
    EXPECT_TRUE(g.ReleaseEmptyTiles());
    EXPECT_FALSE(g.HasTiles());
    // The result says whether a tile was freed, so a second call with nothing left returns false.
    EXPECT_FALSE(g.ReleaseEmptyTiles());
}

TYPED_TEST(TileGrid, RowQueriesIncludeTheColumnPastASpanEndingOnATileBoundary) {
    TypeParam g;
    g.Resize(300, 200);
    g.SetPixel(128, 130, 1);  // tile (1, 1)
    EXPECT_TRUE(g.TileRowHasTiles(129));
    EXPECT_FALSE(g.TileRowHasTiles(127));
    // Row 200 would fall in tile row 1, which has a tile, but it is below the image and so counts
    // as having none.
    EXPECT_FALSE(g.TileRowHasTiles(200));
    EXPECT_TRUE(g.HasTilesInRowSpan(0, 140, 300));
    EXPECT_TRUE(g.HasTilesInRowSpan(100, 140, 28));  // ends at 128: touches column 1
    // 100 + 27 = 127 is still in column 0, so the tile in column 1 is not seen.
    EXPECT_FALSE(g.HasTilesInRowSpan(100, 140, 27));
    EXPECT_FALSE(g.HasTilesInRowSpan(0, 10, 300));
    EXPECT_FALSE(g.HasTilesInRowSpan(0, -1, 300));
}

// FillRectOp must equal the fill kernel run over the same rows of a flat copy, and must create
// tiles only where the result is non-zero.
TYPED_TEST(TileGrid, FillRectOpEqualsTheKernelOnAFlatCopy) {
    using Grid = TypeParam;
    // The fixed seed repeats the same rounds on each run, so a reported round number can be
    // reproduced.
    std::mt19937 gen(7);
    for (int round = 0; round < 40; ++round) {
        Grid g;
        g.Resize(300, 260);
        FillSparseRandom(&g, uint32_t(round));
        std::vector<uint32_t> flat = FlattenGrid(g);
        // Slots filled before the call are recorded, because a fill may clear an old tile and
        // leave it in place; only tiles made by the fill must hold something.
        std::vector<bool> present;
        for (int32_t i = 0; i < g.tileSlots; ++i) present.push_back(g.tiles[i] != nullptr);

        typename Grid::FillInfo info;
        info.mode = int8_t(gen() % 4);
        info.opacity = uint8_t(gen() % 3 == 0 ? 255 : gen());
        const bool zero = gen() % 4 == 0;
        // Setting bit 0 keeps the value non-zero after it is cut to a byte, and non-zero for the
        // 1-bit depth too.
        if constexpr (Grid::kIs32)
            info.color = zero ? 0 : uint32_t(gen());
        else
            info.value = zero ? 0 : uint8_t(gen() | 1);
        // Starts from -50 to 349 across and -50 to 309 down, with sizes from 0 to 299, give
        // rectangles that are inside, clipped, wholly outside or empty.
        const int x = int(gen() % 400) - 50, y = int(gen() % 360) - 50;
        const int w = int(gen() % 300), h = int(gen() % 300);

        NRECT r(x, y, w, h);
        const bool inside = r.OverlapsSize(300, 260) && w > 0 && h > 0;
        // The result tells whether the rectangle meets the image, not whether a pixel changed: a
        // zero fill inside still returns true.
        EXPECT_EQ(g.FillRectOp(info, x, y, w, h), inside);
        if (inside) {
            // The reference clips by hand before calling the kernel: x = -20 and w = 100 give x0 =
            // 0, x1 = 80 and a span of 80 pixels.
            const int x0 = std::max(x, 0), x1 = std::min(x + w, 300);
            for (int row = std::max(y, 0); row < std::min(y + h, 260); ++row) {
                if constexpr (Grid::kIs32) {
                    FillSpan32(info, &flat[size_t(row) * 300], x0, x1 - x0);
                } else if constexpr (Grid::kIs8) {
                    // The flat copy holds one 32-bit value per pixel, so the row is narrowed to
                    // bytes for the kernel and widened again afterwards.
                    std::vector<uint8_t> line(flat.begin() + row * 300, flat.begin() + row * 300 + 300);
                    FillSpan8(info, line.data(), x0, x1 - x0);
                    std::copy(line.begin(), line.end(), flat.begin() + row * 300);
                } else {
                    // 300 pixels need 38 bytes, the last one half used. Pixel i is bit i & 7 of
                    // byte i >> 3, so the lowest bit is the leftmost pixel.
                    std::vector<uint8_t> bits(38, 0);
                    for (int i = 0; i < 300; ++i)
                        bits[i >> 3] |= uint8_t((flat[row * 300 + i] & 1) << (i & 7));
                    FillSpan1(info, bits.data(), x0, x1 - x0);
                    for (int i = 0; i < 300; ++i) flat[row * 300 + i] = (bits[i >> 3] >> (i & 7)) & 1;
                }
            }
        }
        ASSERT_EQ(FlattenGrid(g), flat) << "round " << round;
        // A tile the fill created holds a non-zero pixel.
        for (int32_t i = 0; i < g.tileSlots; ++i) {
            if (!g.tiles[i] || present[size_t(i)]) continue;
            bool nonZero = false;
            // The whole tile is searched, including pixels of edge tiles that lie beyond the
            // image.
            for (int p = 0; p < 128 * 128; ++p) nonZero |= g.tiles[i]->GetPixel(p % 128, p / 128) != 0;
            EXPECT_TRUE(nonZero) << "round " << round;
        }
    }
}

TYPED_TEST(TileGrid, WholeGridFillCopyAndBounds) {
    TypeParam g;
    g.Resize(300, 200);
    EXPECT_TRUE(g.Fill(0));
    // Unlike SetPixel with zero, a whole-grid fill with zero makes every tile.
    EXPECT_EQ(g.CountTiles(), 6);
    EXPECT_EQ(g.GetPixelBounds(), NRECT());
    // Tile bounds are one pixel wider and higher than the tiles they cover: 385 x 257 here, and
    // 129 x 129 for the single tile below.
    EXPECT_EQ(g.GetTileBounds(), NRECT(0, 0, 3 * 128 + 1, 2 * 128 + 1));
    EXPECT_TRUE(g.Fill(1));
    EXPECT_EQ(g.GetPixel(299, 199), 1u);
    // Pixels of edge tiles beyond the image do not count.
    EXPECT_EQ(g.GetPixelBounds(), NRECT(0, 0, 300, 200));

    g.Resize(300, 200);
    EXPECT_EQ(g.GetTileBounds(), NRECT());
    g.SetPixel(200, 7, 1);
    EXPECT_EQ(g.GetTileBounds(), NRECT(128, 0, 129, 129));
    EXPECT_EQ(g.GetPixelBounds(), NRECT(200, 7, 1, 1));
    g.SetPixel(5, 150, 1);

    TypeParam copy;
    // This grid has no size yet, so the write has nowhere to go; Copy must then give it the
    // source's size and tiles.
    copy.SetPixel(0, 0, 1);
    EXPECT_TRUE(copy.Copy(g));
    EXPECT_EQ(copy.width, 300u);
    EXPECT_EQ(copy.CountTiles(), 2);
    EXPECT_NE(copy.GetTile(1, 0), nullptr);
    EXPECT_NE(copy.GetTile(0, 1), nullptr);
    EXPECT_EQ(FlattenGrid(copy), FlattenGrid(g));
    // Different pointers show that the pixels were duplicated and not shared.
    EXPECT_NE(copy.GetTile(1, 0), g.GetTile(1, 0));
    // Copying a grid onto itself must not empty it first, or its content would be lost.
    EXPECT_TRUE(copy.Copy(copy));
    EXPECT_EQ(copy.CountTiles(), 2);
}

// A grid of many tiles is copied on the worker threads: every present tile copied, every absent one
// left absent, at any thread count. Taking a grid over moves its tiles and leaves it empty.
TYPED_TEST(TileGrid, LargeCopiesAtAnyThreadCountAndTakingOver) {
    TypeParam g;
    g.Resize(2000, 1300);
    FillSparseRandom(&g, 12);
    // 2000 x 1300 gives 16 x 11 = 176 slots. The check guards the premise of the test, should the
    // size be changed.
    ASSERT_GT(g.tileSlots, 64);
    for (const int32_t threads : {1, 3}) {
        SetWorkerThreadCount(threads);
        TypeParam copy;
        ASSERT_TRUE(copy.Copy(g));
        EXPECT_EQ(copy.CountTiles(), g.CountTiles()) << threads;
        for (int32_t t = 0; t < g.tileSlots; ++t) {
            ASSERT_EQ(copy.tiles[t] != nullptr, g.tiles[t] != nullptr) << t;
            if (g.tiles[t]) {
                ASSERT_EQ(std::memcmp(copy.tiles[t]->pixels, g.tiles[t]->pixels, TypeParam::kTileBytes), 0) << t;
            }
        }
    }
    SetWorkerThreadCount(1);
    const int32_t tiles = g.CountTiles();
    // This may be null if the sparse fill left slot 0 empty; the comparison after the take-over
    // holds either way.
    const auto* first = g.tiles[0];
    TypeParam taker;
    // The taker starts with a size and a tile of its own, which the take-over must replace.
    taker.Resize(10, 10);
    taker.SetPixel(1, 1, 1);
    taker.TakeFrom(g);
    EXPECT_EQ(taker.width, 2000u);
    EXPECT_EQ(taker.height, 1300u);
    EXPECT_EQ(taker.CountTiles(), tiles);
    // The same pointer means that the tile was handed over, not copied.
    EXPECT_EQ(taker.tiles[0], first);
    EXPECT_EQ(g.width, 0u);
    EXPECT_EQ(g.tileSlots, 0);
    EXPECT_EQ(g.tiles, nullptr);
}

// The bounds search passes over absent, empty and already covered tiles whole; it must find what
// a search of every pixel finds, and so must the tiles' own bounds joined.
TYPED_TEST(TileGrid, PixelBoundsEqualAFullSearch) {
    for (uint32_t seed = 0; seed < 30; ++seed) {
        TypeParam g;
        g.Resize(int32_t(1 + seed * 37 % 500), int32_t(1 + seed * 53 % 400));
        FillSparseRandom(&g, seed);
        if (seed % 3 == 0) {
            // A lone pixel somewhere, often the only content.
            g.DeleteTiles();
            // The remainders keep the pixel on the image for any size, down to the 1 x 1 grid of
            // seed 0.
            g.SetPixel(int32_t(seed * 31 % g.width), int32_t(seed * 17 % g.height), 1);
        }
        const auto flat = FlattenGrid(g);
        // A right edge of -1 marks that no pixel was found.
        int64_t left = INT64_MAX, top = INT64_MAX, right = -1, bottom = -1;
        for (uint32_t y = 0; y < g.height; ++y)
            for (uint32_t x = 0; x < g.width; ++x)
                if (flat[size_t(y) * g.width + x]) {
                    left = std::min<int64_t>(left, x);
                    right = std::max<int64_t>(right, x);
                    top = std::min<int64_t>(top, y);
                    bottom = std::max<int64_t>(bottom, y);
                }
        const NRECT expected = right < 0 ? NRECT()
                                         : NRECT(int32_t(left), int32_t(top), int32_t(right - left + 1),
                                                 int32_t(bottom - top + 1));
        EXPECT_EQ(g.GetPixelBounds(), expected) << "seed " << seed;
        // Each tile's own bounds lie in the tile and on the image, and together they are the image's.
        int64_t l = INT64_MAX, t = INT64_MAX, r = -1, b = -1;
        for (int32_t row = 0; row < g.tilesDown; ++row)
            for (int32_t column = 0; column < g.tilesAcross; ++column) {
                const NRECT own = g.GetTilePixelBounds(column, row);
                // An empty rectangle still has an x and y, which could pull the joined corner away
                // from the real content.
                if (own.IsEmpty()) continue;
                EXPECT_TRUE(own.x >= column * 128 && own.Right() <= (column + 1) * 128 && own.y >= row * 128 &&
                            own.Bottom() <= (row + 1) * 128 && own.Right() <= g.width && own.Bottom() <= g.height)
                    << "seed " << seed;
                l = std::min<int64_t>(l, own.x), t = std::min<int64_t>(t, own.y);
                r = std::max(r, own.Right()), b = std::max(b, own.Bottom());
            }
        // Right() and Bottom() are already one past the last pixel, so no 1 is added here, unlike
        // in the full search above.
        const NRECT joined = r < 0 ? NRECT() : NRECT(int32_t(l), int32_t(t), int32_t(r - l), int32_t(b - t));
        EXPECT_EQ(joined, expected) << "seed " << seed;
    }
}

// The tile loops of the editing commands: RectToTileRange names a range of tile positions that
// covers the rectangle with room to spare; positions outside the grid or without a tile give null.
TEST(TileGrid32, ATileThatCannotBeMadeThrowsAndLeavesTheGridWhole) {
    CImageTile32 g;
    // 64 x 64 slots of 128 * 128 * 4 = 65536 bytes need 256 MiB in all, while the limit below has
    // room for 16 such tiles.
    ASSERT_TRUE(g.Resize(8192, 8192));
    // Far more tiles than the pool of given-up tiles holds, against a megabyte.
    platform::test::LimitAllocations(1 << 20);
    EXPECT_THROW(g.Fill(0xff102030u), std::bad_alloc);
    platform::test::LimitAllocations(0);
    // Tiles made before the throw stay in the table and keep their fill, so the grid can still be
    // read and emptied.
    const int32_t made = g.CountTiles();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, g.tileSlots);
    EXPECT_EQ(g.GetPixel(0, 0), 0xff102030u);
    EXPECT_EQ(g.GetPixel(8191, 8191), 0u);
    g.DeleteTiles();
    EXPECT_FALSE(g.HasTiles());
}

TEST(TileGrid32, RectToTileRangeCoversTheTilesOfARectangle) {
    CImageTile32 g;
    g.Resize(600, 400);
    const NRECT rect(100, 50, 200, 100);
    // The corner pixels of the rectangle, 100 and 299 across and 50 and 149 down, fall in tile
    // columns 0 and 2 and rows 0 and 1.
    for (int32_t y : {50, 149})
        for (int32_t x : {100, 299}) g.SetPixel(x, y, 0xFF000000u);
    // Its tile is (4, 3), past the range of columns 0 to 3 and rows 0 to 2, so it must not be
    // counted.
    g.SetPixel(599, 399, 0xFF000000u);  // outside the rectangle
    int32_t column, row, columns, rows;
    RectToTileRange(rect, &column, &row, &columns, &rows);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    // Pixels 100 to 299 need only columns 0 to 2, and rows 50 to 149 only tile rows 0 and 1. The
    // range is one larger each way, so loops over it must expect null tiles.
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 3);
    int found = 0;
    for (int32_t r = row; r < row + rows; ++r)
        for (int32_t c = column; c < column + columns; ++c) found += g.GetTile(c, r) != nullptr;
    EXPECT_EQ(found, 4);  // the corner tiles (0, 0), (2, 0), (0, 1), (2, 1); column 3 is off the grid
}

TEST(TileGrid1, ByteAndCoverageWrites) {
    CImageTile1 g;
    g.Resize(300, 200);
    // The position is given in pixels, not bytes: 136 is the first pixel of byte 17. A zero byte
    // creates no tile.
    g.SetByte(136, 4, 0);
    EXPECT_FALSE(g.HasTiles());
    g.SetByte(136, 4, 0x81);  // pixels 136 and 143
    EXPECT_EQ(g.GetPixel(136, 4), 1);
    EXPECT_EQ(g.GetPixel(137, 4), 0);
    EXPECT_EQ(g.GetPixel(143, 4), 1);
    // The value alone decides creation: coverage below 128 creates the tile but sets nothing.
    g.BlendPixel(5, 5, 1, 127);
    EXPECT_NE(g.GetTile(0, 0), nullptr);
    EXPECT_EQ(g.GetPixel(5, 5), 0);
    g.BlendPixel(5, 5, 1, 128);
    EXPECT_EQ(g.GetPixel(5, 5), 1);
    g.BlendPixel(5, 5, 0, 200);
    EXPECT_EQ(g.GetPixel(5, 5), 0);
    // Value 0 creates no tile even at full coverage.
    g.BlendPixel(5, 150, 0, 255);
    EXPECT_EQ(g.GetTile(0, 1), nullptr);

    uint8_t v = 9;
    g.SetPixel(7, 9, 1);
    // Positions are 16.16 fixed point and round down, so a fraction of 0xFFFF still reads column
    // 7.
    g.SampleNearest((7 << 16) + 0xFFFF, 9 << 16, &v);
    EXPECT_EQ(v, 1);
    // A sample outside the image writes 0 and does not leave the earlier 1 in place.
    g.SampleNearest(-1, 9 << 16, &v);
    EXPECT_EQ(v, 0);
}

TEST(TileGrid8, BlendPixelFollowsThePlainImage) {
    CImageTile8 g;
    g.Resize(200, 200);
    g.BlendPixel(3, 3, 0, 255);
    EXPECT_FALSE(g.HasTiles());
    g.BlendPixel(3, 3, 200, 0);  // non-zero value at opacity 0: tile created, pixel unchanged
    EXPECT_EQ(g.CountTiles(), 1);
    EXPECT_EQ(g.GetPixel(3, 3), 0);
    g.BlendPixel(3, 3, 200, 255);
    g.BlendPixel(3, 3, 100, 128);
    // 12800 + 25400 = 38200, and 38200 / 255 rounds down to 149.
    EXPECT_EQ(g.GetPixel(3, 3), (128 * 100 + 127 * 200) / 255);
    PlotTilePixelNormal8(&g, 150, 150, 0, 255);
    EXPECT_EQ(g.CountTiles(), 1);
    PlotTilePixelNormal8(&g, 150, 150, 90, 255);
    EXPECT_EQ(g.GetPixel(150, 150), 90);
}

TEST(TileGrid32, PlotWritersCreateTilesOnlyAsAllowed) {
    CImageTile32 g;
    g.Resize(300, 300);
    // This writer does not create a tile even for an opaque colour. It is used again below once
    // the tile exists, and must then match the plain image's writer on a transparent pixel.
    PlotTilePixelAlpha32(&g, 10, 10, 0xFFFF0000u, 255);
    EXPECT_FALSE(g.HasTiles());
    PlotTilePixelOnTransparent32(&g, 10, 10, 0, 255);
    EXPECT_FALSE(g.HasTiles());
    PlotTilePixelOnTransparent32(&g, 10, 10, 0xFFFF0000u, 255);
    EXPECT_EQ(g.GetPixel(10, 10), 0xFFFF0000u);
    PlotTilePixelAlpha32(&g, 11, 10, 0xFF00FF00u, 255);
    CImage32 ref(1, 1);
    ref.SetPixel(0, 0, 0);
    PlotPixelAlpha32(&ref, 0, 0, 0xFF00FF00u, 255);
    EXPECT_EQ(g.GetPixel(11, 10), ref.GetPixel(0, 0));
    // The colour alone decides creation: it is non-zero, so tile (2, 2) is made although the
    // opacity is 0.
    PlotTilePixelOnTransparent32(&g, 299, 299, 0x80123456u, 0);
    EXPECT_NE(g.GetTile(2, 2), nullptr);
    // Column 300 is off the image though within the reach of tile column 2, so the write is
    // dropped.
    PlotTilePixelOnTransparent32(&g, 300, 0, 0xFFFFFFFFu, 255);
    EXPECT_EQ(g.CountTiles(), 2);
}

TEST(TileGrid8, BilinearSamples) {
    CImageTile8 g;
    g.Resize(300, 300);
    g.SetPixel(10, 10, 200);
    g.SetPixel(11, 10, 50);
    uint8_t v = 0;
    g.SampleBilinear(10 << 16, 10 << 16, &v);
    EXPECT_EQ(v, 200);
    g.SampleBilinear(11 << 16, 10 << 16, &v);
    EXPECT_EQ(v, 50);
    // Half-way to an absent neighbour: (127 * 200) / 255.
    g.SetPixel(200, 20, 200);
    g.SampleBilinear((200 << 16) + 0x8000, 20 << 16, &v);
    EXPECT_EQ(v, 99);
    // Beyond the border the neighbours read 0.
    g.SetPixel(299, 0, 255);
    g.SampleBilinear((299 << 16) + 0x8000, 0, &v);
    EXPECT_EQ(v, 127);
    g.SetPixel(0, 0, 255);
    // -0x8000 rounds down to column -1 with a fraction of 128, which makes pixel 0 the right-hand
    // neighbour. Its weight of 128 and the left one's 127 add up to 255.
    g.SampleBilinear(-0x8000, 0, &v);
    EXPECT_EQ(v, 128);  // weight ((128 + 1) * 255) >> 8
}

TEST(TileGrid32, BilinearSamplesWeightColoursByAlpha) {
    CImageTile32 g;
    g.Resize(300, 300);
    // Starting from 1 shows that sampling an absent tile really writes 0.
    uint32_t v = 1;
    g.SampleBilinear(5 << 16, 5 << 16, &v);
    EXPECT_EQ(v, 0u);
    g.SetPixel(5, 5, 0xFFFF0000u);
    g.SetPixel(6, 5, 0x0000FF00u);  // transparent green lends no colour
    g.SampleBilinear((5 << 16) + 0x8000, 5 << 16, &v);
    // The red stays full because colours are weighted by alpha and divided by the alpha total;
    // only the alpha falls, to 127.
    EXPECT_EQ(v & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_EQ(v >> 24, (255u * 127) / 255);
    // At an exact position a half-transparent pixel must come back unchanged, with no colour lost
    // to the weighting.
    g.SetPixel(7, 7, 0x80102030u);
    g.SampleBilinear(7 << 16, 7 << 16, &v);
    EXPECT_EQ(v, 0x80102030u);
}

}  // namespace
}  // namespace tavu
