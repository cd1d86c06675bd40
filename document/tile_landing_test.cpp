#include "document/tile_landing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image/blt_info.h"
#include "image/mipmap_tile.h"
#include "image/tile_blit.h"
#include "image/tile_flip.h"

namespace tavu {
namespace {

// The tiles a grid holds at each level once its reduced levels are built.
TTileCounts HeldTiles(CImageTile8& grid) {
    CMangaMipmap8 mipmap;
    mipmap.SetLevel0(&grid);
    mipmap.ResizeLevels();
    mipmap.RebuildLevels();
    TTileCounts held;
    held.level[0] = grid.CountTiles();
    for (int k = 1; k < 8; ++k) held.level[k] = mipmap.levels[k] ? mipmap.levels[k]->CountTiles() : 0;
    return held;
}

// A weighing counts the tiles a change lands on before it is made: it must never count fewer, at
// any level, than the change then makes, and for tiles full of pixels it counts exactly those.
TEST(TileLanding, CountsNoFewerTilesThanTheChangeMakes) {
    struct TChange {
        const char* name;
        int32_t width, height;  // of the grid made
        TLanding land;
        std::function<void(CImageTile8& from, CImageTile8* to)> make;
    };
    auto blit = [](int32_t dx, int32_t dy) {
        return [dx, dy](CImageTile8& from, CImageTile8* to) {
            TBltInfo8 copy;
            BltTileRect8ToTile8(to, copy, dx, dy, &from, 0, 0, int32_t(from.width), int32_t(from.height));
        };
    };
    // A grid of 300 x 200: three tiles across, the last one partly outside the image.
    const TChange changes[] = {
        {"moved by whole tiles", 300, 200, ShiftedLanding(128, 0), blit(128, 0)},
        {"moved by part of a tile", 400, 300, ShiftedLanding(100, 70), blit(100, 70)},
        {"moved off the grid", 300, 200, ShiftedLanding(-400, 0), blit(-400, 0)},
        {"turned a quarter", 200, 300, TurnedLanding(0, 300, 200),
         [](CImageTile8& from, CImageTile8* to) {
             from.RotateRight(nullptr);
             to->Swap(from);
         }},
        {"turned the other way", 200, 300, TurnedLanding(1, 300, 200),
         [](CImageTile8& from, CImageTile8* to) {
             from.RotateLeft(nullptr);
             to->Swap(from);
         }},
        {"mirrored", 300, 200, TurnedLanding(2, 300, 200),
         [](CImageTile8& from, CImageTile8* to) {
             FlipTilesHorizontal8(&from, nullptr);
             to->Swap(from);
         }},
        {"scaled up", 750, 500, ScaledLanding(2.5, 2.5),
         [](CImageTile8& from, CImageTile8* to) { to->ResampleFromRect(from, 0, 0, 300, 200, 1, nullptr); }},
        {"scaled down", 150, 100, ScaledLanding(0.5, 0.5),
         [](CImageTile8& from, CImageTile8* to) { to->ResampleFromRect(from, 0, 0, 300, 200, 1, nullptr); }},
        {"turned by an angle", 340, 340, AngleLanding(0.5, 150, 100, 170, 170),
         [](CImageTile8& from, CImageTile8* to) {
             const double pair[2] = {1.0, 1.0};
             to->RotateFrom(from, -0.5, 1.0, true, pair, 150, 100, nullptr);
         }},
    };
    // Every tile full, and a single tile of a few pixels in the middle.
    for (const bool full : {true, false})
        for (const TChange& change : changes) {
            CImageTile8 from;
            from.Resize(300, 200);
            if (full)
                from.Fill(200);
            else
                for (int32_t y = 60; y < 68; ++y)
                    for (int32_t x = 140; x < 148; ++x) from.SetPixel(x, y, 200);
            const TTileCounts counted = LandedTiles(from, change.width, change.height, change.land);
            CImageTile8 to;
            to.Resize(change.width, change.height);
            change.make(from, &to);
            to.ReleaseEmptyTiles();
            const TTileCounts held = HeldTiles(to);
            const std::string what = std::string(change.name) + (full ? ", full" : ", a few pixels");
            for (int k = 0; k < 8; ++k) EXPECT_LE(held.level[k], counted.level[k]) << what << ", level " << k;
            const bool exact = full && std::string(change.name).find("moved") == 0;
            if (exact) {
                EXPECT_EQ(held.level[0], counted.level[0]) << what;
            }
        }
}

}  // namespace
}  // namespace tavu
