#include "image/tile_flip.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavu {

namespace {

// Works row by row into a grid of the same size: every image row that has a tile is read whole
// (absent tiles and the parts of edge tiles beyond the image read 0), mirrored, and written into the
// new grid, which creates tiles only for non-zero tile columns; the new grid then takes the old one's
// place, so a flip that runs out of memory leaves the grid as it was.
template <class TGrid>
bool FlipGrid(TGrid* grid, bool horizontal, TProgressCallback progress) {
    if (!grid) return false;
    TGrid& source = *grid;
    TGrid flipped;
    if (!flipped.Resize(int32_t(grid->width), int32_t(grid->height))) return false;
    const int32_t w = int32_t(grid->width), h = int32_t(grid->height);
    using Unit = typename TGrid::RowUnit;
    const size_t units = size_t(source.RowBufferBytes() / int64_t(sizeof(Unit)));
    std::vector<Unit> out(units);
    constexpr int32_t kSize = TGrid::kTileSize;
    for (int32_t r = 0; r < source.tilesDown; ++r) {
        if (source.TileRowHasTiles(r * kSize)) {
            const int32_t last = std::min(h, (r + 1) * kSize);
            for (int32_t y = r * kSize; y < last; ++y) {
                Unit* in = source.GetRowBuffer();
                source.ReadRowSpan(in, 0, y, w);
                std::fill(out.begin(), out.end(), Unit(0));
                if (horizontal) {
                    if constexpr (TGrid::kIs1) {
                        for (int32_t x = 0; x < w; ++x)
                            if ((in[x >> 3] >> (x & 7)) & 1) {
                                const int32_t m = w - 1 - x;
                                out[size_t(m >> 3)] = Unit(out[size_t(m >> 3)] | (1u << (m & 7)));
                            }
                    } else {
                        for (int32_t x = 0; x < w; ++x) out[size_t(w - 1 - x)] = in[x];
                    }
                } else if constexpr (TGrid::kIs1) {
                    // Whole bytes, with the bits beyond the image cleared.
                    const int32_t bytes = (w + 7) >> 3;
                    std::memcpy(out.data(), in, size_t(bytes));
                    if (w & 7) out[size_t(bytes - 1)] = Unit(out[size_t(bytes - 1)] & ((1u << (w & 7)) - 1));
                } else {
                    std::memcpy(out.data(), in, size_t(w) * sizeof(Unit));
                }
                flipped.WriteRowSpan(out.data(), 0, horizontal ? y : h - 1 - y, w);
            }
        }
        ReportProgressStep(progress, r, source.tilesDown);
    }
    grid->Swap(flipped);
    return true;
}

}  // namespace

bool FlipTilesHorizontal32(CImageTile32* grid, TProgressCallback progress) {
    return FlipGrid(grid, true, progress);
}
bool FlipTilesHorizontal8(CImageTile8* grid, TProgressCallback progress) {
    return FlipGrid(grid, true, progress);
}
bool FlipTilesHorizontal1(CImageTile1* grid, TProgressCallback progress) {
    return FlipGrid(grid, true, progress);
}
bool FlipTilesVertical32(CImageTile32* grid, TProgressCallback progress) {
    return FlipGrid(grid, false, progress);
}
bool FlipTilesVertical8(CImageTile8* grid, TProgressCallback progress) {
    return FlipGrid(grid, false, progress);
}
bool FlipTilesVertical1(CImageTile1* grid, TProgressCallback progress) {
    return FlipGrid(grid, false, progress);
}

}  // namespace tavu
