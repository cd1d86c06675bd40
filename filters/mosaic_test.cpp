// Mosaic: the lattice anchored at the grid's origin, opacity-weighted cell colours, the two mask
// modes, and writes kept inside the target's rectangle.
#include "filters/mosaic.h"

#include <gtest/gtest.h>

#include "filters/parallel_bands.h"

namespace tavu {
namespace {

TFilterTarget Rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    TFilterTarget t;
    t.rect = NRECT(x, y, w, h);
    return t;
}

TEST(Mosaic, CellsAverageByOpacityAndStartAtTheOrigin) {
    CImageTile32 g, src;
    g.Resize(20, 8);
    g.SetPixel(4, 0, 0xFFFF0000u);  // cell (4..7, 0..3): half opaque red, half transparent
    g.SetPixel(5, 0, 0xFFFF0000u);
    for (int32_t y = 0; y < 4; ++y) {
        g.SetPixel(4, y, 0xFFFF0000u);
        g.SetPixel(5, y, 0xFFFF0000u);
    }
    src.Copy(g);
    MosaicTiles32(Rect(5, 0, 10, 8), src, &g, 4, 4, 1);
    EXPECT_EQ(g.GetPixel(5, 0), 0x7FFF0000u);
    EXPECT_EQ(g.GetPixel(7, 3), 0x7FFF0000u);
    EXPECT_EQ(g.GetPixel(4, 0), 0xFFFF0000u);  // left of the rectangle: not written
    EXPECT_EQ(g.GetPixel(9, 1), 0u);           // an all-transparent cell stays transparent black
    // Edge cells average only their pixels inside the grid; nothing beyond it is written.
    CImageTile8 e, esrc;
    e.Resize(10, 10);
    for (int32_t y = 0; y < 10; ++y) e.SetPixel(9, y, 90);
    esrc.Copy(e);
    MosaicTiles8(Rect(0, 0, 10, 10), esrc, &e, 4, 4, 0);
    EXPECT_EQ(e.GetPixel(8, 0), 45);  // cell 8..11 holds two columns: 0 and 90
    EXPECT_EQ(e.GetPixel(0, 0), 0);
}

TEST(Mosaic, EightBitAbsentTilesCountAsZero) {
    CImageTile8 g, src;
    g.Resize(256, 4);
    for (int32_t x = 126; x < 128; ++x)
        for (int32_t y = 0; y < 4; ++y) g.SetPixel(x, y, 200);
    src.Copy(g);
    // The cell 126 .. 131 lies two columns in the first tile and four in the absent second one.
    MosaicTiles8(Rect(0, 0, 256, 4), src, &g, 6, 4, 0);
    EXPECT_EQ(g.GetPixel(127, 0), 66);
    EXPECT_EQ(g.GetPixel(128, 0), 66);
}

TEST(Mosaic, SelectionModesMixPerPixelOrFillWholeCellsInsideTheRectangle) {
    CImageTile32 g, src;
    g.Resize(16, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x) g.SetPixel(x, y, x < 2 ? 0xFF000000u : 0xFFFFFFFFu);
    src.Copy(g);
    CImageTile8 mask;
    mask.Resize(16, 8);
    mask.SetPixel(0, 0, 128);
    mask.SetPixel(9, 0, 1);  // grazes the second cell with a low value
    TFilterTarget t = Rect(0, 0, 16, 8);
    t.mask = &mask;
    CImageTile32 perPixel;
    perPixel.Copy(g);
    MosaicTiles32(t, src, &perPixel, 8, 8, 0);
    const uint32_t cell = perPixel.GetPixel(0, 0);
    EXPECT_NE(cell, 0xFF000000u);
    EXPECT_EQ(perPixel.GetPixel(1, 1), 0xFF000000u);  // mask 0: unfiltered
    // Mode 1: a cell whose mean mask is above 0 is filled whole; (9, 0) at 1 averages to 0.
    CImageTile32 perCell;
    perCell.Copy(g);
    MosaicTiles32(t, src, &perCell, 8, 8, 1);
    EXPECT_EQ(perCell.GetPixel(1, 1), perCell.GetPixel(7, 7));
    EXPECT_EQ(perCell.GetPixel(9, 0), 0xFFFFFFFFu);
    // A rectangle of the selection's tile bounds: cells reaching past it are written only inside.
    CImageTile32 clipped;
    clipped.Copy(g);
    TFilterTarget inner = Rect(0, 0, 4, 8);
    inner.mask = &mask;
    MosaicTiles32(inner, src, &clipped, 8, 8, 1);
    EXPECT_EQ(clipped.GetPixel(3, 0), perCell.GetPixel(3, 0));
    EXPECT_EQ(clipped.GetPixel(4, 0), 0xFFFFFFFFu);
}

// In place equals from a copy; without a selection the cells are what a selection of 255
// everywhere gives, and absent tiles whose cells are 0 stay absent.
template <class TGrid, class TMosaic>
void ExpectPathsAgree(TMosaic mosaic) {
    TGrid src;
    src.Resize(420, 300);
    uint32_t seed = 9;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 420; ++x) {
            if (x >= 256 || (y > 140 && y < 260)) continue;
            seed = seed * 22695477u + 1;
            src.SetPixel(x, y, typename TGrid::Value(seed >> 3));
        }
    CImageTile8 full, half;
    full.Resize(420, 300);
    full.Fill(255);
    half.Resize(420, 300);
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 420; ++x) half.SetPixel(x, y, uint8_t((x * 7 + y) & 255));
    for (int32_t mode : {0, 1}) {
        for (CImageTile8* mask : {static_cast<CImageTile8*>(nullptr), &half}) {
            TFilterTarget t = Rect(5, 3, 400, 290);
            t.mask = mask;
            TGrid inPlace, fromCopy;
            inPlace.Copy(src);
            fromCopy.Copy(src);
            mosaic(t, inPlace, &inPlace, 13, 9, mode);
            mosaic(t, src, &fromCopy, 13, 9, mode);
            for (int32_t y = 0; y < 300; ++y)
                for (int32_t x = 0; x < 420; ++x)
                    ASSERT_EQ(uint32_t(inPlace.GetPixel(x, y)), uint32_t(fromCopy.GetPixel(x, y))) << x << "," << y;
        }
        TGrid plain, selected;
        plain.Copy(src);
        selected.Copy(src);
        TFilterTarget t = Rect(5, 3, 400, 290);
        mosaic(t, src, &plain, 13, 9, mode);
        t.mask = &full;
        mosaic(t, src, &selected, 13, 9, mode);
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 420; ++x)
                ASSERT_EQ(uint32_t(plain.GetPixel(x, y)), uint32_t(selected.GetPixel(x, y))) << x << "," << y;
    }
    // A cell row of zeros over an absent tile makes no tile.
    TGrid empty;
    empty.Resize(420, 300);
    empty.SetPixel(0, 0, 9);
    mosaic(Rect(0, 0, 420, 300), empty, &empty, 4, 4, 0);
    EXPECT_EQ(empty.CountTiles(), 1);
}

TEST(Mosaic, InPlaceAndPlainPathsAgreeWithTheSelectionPath) {
    ExpectPathsAgree<CImageTile32>(MosaicTiles32);
    ExpectPathsAgree<CImageTile8>(MosaicTiles8);
}

TEST(Mosaic, ThreadCountDoesNotChangeThePixels) {
    CImageTile32 src;
    src.Resize(500, 300);
    uint32_t seed = 1;
    for (int32_t y = 0; y < 300; y += 2)
        for (int32_t x = 0; x < 500; x += 3) {
            seed = seed * 22695477u + 1;
            src.SetPixel(x, y, seed);
        }
    CImageTile32 one, four;
    one.Copy(src);
    four.Copy(src);
    SetFilterThreadCount(1);
    MosaicTiles32(Rect(3, 7, 480, 290), src, &one, 13, 9, 0);
    SetFilterThreadCount(4);
    MosaicTiles32(Rect(3, 7, 480, 290), src, &four, 13, 9, 0);
    SetFilterThreadCount(0);
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 500; ++x) ASSERT_EQ(one.GetPixel(x, y), four.GetPixel(x, y));
}

}  // namespace
}  // namespace tavu
