/*
 * Scans a tiled 32-bit image for pixels of non-zero alpha and widens one inclusive rectangle
 * around them, turning it into a position and size at the end.
 */
#include "document/content_bounds.h"

#include <algorithm>
#include <cstdint>

namespace tavu {

NRECT GetContentBounds32(const CImageTile32& grid) {
    constexpr int32_t kTile = CImageTile32::kTileSize;
    // These inverted bounds make the skip test below fail until a first pixel is found; right
    // still at -1 means none was.
    int64_t left = INT64_MAX, top = INT64_MAX, right = -1, bottom = -1;
    for (int32_t r = 0; r < grid.tilesDown; ++r) {
        const int64_t y0 = int64_t(r) * kTile;
        // A tile in the last row or column may reach past the grid; a height of 300 with tiles of
        // 256 leaves 44 rows to scan in the second.
        const int rows = int(std::min<int64_t>(kTile, int64_t(grid.height) - y0));
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            const CImage32* tile = grid.GetTile(c, r);
            if (!tile) continue;
            const int64_t x0 = int64_t(c) * kTile;
            const int cols = int(std::min<int64_t>(kTile, int64_t(grid.width) - x0));
            // A tile wholly inside the bounds found so far adds nothing.
            if (x0 >= left && x0 + cols - 1 <= right && y0 >= top && y0 + rows - 1 <= bottom) continue;
            for (int j = 0; j < rows; ++j) {
                const uint32_t* row = CImageTile32::TileRow(tile, j);
                const auto shows = [](uint32_t p) { return (p >> 24) != 0; };
                const uint32_t* first = std::find_if(row, row + cols, shows);
                if (first == row + cols) continue;
                // The backward search cannot fail, as its range includes first; base() points one
                // past the pixel found, hence the - 1.
                const uint32_t* last = std::find_if(std::make_reverse_iterator(row + cols),
                                                    std::make_reverse_iterator(first), shows)
                                           .base() -
                                       1;
                left = std::min(left, x0 + (first - row));
                right = std::max(right, x0 + (last - row));
                top = std::min(top, y0 + j);
                bottom = std::max(bottom, y0 + j);
            }
        }
    }
    if (right < 0) return NRECT();
    return NRECT(int32_t(left), int32_t(top), int32_t(right - left + 1), int32_t(bottom - top + 1));
}

}  // namespace tavu
