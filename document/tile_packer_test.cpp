#include "document/tile_packer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "image/tile_test_util.h"
#include "platform/test_process_room.h"
#include "platform/test_memory_limit.h"

using namespace tavu;
using tavu::testing_util::FillSparseRandom;
using tavu::testing_util::SameTiles;

namespace {

// The stream as 32-bit words (it is always a whole number of them).
template <class TGrid>
std::vector<uint32_t> Words(const CTilePacker<TGrid>& p) {
    std::vector<uint32_t> w(size_t(p.stream.GetLength() / 4));
    std::memcpy(w.data(), p.stream.GetBuffer(), w.size() * 4);
    return w;
}

// Puts a hand-made stream into a packer, as if it had packed it.
template <class TGrid>
void SetStream(CTilePacker<TGrid>* p, const std::vector<uint8_t>& bytes) {
    p->stream.Clear();
    p->stream.WriteBytes(bytes.data(), int64_t(bytes.size()));
    p->packed = true;
}

std::vector<uint8_t> Le(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> out;
    for (int32_t v : words)
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    return out;
}

template <class TGrid>
void RoundTrip(int32_t mode) {
    TGrid grid;
    grid.Resize(700, 300);
    FillSparseRandom(&grid, 11 + uint32_t(mode));
    // Some tiles of one value, which take the short form.
    grid.GetOrCreateTile(1, 1)->Fill(typename TGrid::Value(1));
    TGrid before;
    before.Copy(grid);

    // A rectangle that misses the outer tile columns, which must stay as they are after unpack.
    CTilePacker<TGrid> p(mode);
    ASSERT_TRUE(p.Pack(grid, 130, 0, 400, 300));
    // What a pack will hold is known before it is made, to the byte, and so are the tiles it keeps.
    EXPECT_EQ(CTilePacker<TGrid>::PackedBytes(grid, 130, 0, 400, 300, mode), p.GetCapacity());
    int64_t present = 0;
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 1; c <= 4; ++c) present += grid.GetTile(c, r) ? 1 : 0;
    EXPECT_EQ(p.CountPackedTiles(), present);
    TGrid changed;
    changed.Copy(grid);
    FillSparseRandom(&changed, 99);
    TGrid expect;
    expect.Copy(changed);
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 1; c <= 4; ++c) {
            expect.DeleteTile(c, r);
            if (const auto* t = before.GetTile(c, r)) expect.GetOrCreateTile(c, r)->Copy(*t);
        }
    ASSERT_TRUE(p.Unpack(&changed));
    EXPECT_TRUE(SameTiles(changed, expect)) << TGrid::kBitsPerPixel << " bpp, mode " << mode;
    // Unpacking is repeatable.
    ASSERT_TRUE(p.Unpack(&changed));
    EXPECT_TRUE(SameTiles(changed, expect));
}

}  // namespace

TEST(TilePacker, RoundTripsEveryDepthInEveryMode) {
    for (int32_t mode : {kPackRaw, kPackZlib, kPackFastLz}) {
        RoundTrip<CImageTile32>(mode);
        RoundTrip<CImageTile8>(mode);
        RoundTrip<CImageTile1>(mode);
    }
}

// A large grid of tiles that do not pack is packed into one block of its packed size, with nothing
// of that size beside it on the way.
TEST(TilePacker, PacksAGridThatDoesNotPackIntoOneBlockOfItsSize) {
    CImageTile32 grid;
    grid.Resize(2048, 1024);
    uint32_t seed = 5;
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            CImage32* tile = grid.GetOrCreateTile(c, r);
            for (int32_t i = 0; i < 128 * 128; ++i) tile->pixels[i] = seed = seed * 22695477u + 1u;
        }
    const int64_t packed = CTilePacker<CImageTile32>::PackedBytes(grid, 0, 0, 2048, 1024, kPackFastLz);
    EXPECT_GT(packed, int64_t(grid.CountTiles()) * CImageTile32::kTileBytes / 2);
    CTilePacker<CImageTile32> p(kPackFastLz);
    const int64_t before = platform::test::AllocatedBytes();
    platform::test::ResetPeakAllocated();
    ASSERT_TRUE(p.Pack(grid, 0, 0, 2048, 1024));
    EXPECT_EQ(p.GetCapacity(), packed);
    EXPECT_LE(platform::test::PeakAllocatedBytes() - before, packed + (int64_t(1) << 20));
}

TEST(TilePacker, EntriesCoverTheRectangleWidenedToWholeTiles) {
    CImageTile8 grid;
    grid.Resize(512, 512);
    grid.SetPixel(5, 5, 9);
    struct Case {
        NRECT rect;
        std::vector<uint32_t> positions;  // column, row of each entry
    };
    const std::vector<Case> cases = {
        {{100, 100, 10, 10}, {0, 0}},
        {{120, 0, 20, 10}, {0, 0, 1, 0}},
        {{0, 0, 200, 200}, {0, 0, 1, 0, 0, 1, 1, 1}},
        // Positions past the grid's edge are stored as absent.
        {{500, 0, 20, 1}, {3, 0, 4, 0}},
        {{0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        CTilePacker<CImageTile8> p(kPackFastLz);
        ASSERT_TRUE(p.Pack(grid, c.rect.x, c.rect.y, c.rect.width, c.rect.height));
        const std::vector<uint32_t> w = Words(p);
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w[0] * 2, c.positions.size()) << c.rect.x;
        // Walk the entries: absent ones are 3 words, the one varying tile (0, 0) more.
        size_t at = 1;
        std::vector<uint32_t> seen;
        for (uint32_t i = 0; i < w[0] && at + 2 < w.size(); ++i) {
            seen.push_back(w[at]);
            seen.push_back(w[at + 1]);
            const bool present = w[at] == 0 && w[at + 1] == 0;
            EXPECT_EQ(w[at + 2], present ? uint32_t(kPackFastLz) : 128u);
            at += present ? 4 + (w[at + 3] + 3) / 4 : 3;
        }
        EXPECT_EQ(seen, c.positions) << c.rect.x;
        EXPECT_EQ(at, w.size());
    }
}

TEST(TilePacker, StoresAbsentUniformAndRawTilesInTheirShortForms) {
    CImageTile32 g32;
    g32.Resize(128, 128);
    g32.GetOrCreateTile(0, 0)->Fill(0xff000000u);
    CTilePacker<CImageTile32> p32(kPackFastLz);
    ASSERT_TRUE(p32.Pack(g32, 0, 0, 128, 128));
    EXPECT_EQ(Words(p32), (std::vector<uint32_t>{1, 0, 0, 255, 0xff000000u}));

    CImageTile8 g8;
    g8.Resize(256, 128);
    g8.GetOrCreateTile(0, 0)->Fill(7);
    CTilePacker<CImageTile8> p8(kPackZlib);
    ASSERT_TRUE(p8.Pack(g8, 0, 0, 256, 128));
    // Level 7, three zero bytes; then the absent second tile.
    EXPECT_EQ(Words(p8), (std::vector<uint32_t>{2, 0, 0, 255, 7, 1, 0, 128}));

    CImageTile1 g1;
    g1.Resize(128, 128);
    g1.GetOrCreateTile(0, 0)->Fill(1);
    CTilePacker<CImageTile1> p1(kPackRaw);
    ASSERT_TRUE(p1.Pack(g1, 0, 0, 1, 1));
    EXPECT_EQ(Words(p1), (std::vector<uint32_t>{1, 0, 0, 255, 1}));

    // A varying 8-bit tile in mode 0: the raw 16384 bytes.
    g8.SetPixel(3, 4, 200);
    CTilePacker<CImageTile8> raw(kPackRaw);
    ASSERT_TRUE(raw.Pack(g8, 0, 0, 1, 1));
    const std::vector<uint32_t> w = Words(raw);
    ASSERT_EQ(w.size(), 5u + 16384 / 4);
    EXPECT_EQ(w[3], 0u);
    EXPECT_EQ(w[4], 16384u);
    EXPECT_EQ(raw.stream.GetBuffer()[20 + 4 * 128 + 3], 200);
    // The kept stream grows in 1 KiB steps from empty: one step more than the whole ones used.
    EXPECT_EQ(raw.GetCapacity(), 1024 * (raw.stream.GetLength() / 1024 + 1));
}

TEST(TilePacker, AbsentEntriesDeleteTilesAndUnpackedPositionsStay) {
    CImageTile32 grid;
    grid.Resize(256, 256);
    grid.SetPixel(10, 10, 0xff112233u);
    CTilePacker<CImageTile32> p(kPackFastLz);
    ASSERT_TRUE(p.Pack(grid, 0, 0, 256, 256));
    EXPECT_EQ(Words(p)[0], 4u);

    CImageTile32 target;
    target.Resize(256, 384);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 2; ++c) target.GetOrCreateTile(c, r)->Fill(0xff000000u);
    target.SetPixel(0, 300, 5);  // outside the packed rectangle
    ASSERT_TRUE(p.Unpack(&target));
    EXPECT_EQ(target.GetPixel(10, 10), 0xff112233u);
    EXPECT_EQ(target.CountTiles(), 2);
    EXPECT_EQ(target.GetTile(1, 1), nullptr);
    EXPECT_EQ(target.GetPixel(0, 300), 5u);

    // A packer that never packed changes nothing.
    CTilePacker<CImageTile32> idle(kPackFastLz);
    EXPECT_TRUE(idle.Unpack(&target));
    EXPECT_EQ(target.CountTiles(), 2);
}

namespace {

// A packer of the grid's present tiles, as a layer's snapshot packs them, holds that grid and no
// other: a change of one pixel, of a uniform tile's value, a tile more or less.
template <class TGrid>
void HoldsOnlyItsGrid(int32_t mode) {
    using Value = typename TGrid::Value;
    TGrid grid;
    grid.Resize(700, 300);
    FillSparseRandom(&grid, 21 + uint32_t(mode));
    grid.DeleteTile(0, 0);
    grid.GetOrCreateTile(1, 1)->Fill(Value(1));
    grid.GetOrCreateTile(2, 1)->Fill(Value(0));
    grid.GetOrCreateTile(3, 1)->Fill(Value(0));
    grid.GetOrCreateTile(3, 1)->SetPixel(127, 127, Value(1));
    CTilePacker<TGrid> p(mode);
    const NRECT bounds = grid.GetTileBounds();
    ASSERT_TRUE(p.Pack(grid, bounds.x, bounds.y, bounds.width, bounds.height));
    const std::string where = std::to_string(TGrid::kBitsPerPixel) + " bpp, mode " + std::to_string(mode);
    EXPECT_TRUE(p.Holds(grid)) << where;

    const std::pair<const char*, std::function<void(TGrid*)>> changes[] = {
        {"a pixel of a varied tile", [](TGrid* g) { g->GetTile(3, 1)->SetPixel(127, 127, Value(0)); }},
        {"a uniform tile's value", [](TGrid* g) { g->GetTile(1, 1)->Fill(Value(0)); }},
        {"a tile where there was none", [](TGrid* g) { g->GetOrCreateTile(0, 0); }},
        {"a tile gone", [](TGrid* g) { g->DeleteTile(2, 1); }},
    };
    for (const auto& [what, change] : changes) {
        TGrid changed;
        changed.Copy(grid);
        change(&changed);
        EXPECT_FALSE(p.Holds(changed)) << where << ": " << what;
    }
}

}  // namespace

TEST(TilePacker, HoldsOnlyTheGridItPacked) {
    for (int32_t mode : {kPackRaw, kPackZlib, kPackFastLz}) {
        HoldsOnlyItsGrid<CImageTile32>(mode);
        HoldsOnlyItsGrid<CImageTile8>(mode);
        HoldsOnlyItsGrid<CImageTile1>(mode);
    }
    // A damaged stream holds nothing: a position given twice, a length past the end.
    CImageTile8 grid;
    grid.Resize(256, 128);
    grid.GetOrCreateTile(0, 0)->SetPixel(1, 1, 9);
    CTilePacker<CImageTile8> twice(kPackFastLz);
    SetStream(&twice, Le({2, 0, 0, 255, 0, 0, 0, 255, 0}));
    EXPECT_FALSE(twice.Holds(grid));
    CTilePacker<CImageTile8> cut(kPackFastLz);
    SetStream(&cut, Le({1, 0, 0, 2, 4000, 0}));
    EXPECT_FALSE(cut.Holds(grid));
    CTilePacker<CImageTile8> never(kPackFastLz);
    EXPECT_FALSE(never.Holds(grid));
}

TEST(TilePacker, DamagedStreamsAreRefusedWithoutTouchingTheGrid) {
    CImageTile8 source;
    source.Resize(256, 128);
    FillSparseRandom(&source, 3);
    source.GetOrCreateTile(0, 0)->SetPixel(1, 1, 77);
    source.GetOrCreateTile(1, 0)->SetPixel(1, 1, 78);

    for (int32_t mode : {kPackRaw, kPackZlib, kPackFastLz}) {
        CTilePacker<CImageTile8> good(mode);
        ASSERT_TRUE(good.Pack(source, 0, 0, 256, 128));
        const std::vector<uint8_t> bytes(good.stream.GetBuffer(),
                                         good.stream.GetBuffer() + good.stream.GetLength());

        std::vector<std::vector<uint8_t>> damaged;
        for (size_t cut :
             {size_t(0), size_t(2), size_t(4), size_t(14), size_t(20), bytes.size() / 2, bytes.size() - 4})
            damaged.emplace_back(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
        auto patch = [&](size_t at, int32_t value) {
            std::vector<uint8_t> b = bytes;
            const std::vector<uint8_t> v = Le({value});
            std::memcpy(b.data() + at, v.data(), 4);
            damaged.push_back(b);
        };
        patch(0, 3);         // more entries than the stream holds
        patch(0, -1);        // negative count
        patch(4, 2);         // tile column outside the grid
        patch(12, 7);        // unknown code
        patch(16, 0);        // zero length
        patch(16, 1 << 20);  // length beyond the work buffer
        patch(16, 100);      // a length that does not give the raw tile
        // Damaged deflate data fails its checksum. (Raw and FastLZ data carry none: a changed
        // data byte there is only found when it breaks the block's structure.)
        std::vector<uint8_t> flipped = bytes;
        flipped[40] ^= 0x55;
        if (mode == kPackZlib) damaged.push_back(flipped);

        for (size_t i = 0; i < damaged.size(); ++i) {
            CImageTile8 target;
            target.Resize(256, 128);
            target.Fill(42);
            CTilePacker<CImageTile8> bad(mode);
            SetStream(&bad, damaged[i]);
            EXPECT_FALSE(bad.Unpack(&target)) << "mode " << mode << " case " << i;
            EXPECT_EQ(target.CountTiles(), 2);
            EXPECT_EQ(target.GetPixel(1, 1), 42) << "mode " << mode << " case " << i;
            EXPECT_EQ(target.GetPixel(129, 1), 42) << "mode " << mode << " case " << i;
        }
    }
    // A grid smaller than the packed one cannot take its tiles.
    CTilePacker<CImageTile8> p(kPackFastLz);
    ASSERT_TRUE(p.Pack(source, 0, 0, 256, 128));
    CImageTile8 small;
    small.Resize(128, 128);
    small.Fill(1);
    EXPECT_FALSE(p.Unpack(&small));
    EXPECT_EQ(small.GetPixel(0, 0), 1);
}

// An undo pack whose stream would go past the memory room fails and holds nothing: the earlier
// stream went first, so that the two never stand side by side. The stream is taken outside
// operator new, where only the memory backstop weighs it.
TEST(TilePacker, APackPastTheRoomFailsAndHoldsNothing) {
    CImageTile32 grid;
    ASSERT_TRUE(grid.Resize(1024, 1024));
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            grid.GetOrCreateTile(c, r)->Fill(uint32_t(r * 8 + c));
            grid.GetTile(c, r)->SetPixel(0, 0, 7);
        }
    CTilePacker<CImageTile32> p(kPackRaw);
    ASSERT_TRUE(p.Pack(grid, 384, 384, 128, 128));
    {
        platform::test::CTestProcessRoom room(512 << 10);
        EXPECT_FALSE(p.Pack(grid, 0, 0, 1024, 1024));
    }
    EXPECT_FALSE(p.packed);
    EXPECT_EQ(p.GetCapacity(), 0);
    ASSERT_TRUE(p.Pack(grid, 0, 0, 1024, 1024));
    EXPECT_GT(p.stream.GetLength(), 60 * CTilePacker<CImageTile32>::kRawBytes);
    CImageTile32 back;
    ASSERT_TRUE(back.Resize(1024, 1024));
    ASSERT_TRUE(p.Unpack(&back));
    EXPECT_EQ(back.GetPixel(0, 0), 7u);
    EXPECT_EQ(back.GetPixel(1000, 1000), uint32_t(7 * 8 + 7));
}
