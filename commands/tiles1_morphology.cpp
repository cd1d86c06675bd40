/*
 * Grows or shrinks the set pixels of a 1-bit grid by running a one-dimensional pass twice, first
 * along rows into a temporary grid, then along columns back into the caller's grid. DilateTiles1
 * and ErodeTiles1 differ only in the pass they hand to TwoPasses. Both passes only ever set bits,
 * so each must start with an empty destination.
 */
#include "commands/tiles1_morphology.h"

#include <algorithm>

#include "image/mask_morphology.h"
#include "image/tile_side.h"
#include "support/filter_target.h"

namespace tavu {

namespace {

// One pass of the grow, along rows (horizontal) or columns, from src into an empty dst.
bool SpreadPass(const CImageTile1& src, CImageTile1* dst, int32_t r, bool horizontal, TProgressCallback progress,
                double base) {
    for (int32_t p = 0; p < src.tilesDown; ++p) {
        for (int32_t q = 0; q < src.tilesAcross; ++q) {
            const CImage1* tile = src.GetTile(q, p);
            if (!tile) continue;  // nothing set here
            const int32_t x0 = q * kTileSide, y0 = p * kTileSide;
            if (tile->IsFilledWith(1)) {
                if (CImage1* t = dst->GetOrCreateTile(q, p)) t->Fill(1);
                // The full tile also reaches r pixels beyond its sides along the pass.
                for (int32_t i = 0; i < kTileSide; ++i)
                    for (int32_t d = 1; d <= r; ++d) {
                        // With r = 3, a full tile starting at x = 128 also sets 125 to 127 and 256
                        // to 258. At the grid's border these positions fall outside it, so
                        // SetPixel has to ignore such coordinates.
                        if (horizontal) {
                            dst->SetPixel(x0 - d, y0 + i, 1);
                            dst->SetPixel(x0 + kTileSide - 1 + d, y0 + i, 1);
                        } else {
                            dst->SetPixel(x0 + i, y0 - d, 1);
                            dst->SetPixel(x0 + i, y0 + kTileSide - 1 + d, 1);
                        }
                    }
                continue;
            }
            for (int32_t y = y0; y < y0 + kTileSide; ++y)
                for (int32_t x = x0; x < x0 + kTileSide; ++x) {
                    if (!src.GetPixel(x, y)) continue;
                    // With r = 2, a set pixel at 10 sets 8 to 12. The run may cross into
                    // neighbouring tiles, which is why it goes through grid coordinates.
                    for (int32_t d = -r; d <= r; ++d) {
                        if (horizontal)
                            dst->SetPixel(x + d, y, 1);
                        else
                            dst->SetPixel(x, y + d, 1);
                    }
                }
        }
        // Each pass fills half of the scale: with 4 tile rows, finishing the second reports 12.5
        // in the first pass and 62.5 in the second.
        if (!ReportProgressPercent(progress, base + (double(p) / src.tilesDown * 100) * 0.5)) return false;
    }
    return true;
}

// One pass of the shrink: a pixel stays set when every pixel within r along the pass is set.
bool ShrinkPass(const CImageTile1& src, CImageTile1* dst, int32_t r, bool horizontal, TProgressCallback progress,
                double base) {
    const int32_t c = TileReachOfRadius(r);
    for (int32_t p = 0; p < src.tilesDown; ++p) {
        for (int32_t q = 0; q < src.tilesAcross; ++q) {
            // A tile that does not exist holds no set pixel, and shrinking cannot add one.
            if (!src.GetTile(q, p)) continue;
            // If every tile within reach is full, no pixel here can meet a clear one. Beside the
            // grid's border a neighbour is missing, so the test fails and the pixels are checked
            // singly.
            if (AreTilesAroundFilled(src, q, p, c, 1)) {
                if (CImage1* t = dst->GetOrCreateTile(q, p)) t->Fill(1);
                continue;
            }
            const int32_t x0 = q * kTileSide, y0 = p * kTileSide;
            for (int32_t y = y0; y < y0 + kTileSide; ++y)
                for (int32_t x = x0; x < x0 + kTileSide; ++x) {
                    bool m = src.GetPixel(x, y) != 0;
                    // Stops at the first clear pixel. With r = 2, a set run from 10 to 20 keeps 12
                    // to 18.
                    for (int32_t d = -r; m && d <= r; ++d) m = (horizontal ? src.GetPixel(x + d, y) : src.GetPixel(x, y + d)) != 0;
                    if (m) dst->SetPixel(x, y, 1);
                }
        }
        if (!ReportProgressPercent(progress, base + (double(p) / src.tilesDown * 100) * 0.5)) return false;
    }
    return true;
}

template <class Pass>
bool TwoPasses(CImageTile1* grid, int32_t r, TProgressCallback progress, Pass pass) {
    CImageTile1 t;
    // Failing here also returns false, with the grid untouched.
    if (!t.Resize(int32_t(grid->width), int32_t(grid->height))) return false;
    if (!pass(*grid, &t, r, true, progress, 0.0)) return false;
    // The row result is complete in t by now, so the old tiles can go; left in place, their bits
    // would survive the second pass.
    grid->DeleteTiles();
    return pass(t, grid, r, false, progress, 50.0);
}

}  // namespace

// Looks at a square of 2c + 1 tiles a side, 9 tiles for c = 1. A missing tile counts as not
// filled, even when bit is 0.
bool AreTilesAroundFilled(const CImageTile1& grid, int32_t column, int32_t row, int32_t c, uint8_t bit) {
    for (int32_t p = row - c; p <= row + c; ++p)
        for (int32_t q = column - c; q <= column + c; ++q) {
            const CImage1* tile = grid.GetTile(q, p);
            if (!tile || !tile->IsFilledWith(bit)) return false;
        }
    return true;
}

bool DilateTiles1(CImageTile1* grid, int32_t r, TProgressCallback progress) {
    return TwoPasses(grid, r, progress, SpreadPass);
}

bool ErodeTiles1(CImageTile1* grid, int32_t r, TProgressCallback progress) {
    return TwoPasses(grid, r, progress, ShrinkPass);
}

}  // namespace tavu
