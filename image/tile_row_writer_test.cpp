#include "image/tile_row_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "image/image_tile.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::DepthName;
using testing_util::PutRowValue;
using testing_util::SameTiles;

template <class TGrid>
class TileRowWriter : public ::testing::Test {};
TYPED_TEST_SUITE(TileRowWriter, testing_util::AllTileGrids, DepthName);

// A picture whose tile columns are, band by band, all zero, zero above a first non-zero row in the
// middle of the band, or dense.
uint32_t PictureValue(int32_t x, int32_t y, uint32_t bits) {
    const int32_t kind = ((x >> 7) + (y >> 7)) % 3;
    if (kind == 0 || (kind == 1 && (y & 127) < 50)) return 0;
    const uint32_t v = uint32_t(x * 2654435761u ^ y * 40503u) | 1u;
    return bits == 1 ? 1u : bits == 8 ? (v & 0xFF) | 1u : v;
}

// Rows written once through the writer, made in its row buffer or tile by tile straight into the
// tiles, leave the grid as WriteRowSpan of every row does: the same tiles, none for a column of a
// band that holds only zeros, and every byte of every tile the same, the rows a tile's first
// non-zero row leaves above it, the pixels past the width and the rows past the height included,
// though the writer's tiles come from the pool holding the pixels of an earlier grid. Each tile row
// is handed over once, in order, as soon as its last row is in.
TYPED_TEST(TileRowWriter, GivesTheGridRowByRowWritesGive) {
    using Grid = TypeParam;
    struct Case {
        int32_t w, h;
    } cases[] = {{300, 200}, {256, 256}, {129, 1}};
    for (const Case& c : cases) {
        {
            // Pooled tiles full of ones, for the writer to take without clearing.
            Grid junk;
            junk.Resize(512, 512);
            junk.Fill(typename Grid::Value(Grid::kIs32 ? 0xFFFFFFFFu : Grid::kIs8 ? 0xFF : 1));
        }
        Grid want, got, put;
        want.Resize(c.w, c.h);
        got.Resize(c.w, c.h);
        put.Resize(c.w, c.h);
        std::vector<typename Grid::RowUnit> row(size_t(want.RowBufferBytes()) / sizeof(typename Grid::RowUnit) + 1);
        std::vector<int32_t> done, donePut;
        CTileRowWriter<Grid> writer(&got, [&](int32_t tileRow) { done.push_back(tileRow); });
        CTileRowWriter<Grid> putter(&put, [&](int32_t tileRow) { donePut.push_back(tileRow); });
        for (int32_t y = 0; y < c.h; ++y) {
            for (int32_t x = 0; x < c.w; ++x) {
                PutRowValue<Grid>(row.data(), x, PictureValue(x, y, Grid::kBitsPerPixel));
                PutRowValue<Grid>(writer.Row(), x, PictureValue(x, y, Grid::kBitsPerPixel));
            }
            want.WriteRowSpan(row.data(), 0, y, c.w);
            writer.Store(y);
            putter.Put(y, [&](int32_t x, int32_t n, typename Grid::RowUnit* out) {
                ASSERT_EQ(x % 128, 0);
                ASSERT_EQ(n, std::min(128, c.w - x));
                std::memset(out, 0, (size_t(n) * Grid::kBitsPerPixel + 7) / 8);
                for (int32_t k = 0; k < n; ++k) PutRowValue<Grid>(out, k, PictureValue(x + k, y, Grid::kBitsPerPixel));
            });
            EXPECT_EQ(int32_t(done.size()), (y + 1) / 128 + (y + 1 == c.h && (y + 1) % 128 != 0 ? 1 : 0))
                << c.w << " x " << c.h << " after row " << y;
        }
        EXPECT_TRUE(SameTiles(want, got)) << c.w << " x " << c.h;
        EXPECT_TRUE(SameTiles(want, put)) << c.w << " x " << c.h << " made tile by tile";
        for (size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i], int32_t(i));
        EXPECT_EQ(donePut, done);
    }
}

}  // namespace
}  // namespace tavu
