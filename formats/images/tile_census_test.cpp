// A picture that may be blank in places (grey or bilevel ink, colours with alpha) is weighed at the
// tiles its grid keeps: each reader counts them from the picture's rows before it fills the grid,
// and the count is what the grid then holds, level by level.
#include "formats/images/tile_census.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/picture_weight.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "image/picture_limits.h"
#include "platform/test_tools.h"
#include "support/memory_budget.h"

namespace tavu {
namespace {

// A page of 6 x 3 tiles whose ink lies in the tiles of one diagonal and in one pixel of the last
// tile: the other tiles are blank. Small enough that a BMP reader holds all its rows at once.
constexpr int32_t kWidth = 700, kHeight = 360;

bool Inked(int32_t x, int32_t y) {
    return (x / 128 == y / 128 && (x + y) % 3 == 0) || (x == kWidth - 1 && y == kHeight - 1);
}

// The tiles of every level a grid holds, as the census counts them.
template <class Grid>
TTileCounts HeldTiles(const Grid& grid) {
    CTileLayout layout(grid.tilesAcross, grid.tilesDown);
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c)
            if (grid.GetTile(c, r)) layout.Mark(c, r);
    return layout.Counts();
}

TEST(TileCensus, EveryReaderOfAPictureWithBlankTilesWeighsTheTilesItsGridKeeps) {
    testtools::ScratchFolder dir;
    CImageTile1 bits;
    CImageTile8 grey;
    CImageTile32 colour;
    ASSERT_TRUE(bits.Resize(kWidth, kHeight) && grey.Resize(kWidth, kHeight) && colour.Resize(kWidth, kHeight));
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            if (Inked(x, y)) {
                bits.SetPixel(x, y, 1);
                grey.SetPixel(x, y, 180);
                colour.SetPixel(x, y, 0x80204060u);
            }
    const std::string stem = dir.Path() + "/p";
    ASSERT_TRUE(SaveBmpTiles1(bits, stem + "1.bmp", 600, nullptr));
    ASSERT_TRUE(SaveBmpTiles8(grey, stem + "8.bmp", 600, nullptr));
    ASSERT_TRUE(SaveTiffTiles1(bits, 600, stem + "1.tif", nullptr));
    ASSERT_TRUE(SaveTiffTiles8(grey, 600, stem + "8.tif", nullptr));
    ASSERT_TRUE(SavePngTiles8(stem + "8.png", grey, nullptr));
    ASSERT_TRUE(SavePngTiles32(stem + "32.png", colour, nullptr));

    struct Case {
        const char* what;
        int bits;
        // Its rows, read whole here, beside the grid.
        int64_t rowBytes;
        // Reads the file; the grid's tiles.
        std::function<bool(TTileCounts*)> read;
    };
    int32_t dpi = 0, depth = 0;
    // The TIFF reader fills the plane of the file's depth.
    const auto readTiff = [&](const std::string& path, int bits, TTileCounts* held) {
        CImageTile32 p32;
        CImageTile8 p8;
        CImageTile1 p1;
        const bool read = ReadTiff(&p32, &p8, &p1, &dpi, &depth, path, nullptr);
        *held = bits == 1 ? HeldTiles(p1) : HeldTiles(p8);
        return read;
    };
    const Case cases[] = {
        {"1-bit BMP", 1, int64_t((kWidth + 31) / 32 * 4) * kHeight,
         [&](TTileCounts* held) {
             CImageTile1 plane;
             const bool read = ReadBmpTiles1(&plane, stem + "1.bmp", &dpi, nullptr);
             *held = HeldTiles(plane);
             return read;
         }},
        {"8-bit BMP", 8, int64_t((kWidth + 3) / 4 * 4) * kHeight,
         [&](TTileCounts* held) {
             CImageTile8 plane;
             const bool read = ReadBmpTiles8Grey(&plane, stem + "8.bmp", &dpi, nullptr);
             *held = HeldTiles(plane);
             return read;
         }},
        {"bilevel TIFF", 1, 0, [&](TTileCounts* held) { return readTiff(stem + "1.tif", 1, held); }},
        {"grey TIFF", 8, 0, [&](TTileCounts* held) { return readTiff(stem + "8.tif", 8, held); }},
        {"grey PNG", 8, 0,
         [&](TTileCounts* held) {
             CPngDecoder decoder;
             CImageTile8 plane;
             const bool read = decoder.Open(stem + "8.png") && ReadPngTiles8(decoder, &plane, nullptr);
             *held = HeldTiles(plane);
             return read;
         }},
        {"RGBA PNG", 32, 0,
         [&](TTileCounts* held) {
             CPngDecoder decoder;
             CImageTile32 plane;
             const bool read = decoder.Open(stem + "32.png") && ReadPngTiles32(decoder, &plane, nullptr);
             *held = HeldTiles(plane);
             return read;
         }},
    };
    const CPictureUseScope document(EPictureUse::kDocument);
    for (const Case& c : cases) {
        ResetOpenWeighing();
        TTileCounts held;
        ASSERT_TRUE(c.read(&held)) << c.what;
        // The diagonal's 3 tiles and the last one.
        EXPECT_EQ(held.level[0], 4) << c.what;
        TPictureHold hold{kWidth, kHeight, c.bits, true, c.rowBytes};
        hold.kept = held;
        EXPECT_EQ(LargestOpenWeighing(), PictureHoldBytes(hold)) << c.what;
    }
}

}  // namespace
}  // namespace tavu
