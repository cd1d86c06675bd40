#include "image/image_tile.h"

namespace tavu {

namespace {

enum class ETileTurn { kRight, kLeft, kHalf };

// Keeps a deep copy of the former grid, empties the grid (a quarter turn resizes it, dropping
// every tile; a half turn deletes the tiles) and writes every pixel of each present tile of the
// copy at its turned place, edge tiles' parts beyond the image included (they read 0 and land
// outside). SetPixel drops positions outside the image and creates no tile for 0.
template <class TGrid>
bool TurnGrid(TGrid& grid, ETileTurn turn, TProgressCallback progress) {
    const int32_t w = int32_t(grid.width), h = int32_t(grid.height);
    TGrid former;
    if (!former.Copy(grid)) return false;
    bool emptied = true;
    if (turn == ETileTurn::kHalf)
        grid.DeleteTiles();
    else
        emptied = grid.Resize(h, w);
    if (!emptied) {
        grid.Copy(former);
        return false;
    }
    constexpr int32_t kSize = TGrid::kTileSize;
    for (int32_t r = 0; r < former.tilesDown; ++r) {
        for (int32_t c = 0; c < former.tilesAcross; ++c) {
            if (!former.GetTile(c, r)) continue;
            for (int32_t v = 0; v < kSize; ++v) {
                const int32_t y = r * kSize + v;
                for (int32_t u = 0; u < kSize; ++u) {
                    const int32_t x = c * kSize + u;
                    const auto value = former.GetPixel(x, y);
                    switch (turn) {
                        case ETileTurn::kRight:
                            grid.SetPixel(h - 1 - y, x, value);
                            break;
                        case ETileTurn::kLeft:
                            grid.SetPixel(y, w - 1 - x, value);
                            break;
                        case ETileTurn::kHalf:
                            grid.SetPixel(w - 1 - x, h - 1 - y, value);
                            break;
                    }
                }
            }
        }
        ReportProgressStep(progress, r, former.tilesDown);
    }
    return true;
}

}  // namespace

#define TILE_TEMPLATE template <class TImage, int TileSize, class TPixel, class TPixel2>
#define TILE_CLASS CImageTile<TImage, TileSize, TPixel, TPixel2>

TILE_TEMPLATE
bool TILE_CLASS::RotateRight(TProgressCallback progress) {
    return TurnGrid(*this, ETileTurn::kRight, progress);
}

TILE_TEMPLATE
bool TILE_CLASS::RotateLeft(TProgressCallback progress) {
    return TurnGrid(*this, ETileTurn::kLeft, progress);
}

TILE_TEMPLATE
bool TILE_CLASS::Rotate180(TProgressCallback progress) {
    return TurnGrid(*this, ETileTurn::kHalf, progress);
}

#undef TILE_TEMPLATE
#undef TILE_CLASS

#define TILE_TURNS(...)                                                    \
    template bool CImageTile<__VA_ARGS__>::RotateRight(TProgressCallback); \
    template bool CImageTile<__VA_ARGS__>::RotateLeft(TProgressCallback);  \
    template bool CImageTile<__VA_ARGS__>::Rotate180(TProgressCallback);

TILE_TURNS(CImage32, 128, TBpp32, TBpp32)
TILE_TURNS(CImage8, 128, TBpp8, TBpp8)
TILE_TURNS(CImage1, 128, TBpp1, TBpp8)

#undef TILE_TURNS

}  // namespace tavu
