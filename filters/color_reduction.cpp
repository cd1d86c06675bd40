#include "filters/color_reduction.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "filters/median_cut.h"
#include "filters/parallel_bands.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// Pixels of the tile inside the grid, across and down.
void TileExtent(const CImageTile32& grid, int32_t slot, int32_t* x0, int32_t* y0, int32_t* w, int32_t* h) {
    *x0 = (slot % grid.tilesAcross) * kTileSide;
    *y0 = (slot / grid.tilesAcross) * kTileSide;
    *w = std::min(kTileSide, int32_t(grid.width) - *x0);
    *h = std::min(kTileSide, int32_t(grid.height) - *y0);
}

// The histogram of every pixel of the grid, read from the tiles where they lie; an absent tile
// counts as black pixels, as the picture of the grid holds there. Each thread counts a share of
// the tiles into a histogram of its own (runs of one colour at once); the shares are summed cell
// by cell, so the counts do not depend on the thread count.
void CountTiles(const CImageTile32& grid, CColorSpace* space) {
    // The cells are 256 / 2^k wide: a shift finds a channel's cell.
    int32_t shift[3];
    for (int i = 0; i < 3; ++i) shift[i] = std::countr_zero(uint32_t(space->widths[i]));
    const bool powers = (1 << shift[0]) == space->widths[0] && (1 << shift[1]) == space->widths[1] &&
                        (1 << shift[2]) == space->widths[2];
    const uint32_t w0 = uint32_t(space->widths[0]), w1 = uint32_t(space->widths[1]), w2 = uint32_t(space->widths[2]);
    const auto cellOf = [&](uint32_t c) {
        const uint32_t r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        if (powers) return space->Index(int32_t(r >> shift[0]), int32_t(g >> shift[1]), int32_t(b >> shift[2]));
        return space->Index(int32_t(r / w0), int32_t(g / w1), int32_t(b / w2));
    };
    const int32_t parts = std::max(1, std::min(FilterThreadCount(), grid.tileSlots));
    const size_t cells = space->counters.size();
    std::vector<std::vector<int32_t>> counts;
    counts.resize(size_t(parts));
    std::vector<int64_t> absent(size_t(parts), 0);
    ParallelItems(parts, [&](int32_t part) {
        std::vector<int32_t>& own = counts[size_t(part)];
        own.assign(cells, 0);
        const int32_t first = int32_t(int64_t(grid.tileSlots) * part / parts);
        const int32_t end = int32_t(int64_t(grid.tileSlots) * (part + 1) / parts);
        for (int32_t slot = first; slot < end; ++slot) {
            int32_t x0, y0, w, h;
            TileExtent(grid, slot, &x0, &y0, &w, &h);
            const CImage32* tile = grid.tiles[slot];
            if (!tile) {
                absent[size_t(part)] += int64_t(w) * h;
                continue;
            }
            // A row's runs are listed and their counters fetched ahead before they are added to:
            // scattered colours would otherwise wait on memory one counter at a time.
            int64_t cellsOfRuns[kTileSide];
            int32_t lengths[kTileSide];
            for (int32_t j = 0; j < h; ++j) {
                const uint32_t* row = tile->pixels + j * kTileSide;
                int32_t runs = 0;
                uint32_t runColour = row[0] & 0x00FFFFFFu;
                int32_t run = 0;
                for (int32_t i = 0; i < w; ++i) {
                    const uint32_t c = row[i] & 0x00FFFFFFu;
                    if (c == runColour) {
                        ++run;
                        continue;
                    }
                    cellsOfRuns[runs] = cellOf(runColour);
                    __builtin_prefetch(&own[size_t(cellsOfRuns[runs])], 1);
                    lengths[runs++] = run;
                    runColour = c;
                    run = 1;
                }
                cellsOfRuns[runs] = cellOf(runColour);
                lengths[runs++] = run;
                for (int32_t k = 0; k < runs; ++k) own[size_t(cellsOfRuns[k])] += lengths[k];
            }
        }
    });
    int32_t* counters = space->counters.data();
    constexpr size_t kChunk = size_t(1) << 16;
    ParallelItems(int32_t((cells + kChunk - 1) / kChunk), [&](int32_t chunk) {
        const size_t from = size_t(chunk) * kChunk, to = std::min(cells, from + kChunk);
        for (const std::vector<int32_t>& part : counts)
            for (size_t i = from; i < to; ++i) counters[i] += part[i];
    });
    int64_t black = 0;
    for (int64_t a : absent) black += a;
    counters[space->Index(0, 0, 0)] += int32_t(black);
}

}  // namespace

bool ReduceColorsTiles32(CImageTile32* grid, int32_t colours, TProgressCallback progress) {
    if (!grid || grid->width == 0 || grid->height == 0) return false;
    TPalette256 palette;
    CMediunCut cut;
    cut.SetTarget(colours, 7);
    CountTiles(*grid, &cut.space);
    cut.BuildPaletteFromCounts(&palette);
    const TGridCandidates candidates(palette);
    // Each tile takes its own pixels' nearest colours: tiles are independent.
    ParallelItemsReporting(
        grid->tileSlots,
        [&](int32_t slot) {
            CImage32* tile = grid->tiles[slot];
            if (!tile) return;
            int32_t x0, y0, w, h;
            TileExtent(*grid, slot, &x0, &y0, &w, &h);
            for (int32_t j = 0; j < h; ++j) {
                uint32_t* row = tile->pixels + j * kTileSide;
                uint32_t last = 0, lastColour = 0;
                bool hasLast = false;
                for (int32_t i = 0; i < w; ++i) {
                    const uint32_t c = row[i] & 0x00FFFFFFu;
                    if (!hasLast || c != last) {
                        lastColour = palette.colours[candidates.Nearest(c, palette)] & 0x00FFFFFFu;
                        last = c;
                        hasLast = true;
                    }
                    row[i] = (row[i] & 0xFF000000u) | lastColour;
                }
            }
        },
        [&](int32_t done) { ReportProgressRatio(progress, done, grid->tileSlots); });
    return true;
}

int64_t ReduceColorsWorkBytes(const TFilterGrid& grid) {
    const int64_t side = CMediunCut::CellsPerAxis(7);
    const int64_t histogram = side * side * side * int64_t(sizeof(int32_t));
    const int64_t slots = ((grid.width + 127) / 128) * ((grid.height + 127) / 128);
    const int64_t parts = std::max<int64_t>(1, std::min<int64_t>(FilterThreadCount(), slots));
    // The search grid: 8 x 8 x 8 cells of 32 candidates, with their channels.
    constexpr int64_t kCandidates = 512 * 32 * (1 + 3 * int64_t(sizeof(int32_t)));
    return (1 + parts) * histogram + int64_t(sizeof(CMediunCut)) + kCandidates;
}

}  // namespace tavu
