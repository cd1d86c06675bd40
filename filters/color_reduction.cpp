#include "filters/color_reduction.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "filters/median_cut.h"
#include "filters/parallel_bands.h"

namespace tavu {

namespace {

constexpr int32_t kTile = CImageTile32::kTileSize;

// Pixels of the tile inside the grid, across and down.
void TileExtent(const CImageTile32& grid, int32_t slot, int32_t* x0, int32_t* y0, int32_t* w, int32_t* h) {
    *x0 = (slot % grid.tilesAcross) * kTile;
    *y0 = (slot / grid.tilesAcross) * kTile;
    *w = std::min(kTile, int32_t(grid.width) - *x0);
    *h = std::min(kTile, int32_t(grid.height) - *y0);
}

// The histogram of every pixel of the grid, read from the tiles where they lie; an absent tile
// counts as black pixels, as the picture of the grid holds there. Tiles are counted on the
// threads into the one histogram: a run of pixels in one cell is added at once, so flat areas do
// not make the threads fight over a counter, and the sums do not depend on the order.
void CountTiles(const CImageTile32& grid, CColorSpace* space) {
    std::atomic<int64_t> absent{0};
    int32_t* counters = space->counters.data();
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
    ParallelItems(grid.tileSlots, [&](int32_t slot) {
        int32_t x0, y0, w, h;
        TileExtent(grid, slot, &x0, &y0, &w, &h);
        const CImage32* tile = grid.tiles[slot];
        if (!tile) {
            absent += int64_t(w) * h;
            return;
        }
        // Runs of one colour (alpha aside) are counted once.
        uint32_t runColour = 0;
        int32_t run = 0;
        const auto flush = [&] {
            if (run) std::atomic_ref<int32_t>(counters[cellOf(runColour)]).fetch_add(run, std::memory_order_relaxed);
        };
        for (int32_t j = 0; j < h; ++j) {
            const uint32_t* row = tile->pixels + j * kTile;
            for (int32_t i = 0; i < w; ++i) {
                const uint32_t c = row[i] & 0x00FFFFFFu;
                if (run && c == runColour) {
                    ++run;
                    continue;
                }
                flush();
                runColour = c;
                run = 1;
            }
        }
        flush();
    });
    counters[space->Index(0, 0, 0)] += int32_t(absent.load());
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
                uint32_t* row = tile->pixels + j * kTile;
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

}  // namespace tavu
