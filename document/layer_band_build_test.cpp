#include "document/layer_band_build.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "image/parallel_for.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::DepthName;
using testing_util::PutRowValue;
using testing_util::SameTiles;

template <class TGrid>
class LayerBandBuild : public ::testing::Test {};
TYPED_TEST_SUITE(LayerBandBuild, testing_util::AllTileGrids, DepthName);

template <class TGrid>
TGrid& GridOf(CMangaLayer& layer) {
    if constexpr (TGrid::kIs32)
        return layer.tiles32;
    else if constexpr (TGrid::kIs8)
        return layer.tiles8;
    else
        return layer.tiles1;
}

template <class TGrid>
auto& MipmapOf(CMangaLayer& layer) {
    if constexpr (TGrid::kIs32)
        return layer.mipmap32;
    else if constexpr (TGrid::kIs8)
        return layer.mipmap8;
    else
        return layer.mipmap1;
}

template <class TGrid>
TGrid& CopyOf(CMangaEngine& doc) {
    if constexpr (TGrid::kIs32)
        return doc.ActiveCopy32();
    else if constexpr (TGrid::kIs8)
        return doc.ActiveCopy8();
    else
        return doc.ActiveCopy1();
}

// Pixel (x, y) of a picture with empty stretches, uniform tiles (for 32 bits one of a colour
// without alpha, whose reduced pixels keep the colour) and noise.
template <class TGrid>
uint32_t PictureValue(int32_t x, int32_t y) {
    const int32_t kind = ((x >> 7) * 3 + (y >> 7)) % 5;
    if (kind == 0) return 0;
    if (kind == 1) return TGrid::kIs32 ? 0x00123456u : 1;
    if (kind == 2) return TGrid::kIs32 ? 0xFF808080u : TGrid::kIs8 ? 77 : 1;
    const uint32_t v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 2246822519u);
    if constexpr (TGrid::kIs1)
        return (v >> 13) & 1;
    else if constexpr (TGrid::kIs8)
        return (v >> 8) & 0xFF;
    else
        return (v >> 3 & 1) ? v | 0xFF000000u : v >> 1;
}

bool SameImage(const CImageBase& a, const void* ap, const CImageBase& b, const void* bp, size_t bytes) {
    return a.width == b.width && a.height == b.height && std::memcmp(ap, bp, bytes) == 0;
}

// A picture of kW x kH read tile row by tile row through the build becomes the document a copy of
// the same grid makes: the same tiles, reduced levels, thumbnails and histograms, on one worker
// thread (the rows counted and reduced as they come) and on several, read through the build (the
// pairs worked on beside the reader) or handed over row by row; the active layer's copy is made
// only at its first use, and then holds the picture.
template <class Grid>
void ExpectBuildGivesTheCopy(int32_t kW, int32_t kH) {
    SCOPED_TRACE(std::to_string(kW) + " x " + std::to_string(kH));
    Grid picture;
    picture.Resize(kW, kH);
    std::vector<typename Grid::RowUnit> row(size_t(picture.RowBufferBytes()) / sizeof(typename Grid::RowUnit) + 1);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) PutRowValue<Grid>(row.data(), x, PictureValue<Grid>(x, y));
        picture.WriteRowSpan(row.data(), 0, y, kW);
    }
    CMangaEngine copied(nullptr, nullptr);
    if constexpr (Grid::kIs32)
        copied.NewFromTiles32(picture);
    else if constexpr (Grid::kIs8)
        copied.NewFromTiles8(picture);
    else
        copied.NewFromTiles1(picture);
    CMangaLayer& want = *copied.GetActiveLayer();
    const struct {
        int32_t threads;
        bool throughRead;
    } runs[] = {{1, true}, {1, false}, {3, true}, {3, false}};
    for (const auto& run : runs) {
        const int32_t threads = run.threads;
        SCOPED_TRACE(run.throughRead ? "read through the build" : "rows handed over");
        SetWorkerThreadCount(threads);
        Grid read;
        CLayerBandBuild build(&read);
        auto readRows = [&] {
            read.Resize(kW, kH);
            CTileRowWriter<Grid> writer(&read, build.Callback());
            for (int32_t y = 0; y < kH; ++y) {
                picture.ReadRowSpan(writer.Row(), 0, y, kW);
                writer.Store(y);
            }
            return true;
        };
        if (run.throughRead)
            ASSERT_TRUE(build.Read(readRows));
        else
            readRows();
        CMangaEngine built(nullptr, nullptr);
        ASSERT_TRUE(build.MakeDocument(&built));
        EXPECT_EQ(read.tiles, nullptr);
        CMangaLayer& got = *built.GetActiveLayer();
        ASSERT_EQ(got.kind, want.kind);
        EXPECT_TRUE(SameTiles(GridOf<Grid>(got), GridOf<Grid>(want))) << threads;
        for (int level = 1; level <= 7; ++level)
            EXPECT_TRUE(SameTiles(*MipmapOf<Grid>(got).levels[level], *MipmapOf<Grid>(want).levels[level]))
                << "level " << level << " on " << threads;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got.histograms[i], want.histograms[i]) << i << " on " << threads;
        EXPECT_FALSE(got.IsChanged());
        EXPECT_TRUE(SameImage(got.thumb32, got.thumb32.pixels, want.thumb32, want.thumb32.pixels,
                              size_t(want.thumb32.BlockBytes())));
        EXPECT_TRUE(SameImage(got.thumb8, got.thumb8.pixels, want.thumb8, want.thumb8.pixels,
                              size_t(want.thumb8.BlockBytes())));
        const int64_t waiting = built.GetMemoryUsage();
        EXPECT_TRUE(SameTiles(CopyOf<Grid>(built), GridOf<Grid>(want))) << threads;
        // (A picture of a few pixels weighs too little to tell.)
        if (int64_t(kW) * kH > 16384) {
            EXPECT_LT(waiting, built.GetMemoryUsage()) << "the copy waits for its first use";
        }
        CopyOf<Grid>(copied);
        EXPECT_EQ(built.GetMemoryUsage(), copied.GetMemoryUsage());
    }
    SetWorkerThreadCount(1);
}

// With an odd number of tile rows and of tile columns.
TYPED_TEST(LayerBandBuild, GivesTheDocumentACopyOfTheGridGives) { ExpectBuildGivesTheCopy<TypeParam>(1500, 1100); }

// Pictures one pixel wide or high, and of odd sizes, whose last row or column has no partner.
TYPED_TEST(LayerBandBuild, SmallAndOddPicturesGiveTheCopyToo) {
    const int32_t sizes[][2] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {129, 257}, {255, 131}};
    for (const auto& size : sizes) ExpectBuildGivesTheCopy<TypeParam>(size[0], size[1]);
}

}  // namespace
}  // namespace tavu
