// Row and tile streams of the three depths: layouts, round trips and damaged streams.
#include "formats/native/pixel_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/random.h"

namespace tavu {
namespace {

std::vector<uint8_t> Bytes(const CBitStream& s) { return std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + s.GetLength()); }

// Copies the four bytes out instead of casting the pointer, so an offset need not be aligned. The
// caller must make sure that at + 4 stays within the vector, since nothing is checked here.
int32_t I32(const std::vector<uint8_t>& v, size_t at) {
    int32_t x;
    std::memcpy(&x, v.data() + at, 4);
    return x;
}

// The fixed seed paints the same picture on each run. Full alpha, or the low bit set at the
// smaller depths, keeps a drawn value from being zero, so a painted pixel can be told from an
// untouched one.
template <class Grid>
void Paint(Grid* g) {
    SeedRandom(5);
    for (int i = 0; i < 3000; ++i) {
        const int32_t x = int32_t(DrawRandom() % g->width), y = int32_t(DrawRandom() % g->height);
        if constexpr (Grid::kIs32) g->SetPixel(x, y, 0xff000000u | DrawRandom());
        else g->SetPixel(x, y, uint8_t(DrawRandom() | 1));
    }
}

// Compares size and pixel values through GetPixel, so a difference in which tiles are allocated
// does not count by itself.
template <class Grid>
bool SameGrid(const Grid& a, const Grid& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int32_t y = 0; y < int32_t(a.height); ++y)
        for (int32_t x = 0; x < int32_t(a.width); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

// 300 by 260 is no multiple of the 128-pixel tile: 3 by 3 tiles are needed, and those on the right
// and bottom edges are partly outside the picture. The grid read into is given its size
// beforehand.
template <class Grid>
void RoundTrip() {
    Grid g;
    g.Resize(300, 260);
    Paint(&g);
    for (bool tiles : {false, true}) {
        CBitStream s(1024);
        ASSERT_TRUE(tiles ? WriteTileStream(g, &s) : WriteRowStream(g, &s));
        Grid back;
        back.Resize(300, 260);
        const std::vector<uint8_t> v = Bytes(s);
        ASSERT_TRUE(tiles ? ReadTileStream(&back, v.data(), int64_t(v.size()))
                          : ReadRowStream(&back, v.data(), int64_t(v.size())));
        EXPECT_TRUE(SameGrid(g, back)) << tiles;
    }
}

TEST(PixelStreams, EveryDepthAndLayoutRoundTrips) {
    RoundTrip<CImageTile32>();
    RoundTrip<CImageTile8>();
    RoundTrip<CImageTile1>();
}

TEST(PixelStreams, RowLengthsFollowGroupsOf64Pixels) {
    // 100 pixels round up to two groups, 128 pixels: 128 * 4 = 512 bytes at 32 bits, 128 / 8 = 16
    // at one bit and 128 at 8 bits. 200 pixels round up to 256.
    EXPECT_EQ(RowStreamRowBytes(100, 32), 512);
    EXPECT_EQ(RowStreamRowBytes(100, 1), 16);
    EXPECT_EQ(RowStreamRowBytes(100, 8), 128);
    EXPECT_EQ(RowStreamRowBytes(200, 8), 256);
}

TEST(PixelStreams, OneTileGivesOneRecordAndItsTileRow) {
    CImageTile32 g;
    g.Resize(300, 300);
    // Column 261 and row 135 fall in tile column 2, tile row 1, which covers rows 128 to 255.
    g.SetPixel(2 * 128 + 5, 128 + 7, 0xff112233u);
    CBitStream t(1024);
    ASSERT_TRUE(WriteTileStream(g, &t));
    const std::vector<uint8_t> tv = Bytes(t);
    // With one tile the leading integers are the record count, tile size, tile column, tile row,
    // encoding and payload length.
    EXPECT_EQ(I32(tv, 0), 1);
    EXPECT_EQ(I32(tv, 4), 128);
    EXPECT_EQ(I32(tv, 8), 2);
    EXPECT_EQ(I32(tv, 12), 1);
    EXPECT_EQ(I32(tv, 16), 0);
    const int32_t s = I32(tv, 20);
    // Six integers make 24 bytes, and the payload is padded to a multiple of four: a length of 61
    // would take 64.
    EXPECT_EQ(tv.size(), size_t(24 + ((s + 3) & ~3)));

    CBitStream r(1024);
    ASSERT_TRUE(WriteRowStream(g, &r));
    const std::vector<uint8_t> rv = Bytes(r);
    // The row stream holds all 128 rows of the tile row, blank ones too. 300 pixels round up to
    // 320, so a row is 1280 bytes after its 4-byte row number.
    ASSERT_EQ(rv.size(), size_t(128 * (4 + 1280)));
    EXPECT_EQ(I32(rv, 0), 128);
    EXPECT_EQ(I32(rv, 127 * 1284), 255);

    CImageTile32 empty;
    empty.Resize(300, 300);
    CBitStream e1(64), e2(64);
    WriteRowStream(empty, &e1);
    WriteTileStream(empty, &e2);
    EXPECT_EQ(e1.GetLength(), 0);
    // A tile stream without tiles still has its count of zero, while a row stream without rows has
    // no bytes at all.
    EXPECT_EQ(e2.GetLength(), 4);
    EXPECT_TRUE(ReadRowStream(&empty, nullptr, 0));
    EXPECT_TRUE(ReadTileStream(&empty, e2.GetBuffer(), 4));
    EXPECT_FALSE(empty.HasTiles());
}

TEST(PixelStreams, DamagedStreamsAreRefusedKeepingWhatWasRead) {
    CImageTile8 g;
    g.Resize(200, 300);
    Paint(&g);
    CBitStream r(1024);
    WriteRowStream(g, &r);
    std::vector<uint8_t> rows = Bytes(r);
    // 200 pixels at 8 bits round up to 256 bytes, after the 4-byte row number.
    const size_t rec = 4 + 256;
    {
        // The last record lacks bytes: false, complete rows stay.
        CImageTile8 back;
        back.Resize(200, 300);
        EXPECT_FALSE(ReadRowStream(&back, rows.data(), int64_t(rows.size() - 3)));
        const int32_t firstY = I32(rows, 0);
        for (int32_t x = 0; x < 200; ++x) EXPECT_EQ(back.GetPixel(x, firstY), g.GetPixel(x, firstY));
    }
    {
        // A row outside the grid.
        std::vector<uint8_t> bad(rows.begin(), rows.begin() + ptrdiff_t(rec));
        // Rows run from 0 to 299, so 300 is the first one past the end.
        const int32_t y = 300;
        std::memcpy(bad.data(), &y, 4);
        CImageTile8 back;
        back.Resize(200, 300);
        EXPECT_FALSE(ReadRowStream(&back, bad.data(), int64_t(bad.size())));
        const int32_t neg = -1;
        std::memcpy(bad.data(), &neg, 4);
        EXPECT_FALSE(ReadRowStream(&back, bad.data(), int64_t(bad.size())));
    }
    CBitStream t(1024);
    WriteTileStream(g, &t);
    const std::vector<uint8_t> tiles = Bytes(t);
    auto readTiles = [](std::vector<uint8_t> v) {
        CImageTile8 back;
        back.Resize(200, 300);
        return ReadTileStream(&back, v.data(), int64_t(v.size()));
    };
    EXPECT_TRUE(readTiles(tiles));
    std::vector<uint8_t> v = tiles;
    const int32_t big = 256;
    std::memcpy(v.data() + 4, &big, 4);
    EXPECT_FALSE(readTiles(v));  // tile size 256
    v = tiles;
    // A grid 200 pixels wide has tile columns 0 and 1.
    const int32_t col = 9;
    std::memcpy(v.data() + 8, &col, 4);
    EXPECT_FALSE(readTiles(v));  // tile outside
    v = tiles;
    // The largest int32_t also overflows if the padding is added to it in 32 bits, so this covers
    // the length arithmetic as well as the bounds.
    const int32_t huge = 0x7fffffff;
    std::memcpy(v.data() + 20, &huge, 4);
    EXPECT_FALSE(readTiles(v));  // payload past the end
    v = tiles;
    // The first payload starts at byte 24, so this damages its fourth byte.
    v[24 + 3] ^= 0xff;
    EXPECT_FALSE(readTiles(v));  // payload does not inflate
    v = tiles;
    v.resize(tiles.size() - 40);
    EXPECT_FALSE(readTiles(v));  // cut short
    v = tiles;
    const int32_t many = 1000000;
    std::memcpy(v.data(), &many, 4);
    EXPECT_FALSE(readTiles(v));  // more records than data
    // Encoding 1: the tile stays allocated and zero, reading goes on.
    v = tiles;
    // This changes the encoding of the first record, which is tile (0, 0) in row-major order.
    const int32_t enc = 1;
    std::memcpy(v.data() + 16, &enc, 4);
    CImageTile8 back;
    back.Resize(200, 300);
    EXPECT_TRUE(ReadTileStream(&back, v.data(), int64_t(v.size())));
    ASSERT_NE(back.GetTile(0, 0), nullptr);
    EXPECT_EQ(back.GetPixel(1, 1), 0);
}

// Records follow row-major order, each tile once: a record at or before the one it follows ends the
// stream there, so a stream that names one tile over and over costs one tile. The count from the
// headers gives the tiles reading makes.
TEST(PixelStreams, TileRecordsOutOfRowMajorOrderEndTheStream) {
    CImageTile8 g;
    g.Resize(300, 300);
    Paint(&g);
    CBitStream t(1024);
    ASSERT_TRUE(WriteTileStream(g, &t));
    const std::vector<uint8_t> tiles = Bytes(t);
    ASSERT_EQ(I32(tiles, 0), 9);
    EXPECT_EQ(CountTileStreamTiles(tiles.data(), int64_t(tiles.size()), 3, 3), 9);
    // The second record names the first tile again.
    std::vector<uint8_t> twice = tiles;
    // The first payload starts at byte 24 and its length is rounded up to a multiple of four, so
    // this is the offset just after it.
    const size_t second = 24 + ((size_t(I32(tiles, 20)) + 3) & ~size_t(3));
    std::memset(twice.data() + second, 0, 8);
    CImageTile8 back;
    back.Resize(300, 300);
    EXPECT_FALSE(ReadTileStream(&back, twice.data(), int64_t(twice.size())));
    // The tile read before the bad record stays in the grid, and the count from the headers below
    // agrees with it.
    EXPECT_EQ(back.CountTiles(), 1);
    EXPECT_EQ(CountTileStreamTiles(twice.data(), int64_t(twice.size()), 3, 3), 1);
    // Tiles outside the grid are not counted either.
    EXPECT_EQ(CountTileStreamTiles(tiles.data(), int64_t(tiles.size()), 2, 2), 2);
}

}  // namespace
}  // namespace tavu
