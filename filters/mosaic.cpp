/*
 * Replaces the pixels of a rectangle by the mean colour of the cell they lie in. One template
 * serves both pixel formats, with TCell32 or TCell8 supplying the arithmetic. A first parallel
 * pass over rows of cells computes all the means, and a second pass over destination tiles writes
 * them. The order matters because the source may be the destination: no mean may be taken from
 * pixels already replaced. MosaicWorkBytes repeats the sizes of the work buffers and has to follow
 * any change to them.
 */
#include "filters/mosaic.h"

#include <algorithm>
#include <vector>

#include "filters/parallel_bands.h"
#include "image/progress.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// Colour sums are weighted by alpha, so transparent pixels do not darken a cell. An opaque red
// pixel and a fully transparent one give alpha 255 / 2 = 127 but red 255 x 255 / 255 = 255. Slot 0
// holds the alpha sum, and slots 1 to 3 hold red, green and blue.
struct TCell32 {
    static uint32_t Mean(const uint64_t* s, uint64_t n) {
        // A cell without any alpha has no colour, and its zero sum would otherwise be the divisor
        // below.
        if (s[0] == 0) return 0;
        return uint32_t(s[0] / n) << 24 | uint32_t(s[1] / s[0]) << 16 | uint32_t(s[2] / s[0]) << 8 |
               uint32_t(s[3] / s[0]);
    }
    static void Add(uint32_t p, uint64_t* s) {
        const uint64_t a = p >> 24;
        if (!a) return;
        s[0] += a;
        s[1] += a * ((p >> 16) & 255);
        s[2] += a * ((p >> 8) & 255);
        s[3] += a * (p & 255);
    }
    // All four channels, alpha included, are blended directly by d: 255 gives the cell and 0 gives
    // the source exactly.
    static uint32_t Mix(uint32_t cell, uint32_t source, uint32_t d) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((d * ((cell >> shift) & 255) + (255 - d) * ((source >> shift) & 255)) / 255) << shift;
        return out;
    }
};

// A plain mean that needs only slot 0 of the four the shared loop reserves for each column.
struct TCell8 {
    static uint8_t Mean(const uint64_t* s, uint64_t n) { return uint8_t(s[0] / n); }
    static void Add(uint8_t p, uint64_t* s) { s[0] += p; }
    static uint8_t Mix(uint8_t cell, uint8_t source, uint32_t d) {
        return uint8_t((d * cell + (255 - d) * source) / 255);
    }
};

template <class TCell, class TGrid>
bool Mosaic(const TFilterTarget& target, const TGrid& source, TGrid* destination, int32_t cw, int32_t ch,
            int32_t mode) {
    using Value = typename TGrid::Value;
    if (!destination) return true;
    cw = std::max(1, cw);
    ch = std::max(1, ch);
    const NRECT& r = target.rect;
    const int32_t W = int32_t(source.width), H = int32_t(source.height);
    // Cells are aligned to multiples of their size from the grid's origin, not to the rectangle:
    // with cw = 8, r.x = 13 starts at 8. Means can therefore include pixels outside the rectangle.
    // A negative start is rounded toward zero, which is harmless because writes begin at 0 or
    // later.
    const int32_t x0 = cw * (r.x / cw), y0 = ch * (r.y / ch);
    const int64_t xEnd = r.Right() + cw, yEnd = r.Bottom() + ch;
    if (r.width <= 0 || r.height <= 0) return true;
    // The count is rounded up and includes a spare cell: with cw = 8, x0 = 8 and r.Right() = 33,
    // xEnd is 41 and there are 5 columns, though the last pixel, 32, lies in column 3.
    const int32_t columns = int32_t((xEnd - x0 + cw - 1) / cw), rows = int32_t((yEnd - y0 + ch - 1) / ch);
    const CImageTile8* mask = target.mask;
    const int32_t ox = target.offsetX, oy = target.offsetY;
    std::vector<Value> colour(size_t(columns) * size_t(rows));
    // Left empty unless whole cells are to be selected, and that emptiness is the test used below.
    std::vector<uint8_t> cellMask(mask && mode == 1 ? colour.size() : 0);

    // The cells' means, one row of cells per item.
    ParallelItemsReporting(
        rows,
        [&](int32_t row) {
            const int32_t cy = y0 + row * ch;
            // Each item has its own sums, so rows of cells can run in parallel without sharing
            // anything they write, apart from separate places in colour and cellMask.
            std::vector<uint64_t> sums(size_t(columns) * 4, 0), count(size_t(columns), 0), maskSums;
            if (!cellMask.empty()) maskSums.assign(size_t(columns), 0);
            // One source row at a time, read whole from its tiles (absent tiles read as 0).
            std::vector<Value> line(size_t(source.tilesAcross) * kTileSide);
            for (int32_t j = 0; j < ch; ++j) {
                const int32_t y = cy + j;
                if (y >= 0 && y < H) source.ReadRowSpan(line.data(), 0, y, W);
                for (int32_t c = 0; c < columns; ++c) {
                    const int32_t cx = x0 + c * cw;
                    uint64_t* s = &sums[size_t(c) * 4];
                    // The mask is summed before rows outside the image are skipped, because its
                    // mean is later divided by the full cell area, cw x ch.
                    if (!maskSums.empty())
                        for (int32_t i = 0; i < cw; ++i) maskSums[size_t(c)] += mask->GetPixel(cx + i + ox, y + oy);
                    if (y < 0 || y >= H) continue;
                    // Only pixels inside the image are summed and counted: with W = 20 and cw = 8,
                    // the cell from 16 to 23 is the mean of four columns.
                    const int32_t from = std::max(cx, 0), to = std::min(cx + cw, W);
                    if (from >= to) continue;
                    count[size_t(c)] += uint64_t(to - from);
                    for (int32_t x = from; x < to; ++x) TCell::Add(line[size_t(x)], s);
                }
            }
            for (int32_t c = 0; c < columns; ++c) {
                const size_t at = size_t(row) * columns + c;
                colour[at] = count[size_t(c)] ? TCell::Mean(&sums[size_t(c) * 4], count[size_t(c)]) : Value(0);
                if (!cellMask.empty()) cellMask[at] = uint8_t(maskSums[size_t(c)] / (uint64_t(cw) * ch));
            }
        },
        [&](int32_t done) { ReportProgressRatio(target.progress, (done - 1) * ch, int32_t(yEnd - y0)); });

    // The writes, one destination tile per item, clipped to the rectangle and the grid.
    const int32_t wx0 = std::max(r.x, 0), wy0 = std::max(r.y, 0);
    const int32_t wx1 = int32_t(std::min<int64_t>(r.Right(), destination->width));
    const int32_t wy1 = int32_t(std::min<int64_t>(r.Bottom(), destination->height));
    if (wx0 >= wx1 || wy0 >= wy1) return true;
    // The last tile comes from the last pixel written, wx1 - 1. With tiles of 128, a range ending
    // at 256 stops at tile 1, and tile 2 is not touched.
    const int32_t tc0 = wx0 / kTileSide, tr0 = wy0 / kTileSide;
    const int32_t tcs = (wx1 - 1) / kTileSide - tc0 + 1, trs = (wy1 - 1) / kTileSide - tr0 + 1;
    if (!mask) {
        // Without a selection every pixel takes its cell's colour: spans of one cell are filled
        // at once, and an absent tile whose cells are all 0 stays absent.
        ParallelItems(tcs * trs, [&](int32_t item) {
            const int32_t tc = tc0 + item % tcs, tr = tr0 + item / tcs;
            const int32_t xa = std::max(wx0, tc * kTileSide), xb = std::min(wx1, (tc + 1) * kTileSide);
            const int32_t ya = std::max(wy0, tr * kTileSide), yb = std::min(wy1, (tr + 1) * kTileSide);
            const int32_t c0 = (xa - x0) / cw, c1 = (xb - 1 - x0) / cw;
            auto* tile = destination->GetTile(tc, tr);
            if (!tile) {
                bool any = false;
                for (int32_t row = (ya - y0) / ch; row <= (yb - 1 - y0) / ch && !any; ++row)
                    for (int32_t c = c0; c <= c1 && !any; ++c) any = colour[size_t(row) * columns + size_t(c)] != 0;
                if (!any) return;
                tile = destination->GetOrCreateTile(tc, tr);
                if (!tile) return;
            }
            for (int32_t y = ya; y < yb; ++y) {
                const Value* cells = &colour[size_t((y - y0) / ch) * columns];
                // RowOffset is added in bytes, and the pointer is then moved back by the tile's
                // left edge so that it can be indexed by the grid's x. For tc = 2 the tile's first
                // pixel is out + 2 x kTileSide.
                Value* out = reinterpret_cast<Value*>(reinterpret_cast<uint8_t*>(tile->pixels) +
                                                      tile->RowOffset(y - tr * kTileSide)) -
                             tc * kTileSide;
                for (int32_t c = c0; c <= c1; ++c) {
                    // The cell's span is cut to the part of the tile inside the rectangle, since a
                    // cell may cross either edge.
                    const int32_t from = std::max(xa, x0 + c * cw), to = std::min(xb, x0 + (c + 1) * cw);
                    std::fill(out + from, out + to, cells[c]);
                }
            }
        });
        return true;
    }
    ParallelItems(tcs * trs, [&](int32_t item) {
        const int32_t tc = tc0 + item % tcs, tr = tr0 + item / tcs;
        for (int32_t y = std::max(wy0, tr * kTileSide); y < std::min(wy1, (tr + 1) * kTileSide); ++y) {
            const int32_t row = (y - y0) / ch;
            for (int32_t x = std::max(wx0, tc * kTileSide); x < std::min(wx1, (tc + 1) * kTileSide); ++x) {
                const size_t at = size_t(row) * columns + size_t((x - x0) / cw);
                Value v = colour[at];
                uint32_t d;
                // In mode 1 a cell changes wholly or not at all, according to its mask mean
                // rounded down. One pixel of 255 in an 8 x 8 cell gives 255 / 64 = 3, so the cell
                // changes; in a 16 x 16 cell it gives 0, so the cell stays.
                if (mode == 1) d = cellMask[at] ? 255 : 0;
                else d = mask->GetPixel(x + ox, y + oy);
                // Each pixel is read before it is written, by the item that writes it: the
                // source may be the destination itself.
                if (d != 255) v = TCell::Mix(v, source.GetPixel(x, y), d);
                // Written even where d is 0, so a separate destination receives the source's
                // unselected pixels within the rectangle.
                destination->SetPixel(x, y, v);
            }
        }
    });
    return true;
}

}  // namespace

bool MosaicTiles32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination, int32_t cw,
                   int32_t ch, int32_t mixMode) {
    return Mosaic<TCell32>(target, source, destination, cw, ch, mixMode);
}

bool MosaicTiles8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination, int32_t cw,
                  int32_t ch, int32_t mixMode) {
    return Mosaic<TCell8>(target, source, destination, cw, ch, mixMode);
}

int64_t MosaicWorkBytes(const TFilterTarget& target, const TFilterGrid& grid, int32_t cw, int32_t ch,
                        int32_t mixMode) {
    const NRECT& r = target.rect;
    if (r.width <= 0 || r.height <= 0) return 0;
    cw = std::max(1, cw);
    ch = std::max(1, ch);
    const int64_t x0 = cw * (r.x / cw), y0 = ch * (r.y / ch);
    const int64_t columns = (int64_t(r.Right()) + cw - x0 + cw - 1) / cw;
    const int64_t rows = (int64_t(r.Bottom()) + ch - y0 + ch - 1) / ch;
    const int64_t cells = columns * rows * (grid.PixelBytes() + (target.mask && mixMode == 1 ? 1 : 0));
    const int64_t perRow = columns * (4 + 1 + 1) * 8 + ((grid.width + 127) / 128) * 128 * grid.PixelBytes();
    return cells + FilterThreadsFor(rows) * perRow;
}

}  // namespace tavu
