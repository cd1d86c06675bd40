/*
 * Adapts tile grids to the generic scanline fill. Each public function captures the seed's value
 * in a joining test and hands it to FillGrid, which wraps the source and the mask and starts the
 * scan. The scan asks row objects whether a pixel joins and has the mask adaptor write whole runs.
 * The source is only read; results go to the mask alone.
 */
#include "image/flood_fill.h"

#include <algorithm>
#include <cstring>

#include "image/flood_fill_scan.h"
#include "image/pixel_value.h"

namespace tavu {

namespace {

// The grids share the tile layout of the 8-bit one here, so one shift and mask serve source and
// mask.
constexpr int32_t kShift = CImageTile8::kTileShift;
constexpr int32_t kMask = CImageTile8::kTileMask;

// One row of a tile grid read through the tile table, with the joining rule applied to each value.
template <class TGrid, class TJoins>
struct TGridRow {
    typename TGrid::Image* const* tiles;  // the tile row's entries
    int32_t y;
    // Points into the TGridRef that made the row, which must outlive it.
    const TJoins* joins;

    // The column is not checked, so callers must keep x within the grid. An absent tile leaves the
    // value 0, which is tested like a stored 0.
    bool operator()(int32_t x) const {
        const typename TGrid::Image* tile = tiles[x >> kShift];
        typename TGrid::Value v = 0;
        if (tile) {
            const auto* row = TGrid::TileRow(tile, y);
            if constexpr (TGrid::kIs1) {
                const int32_t tx = x & kMask;
                // Eight pixels share a byte, lowest bit first: column 10 is bit 2 of byte 1.
                v = (row[tx >> 3] >> (tx & 7)) & 1;
            } else {
                v = row[x & kMask];
            }
        }
        return (*joins)(v);
    }
};

template <class TGrid, class TJoins>
struct TGridRef {
    const TGrid& grid;
    TJoins joins;
    int32_t width, height;

    TGridRef(const TGrid& g, TJoins j) : grid(g), joins(j), width(int32_t(g.width)), height(int32_t(g.height)) {}
    TGridRow<TGrid, TJoins> Row(int32_t y) const {
        // Widened before multiplying so the table offset cannot overflow 32 bits.
        return {grid.tiles + int64_t(y >> kShift) * grid.tilesAcross, y, &joins};
    }
};

template <class TGrid, class TJoins>
bool FillGrid(const TGrid& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark, const NRECT* bounds,
              TProgressCallback progress, TJoins joins) {
    // A zero mark could not be told from an unmarked pixel, since IsMarked tests for nonzero.
    if (!mask || mark == 0 || !source.IsInside(x, y)) return false;
    TGridRef<TGrid, TJoins> ref(source, joins);
    TFloodMask8 m{mask, mark};
    return ScanlineFloodFill(ref, m, x, y, bounds, progress);
}

}  // namespace

// Writes the inclusive run x0..x1 tile by tile; a run with either end outside the grid is dropped
// whole.
void TFloodMask8::MarkRun(int32_t y, int32_t x0, int32_t x1) {
    if (!grid->IsInside(x0, y) || !grid->IsInside(x1, y)) return;
    for (int32_t x = x0; x <= x1;) {
        // Setting the low bits of x gives the last column of its tile, so each pass stays within
        // one tile.
        const int32_t end = std::min(x1, (x | kMask));
        CImage8* tile = grid->GetOrCreateTile(x >> kShift, y >> kShift);
        if (!tile) return;
        std::memset(CImageTile8::TileRow(tile, y) + (x & kMask), mark, size_t(end - x + 1));
        x = end + 1;
    }
}

void TFloodMask1::MarkRun(int32_t y, int32_t x0, int32_t x1) {
    if (!grid->IsInside(x0, y) || !grid->IsInside(x1, y)) return;
    for (int32_t x = x0; x <= x1;) {
        const int32_t end = std::min(x1, (x | kMask));
        CImage1* tile = grid->GetOrCreateTile(x >> kShift, y >> kShift);
        if (!tile) return;
        uint8_t* row = CImageTile1::TileRow(tile, y);
        // Only bits are added, so neighbours sharing a byte keep their state.
        for (int32_t i = x & kMask; i <= (end & kMask); ++i) row[i >> 3] = uint8_t(row[i >> 3] | (1u << (i & 7)));
        x = end + 1;
    }
}

bool FloodFill32(const CImageTile32& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                 int32_t threshold, const NRECT* bounds, TProgressCallback progress) {
    const uint32_t seed = source.GetPixel(x, y);
    return FillGrid(source, mask, x, y, mark, bounds, progress, [seed, threshold](uint32_t v) {
        // Equal values skip the distance computation, which pays off in flat areas. A threshold of
        // 0 rejects even the seed's own value.
        return v == seed ? threshold > 0 : int32_t(ColorDistance32(v, seed)) < threshold;
    });
}

bool FloodFill8(const CImageTile8& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                int32_t threshold, const NRECT* bounds, TProgressCallback progress) {
    const uint8_t seed = source.GetPixel(x, y);
    return FillGrid(source, mask, x, y, mark, bounds, progress, [seed, threshold](uint8_t v) {
        // With seed 100 and threshold 10 the values 91 to 109 join.
        return int32_t(ColorDistance8(v, seed)) < threshold;
    });
}

bool FloodFill1(const CImageTile1& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                int32_t threshold, const NRECT* bounds, TProgressCallback progress) {
    const uint8_t seed = source.GetPixel(x, y);
    return FillGrid(source, mask, x, y, mark, bounds, progress, [seed, threshold](uint8_t v) {
        // The distance is 0 or 255, so thresholds 1 to 255 take the seed's bit and higher ones
        // take both.
        return int32_t(ColorDistance1(v, seed)) < threshold;
    });
}

bool FloodFillExact32(const CImageTile32& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                      const NRECT* bounds, TProgressCallback progress) {
    const uint32_t seed = source.GetPixel(x, y);
    // Compares all 32 bits, so pixels that differ in alpha alone do not join.
    return FillGrid(source, mask, x, y, mark, bounds, progress, [seed](uint32_t v) { return v == seed; });
}

bool FloodFillExact8(const CImageTile8& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                     const NRECT* bounds, TProgressCallback progress) {
    const uint8_t seed = source.GetPixel(x, y);
    return FillGrid(source, mask, x, y, mark, bounds, progress, [seed](uint8_t v) { return v == seed; });
}

bool FloodFillExact1(const CImageTile1& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                     const NRECT* bounds, TProgressCallback progress) {
    const uint8_t seed = source.GetPixel(x, y);
    return FillGrid(source, mask, x, y, mark, bounds, progress, [seed](uint8_t v) { return v == seed; });
}

}  // namespace tavu
