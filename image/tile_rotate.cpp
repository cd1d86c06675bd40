#include "image/image_tile.h"

namespace tavu {

namespace {

enum class ETileTurn { kRight, kLeft, kHalf };

// Writes every pixel of each present tile at its turned place into a grid of the turned size,
// edge tiles' parts beyond the image included (they read 0 and land outside; SetPixel drops
// positions outside the image and creates no tile for 0), and only then puts the turned grid in the
// former's place: a turn that runs out of memory leaves the grid as it was.
template <class TGrid>
bool TurnGrid(TGrid& grid, ETileTurn turn, TProgressCallback progress) {
    const int32_t w = int32_t(grid.width), h = int32_t(grid.height);
    TGrid turned;
    if (!(turn == ETileTurn::kHalf ? turned.Resize(w, h) : turned.Resize(h, w))) return false;
    constexpr int32_t kSize = TGrid::kTileSize;
    for (int32_t r = 0; r < grid.tilesDown; ++r) {
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            if (!grid.GetTile(c, r)) continue;
            for (int32_t v = 0; v < kSize; ++v) {
                const int32_t y = r * kSize + v;
                for (int32_t u = 0; u < kSize; ++u) {
                    const int32_t x = c * kSize + u;
                    const auto value = grid.GetPixel(x, y);
                    switch (turn) {
                        case ETileTurn::kRight:
                            turned.SetPixel(h - 1 - y, x, value);
                            break;
                        case ETileTurn::kLeft:
                            turned.SetPixel(y, w - 1 - x, value);
                            break;
                        case ETileTurn::kHalf:
                            turned.SetPixel(w - 1 - x, h - 1 - y, value);
                            break;
                    }
                }
            }
        }
        ReportProgressStep(progress, r, grid.tilesDown);
    }
    grid.Swap(turned);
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
