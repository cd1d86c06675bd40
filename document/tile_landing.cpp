/*
 * Predicts tile use without touching a pixel. Each tile present in the source becomes a box
 * clipped to its grid, a landing function maps that box into the new grid, and the tiles it meets
 * there are marked in a layout that yields the counts. The LandedTiles overloads only pick the
 * grid. The landing makers return functions that hold their parameters by value, so these can
 * outlive the call. Boxes may be too large but must not be too small, or the count would fall
 * short.
 */
#include "document/tile_landing.h"

#include <algorithm>
#include <cmath>

#include "document/manga_layer.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// The tile columns (or rows) from `from` up to, not including, `to` that a span of pixels meets,
// within `count` of them.
void SpanTiles(double from, double to, int64_t count, int64_t* first, int64_t* last) {
    *first = std::max<int64_t>(int64_t(std::floor(from / kTileSide)), 0);
    *last = std::min<int64_t>(int64_t(std::ceil(to / kTileSide)), count);
}

template <class Grid>
TTileCounts LandedGridTiles(const Grid& grid, int64_t width, int64_t height, const TLanding& land) {
    // Rounds up to whole tiles: with a side of 128, a width of 300 gives 3. A negative size counts
    // as 0.
    const int64_t across = (std::max<int64_t>(width, 0) + kTileSide - 1) / kTileSide;
    const int64_t down = (std::max<int64_t>(height, 0) + kTileSide - 1) / kTileSide;
    CTileLayout layout(across, down);
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            if (!grid.GetTile(c, r)) continue;
            // The part of the tile inside the grid: an edge tile's pixels beyond it read as nothing.
            const TPixelBox from{double(int64_t(c) * kTileSide), double(int64_t(r) * kTileSide),
                                 double(std::min<int64_t>((int64_t(c) + 1) * kTileSide, grid.width)),
                                 double(std::min<int64_t>((int64_t(r) + 1) * kTileSide, grid.height))};
            const TPixelBox to = land(from);
            // Written as a negation so that a box with NaN edges is skipped too, before its edges
            // are converted to integers.
            if (!(to.x1 > to.x0 && to.y1 > to.y0)) continue;
            int64_t c0, c1, r0, r1;
            // The low edge needs no clipping here because SpanTiles stops at 0. A box wholly
            // outside gives an empty range: -400 to -272 with a side of 128 gives first 0 and last
            // -2, so nothing is marked.
            SpanTiles(to.x0, std::min(to.x1, double(width)), across, &c0, &c1);
            SpanTiles(to.y0, std::min(to.y1, double(height)), down, &r0, &r1);
            for (int64_t y = r0; y < r1; ++y)
                for (int64_t x = c0; x < c1; ++x) layout.Mark(x, y);
        }
    return layout.Counts();
}

}  // namespace

TTileCounts LandedTiles(const CImageTile32& grid, int64_t width, int64_t height, const TLanding& land) {
    return LandedGridTiles(grid, width, height, land);
}

TTileCounts LandedTiles(const CImageTile8& grid, int64_t width, int64_t height, const TLanding& land) {
    return LandedGridTiles(grid, width, height, land);
}

TTileCounts LandedTiles(const CImageTile1& grid, int64_t width, int64_t height, const TLanding& land) {
    return LandedGridTiles(grid, width, height, land);
}

TTileCounts LandedTiles(const CMangaLayer& layer, int64_t width, int64_t height, const TLanding& land) {
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            return LandedGridTiles(layer.tiles32, width, height, land);
        case CMangaLayer::kKind8:
            return LandedGridTiles(layer.tiles8, width, height, land);
        case CMangaLayer::kKind1:
            return LandedGridTiles(layer.tiles1, width, height, land);
        default:
            return TTileCounts();
    }
}

TLanding ShiftedLanding(double dx, double dy) {
    return [dx, dy](const TPixelBox& b) { return TPixelBox{b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}; };
}

TLanding ScaledLanding(double sx, double sy) {
    return [sx, sy](const TPixelBox& b) {
        // The extra pixel can bring in another tile: at a scale of 2.5, 128 to 256 becomes 319 to
        // 641, and with a side of 128 that meets columns 2 to 5 instead of 2 to 4. The factors
        // must be positive, since a negative one swaps the edges and the box counts as empty.
        return TPixelBox{b.x0 * sx - 1, b.y0 * sy - 1, b.x1 * sx + 1, b.y1 * sy + 1};
    };
}

TLanding TurnedLanding(int32_t turn, int64_t width, int64_t height) {
    const double w = double(width), h = double(height);
    return [turn, w, h](const TPixelBox& b) {
        switch (turn) {
            case 0:  // (x, y) to (h - 1 - y, x)
                // w and h are the old grid's size. Mirroring swaps the roles of the edges, and as
                // the far edge is exclusive no - 1 is needed: rows 0 to 128 of 200 land on columns
                // 72 to 200.
                return TPixelBox{h - b.y1, b.x0, h - b.y0, b.x1};
            case 1:  // (x, y) to (y, w - 1 - x)
                return TPixelBox{b.y0, w - b.x1, b.y1, w - b.x0};
            case 2:
                return TPixelBox{w - b.x1, b.y0, w - b.x0, b.y1};
            case 3:
                return TPixelBox{b.x0, h - b.y1, b.x1, h - b.y0};
            default:
                return TPixelBox{w - b.x1, h - b.y1, w - b.x0, h - b.y0};
        }
    };
}

TLanding AngleLanding(double angle, double cx, double cy, double tx, double ty) {
    const double c = std::cos(angle), s = std::sin(angle);
    return [=](const TPixelBox& b) {
        // Starts inside out, so the first corner sets all four edges.
        TPixelBox to{1e300, 1e300, -1e300, -1e300};
        // A turned box reaches furthest at its corners, so the four of them bound every pixel. The
        // upright box around them can also meet tiles that the turned pixels miss.
        for (const double x : {b.x0, b.x1})
            for (const double y : {b.y0, b.y1}) {
                const double u = (x - cx) * c - (y - cy) * s + tx, v = (x - cx) * s + (y - cy) * c + ty;
                to.x0 = std::min(to.x0, u - 1);
                to.y0 = std::min(to.y0, v - 1);
                to.x1 = std::max(to.x1, u + 1);
                to.y1 = std::max(to.y1, v + 1);
            }
        return to;
    };
}

}  // namespace tavu
