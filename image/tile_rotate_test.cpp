/*
 * Checks the in-place quarter and half turns of tile grids against the turns of plain images
 * holding the same pixels. CheckTurnsMatchPlain fills a grid, copies it to a plain image, turns
 * both and compares sizes and pixels; the last test covers progress reports and grids without
 * tiles. The plain copy has to be made before the grid is turned, because the turn replaces the
 * grid's contents.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "image/image_tile.h"
#include "image/progress_test_util.h"
#include "image/tile_test_util.h"

using namespace tavu;
using tavu::testing_util::FillSparseRandom;
using tavu::testing_util::FlattenGrid;
using tavu::testing_util::ProgressRecorder;
using tavu::testing_util::ScopedProgressClock;

namespace {

// The plain image of a grid's depth holding the same pixels.
template <class TGrid>
void ToPlain(const TGrid& grid, typename TGrid::Image* plain) {
    plain->Resize(int32_t(grid.width), int32_t(grid.height));
    for (int32_t y = 0; y < int32_t(grid.height); ++y)
        for (int32_t x = 0; x < int32_t(grid.width); ++x) plain->SetPixel(x, y, grid.GetPixel(x, y));
}

template <class TImage>
std::vector<uint32_t> FlattenPlain(const TImage& img) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) out.push_back(img.GetPixel(x, y));
    return out;
}

enum Turn { kRight, kLeft, kHalf };

// The plain turns under one spelling per depth; false where the depth has no such turn.
bool TurnPlain(CImage32& img, Turn turn) {
    return turn == kRight  ? img.Rotate90CW(nullptr)
           : turn == kLeft ? img.RotateLeft(nullptr)
                           : img.Rotate180(nullptr);
}
bool TurnPlain(CImage8& img, Turn turn) {
    return turn == kRight  ? img.RotateRight(nullptr)
           : turn == kLeft ? img.RotateLeft(nullptr)
                           : img.Rotate180(nullptr);
}
// The direction is tested first, so for the other turns the image is left untouched and the caller
// skips the case.
bool TurnPlain(CImage1& img, Turn turn) {
    return turn == kRight && img.RotateRight(nullptr);
}

template <class TGrid>
void CheckTurnsMatchPlain(uint32_t seed) {
    // 300 by 140 leaves part tiles at the right and bottom; 128 by 257 is exactly one tile wide,
    // with a third tile row holding a single row of pixels.
    for (auto [w, h] : {std::pair{300, 140}, std::pair{128, 257}}) {
        for (Turn turn : {kRight, kLeft, kHalf}) {
            TGrid grid;
            ASSERT_TRUE(grid.Resize(w, h));
            FillSparseRandom(&grid, seed + w + turn);
            typename TGrid::Image plain;
            ToPlain(grid, &plain);
            if (!TurnPlain(plain, turn)) continue;  // 1-bit plain images turn clockwise only
            ASSERT_TRUE(turn == kRight  ? grid.RotateRight(nullptr)
                        : turn == kLeft ? grid.RotateLeft(nullptr)
                                        : grid.Rotate180(nullptr));
            // Sizes are compared first because the flattened lists carry no width: a 2 by 3 and a
            // 3 by 2 picture can flatten alike.
            ASSERT_EQ(int32_t(grid.width), plain.width);
            ASSERT_EQ(int32_t(grid.height), plain.height);
            EXPECT_EQ(FlattenGrid(grid), FlattenPlain(plain)) << w << "x" << h << " turn " << turn;
            // No tile holds only zeros: zeros never create one.
            TGrid copy;
            ASSERT_TRUE(copy.Copy(grid));
            EXPECT_FALSE(copy.ReleaseEmptyTiles());
        }
    }
}

}  // namespace

TEST(TileTurns, TiledTurnsEqualPlainTurns) {
    CheckTurnsMatchPlain<CImageTile32>(50);
    CheckTurnsMatchPlain<CImageTile8>(100);
    CheckTurnsMatchPlain<CImageTile1>(200);
}

TEST(TileTurns, ProgressPerTileRowAndEmptyGrids) {
    ScopedProgressClock clock;
    ProgressRecorder rec;
    CImageTile32 grid;
    ASSERT_TRUE(grid.Resize(200, 50));
    grid.SetPixel(199, 0, 0xFF112233u);
    // A clockwise turn sends (x, y) to (h - 1 - y, x), so (199, 0) lands at (50 - 1 - 0, 199) =
    // (49, 199). The 50 rows fit in one tile row, hence a single report.
    ASSERT_TRUE(grid.RotateRight(&ProgressRecorder::Callback));
    EXPECT_EQ(grid.width, 50u);
    EXPECT_EQ(grid.height, 200u);
    EXPECT_EQ(grid.GetPixel(49, 199), 0xFF112233u);
    EXPECT_EQ(grid.CountTiles(), 1);
    ASSERT_EQ(rec.reports.size(), 1u);
    EXPECT_EQ(rec.reports[0].kind, 1);
    EXPECT_EQ(rec.reports[0].step, 0);
    EXPECT_EQ(rec.reports[0].total, 1);

    CImageTile8 empty;
    ASSERT_TRUE(empty.Resize(300, 129));
    // The turns follow one another on the same grid: 300x129 becomes 129x300, keeps that size
    // through the half turn, then goes back. With no tiles to visit, none may be created.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(k == 0   ? empty.RotateLeft(nullptr)
                    : k == 1 ? empty.Rotate180(nullptr)
                             : empty.RotateRight(nullptr));
        EXPECT_FALSE(empty.HasTiles());
    }
}
