#include "image/tile_stretch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <vector>

#include "image/blend_table.h"
#include "image/blit_clip.h"
#include "image/fixed16.h"
#include "image/nearest_span.h"
#include "image/parallel_for.h"
#include "image/row_kernel32.h"
#include "image/safe_math.h"
#include "image/simd_level.h"

namespace tavu {

namespace {

// Asks for every cache line of the bytes [begin, end), to be read or to be written.
template <bool kForWriting>
inline void PrefetchLines(uintptr_t begin, uintptr_t end) {
    for (uintptr_t line = begin & ~uintptr_t(63); line < end; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line), kForWriting ? 1 : 0);
}

// Gathered samples are drawn in batches of this many (a power of two); the last batch of a row
// takes what is left.
constexpr int32_t kDrawBatch = 128;

// A stretch of destination pixels whose samples all fall in one tile column: destination pixels
// first .. first + count - 1, the first sampling at `start`, a 16.16 position counted from the
// column's first pixel. The stretches are the same for every row of a blit.
struct TTileRun {
    int32_t column;
    int32_t first;
    int32_t count;
    int32_t start;
    int32_t firstByte, lastByte;  // the bytes of the tile row that the samples read
};

// Splits count samples at xPos + i * step (xPos, step >= 0) by tile column.
template <class TGrid>
std::vector<TTileRun> TileRuns(int64_t xPos, int64_t step, int64_t count) {
    std::vector<TTileRun> runs;
    constexpr int64_t kColumnSpan = int64_t(TGrid::kTileSize) << 16;
    for (int64_t i = 0; i < count;) {
        const int64_t pos = xPos + i * step;
        const int64_t column = (pos >> 16) >> TGrid::kTileShift;
        // The first sample past this column, never beyond the end; a step of 0 stays in it.
        const int64_t inColumn = step > 0 ? ((column + 1) * kColumnSpan - pos + step - 1) / step : count;
        const int64_t next = std::min(count, i + inColumn);
        const int64_t start = pos - column * kColumnSpan;
        const int64_t firstUnit = start >> 16, lastUnit = (start + (next - i - 1) * step) >> 16;
        runs.push_back({int32_t(column), int32_t(i), int32_t(next - i), int32_t(start),
                        int32_t(firstUnit * TGrid::kBitsPerPixel / 8),
                        int32_t(lastUnit * TGrid::kBitsPerPixel / 8)});
        i = next;
    }
    return runs;
}

// Modes of the 32-bit scaled kernel that leave the destination as it is wherever the source pixel
// is 0 (they act only where the source alpha is not 0, or not at all), so a run over an absent tile
// may be passed over. Every other mode reads the absent tile as zeros, as the whole-row rule does.
bool ZeroSourceKeepsDestination32(int8_t mode) {
    switch (mode) {
        case 1:
        case 2:
        case 5:
        case 6:
        case 12:
        case 13:
        case 14:
        case 21:
        case 23:
        case 25:
            return true;
        default:
            return false;
    }
}

// One scaled blit; `kernel` is the scaled row kernel of the source depth.
template <class TGrid, class TKernel>
bool BltTilesScaledRows(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                        TGrid* source, double sx, double sy, double sw, double sh, const NRECT* clip,
                        TKernel kernel) {
    NRECT& update = GetBltUpdateRect();
    update.Clear();
    if (!target || !target->pixels || !source || !source->tiles) return false;
    for (double v : {dx, dy, dw, dh, sx, sy, sw, sh})
        if (!std::isfinite(v)) return false;

    TScaledBltSpan span;
    if (!PlanScaledBlt(int32_t(source->width), int32_t(source->height), target->width, target->height,
                       info.filter, {sx, sy, sw, sh, dx, dy, dw, dh}, &span))
        return false;
    if (span.count <= 0) return true;
    // Local copies: the row loop below calls out of this file, and the plan's address has escaped.
    const TScaledBltRect& r = span.rect;
    int64_t xPos = span.xPos;
    const int64_t xStep = span.xStep, yStep = span.yStep, bias = span.bias;
    int64_t count = span.count;
    int32_t colStart = span.colStart, rowBegin = span.rowStart, rowEnd = span.rowEnd;
    // Rows keep their source row from the unclipped plan; the columns their samples.
    const int32_t rowStart = span.rowStart;
    if (clip) {
        const int64_t c0 = std::max<int64_t>(colStart, clip->x),
                      c1 = std::min(colStart + count, clip->Right());
        if (c1 <= c0) return true;
        xPos += (c0 - colStart) * xStep;
        count = c1 - c0;
        colStart = int32_t(c0);
        rowBegin = int32_t(std::max<int64_t>(rowBegin, clip->y));
        rowEnd = int32_t(std::min<int64_t>(rowEnd, clip->Bottom()));
        if (rowEnd <= rowBegin) return true;
    }

    // The kernels take 32-bit positions: the row is handed over from the first sampled unit on,
    // so only the distance into it must fit (a 1-bit row starts at a whole byte).
    const int64_t firstPixel = xPos >> 16;
    const int64_t lastPixel = (xPos + (count - 1) * xStep) >> 16;
    const int64_t base = TGrid::kIs1 ? firstPixel & ~int64_t(7) : firstPixel;
    const int32_t start = int32_t(xPos - (base << 16));
    const int32_t step = int32_t(xStep > INT32_MAX ? INT32_MAX : xStep);
    const int32_t spanX = int32_t(firstPixel);
    const int32_t spanLen = int32_t(lastPixel - firstPixel + 1);
    const size_t unitOffset = TGrid::kIs1 ? size_t(base >> 3) : size_t(base);

    const bool skipEmpty = BlendModeSkipsEmptySource(info.mode);
    const int32_t updateRight = TruncToInt32(r.dstX + r.dstWidth + 1);
    // Source row of destination row y, or -1 when the row is not drawn.
    auto sourceRow = [&](int32_t y) -> int32_t {
        const int64_t srcRow = (span.yPos + int64_t(y - rowStart) * yStep + bias) / kFixedOne;
        if (srcRow < 0 || srcRow >= int64_t(source->height) || uint32_t(y) >= uint32_t(target->height))
            return -1;
        if (skipEmpty && !source->HasTilesInRowSpan(spanX, int32_t(srcRow), spanLen)) return -1;
        return int32_t(srcRow);
    };

    if (GetSimdLevel() == TSimdLevel::Scalar || xStep < 0) {
        // The rule: each row read whole into a row buffer, then one kernel call. The buffer is the
        // thread's own, since pieces of one picture may be drawn from one grid on several threads.
        thread_local std::vector<uint8_t> rowBytes;
        if (rowBytes.size() < size_t(source->RowBufferBytes()))
            rowBytes.resize(size_t(source->RowBufferBytes()));
        auto* buffer = reinterpret_cast<typename TGrid::RowUnit*>(rowBytes.data());
        for (int32_t y = rowBegin; y < rowEnd; ++y) {
            const int32_t srcRow = sourceRow(y);
            if (srcRow < 0) continue;
            source->ReadRowSpan(buffer, spanX, srcRow, spanLen);
            kernel(info, buffer + unitOffset, target->pixels + int64_t(y) * target->width, colStart,
                   int(count), start, step);
            update.UnionPoint(colStart, y);
            update.UnionPoint(updateRight, y);
        }
        return true;
    }

    // The same samples read straight from the tiles, one kernel call per tile column, with no row
    // copy; the destination rows are independent, so they may go to several threads.
    const std::vector<TTileRun> runs = TileRuns<TGrid>(xPos, step, count);
    const bool skipAbsent = TGrid::kIs32 && ZeroSourceKeepsDestination32(info.mode);
    const bool copy = info.mode == 0;
    static const typename TGrid::RowUnit kZeros[TGrid::kTileRowBytes / sizeof(typename TGrid::RowUnit)] = {};
    auto tileRowOf = [&](int32_t srcRow) {
        return source->tiles + int64_t(srcRow >> TGrid::kTileShift) * source->tilesAcross;
    };
    // The samples of a run are a few scattered words per cache line, and each tile row is a short
    // stretch of memory of its own, too short for the processor to see a stream; the lines of the
    // next source row are asked for run by run while this one is drawn.
    auto prefetchRun = [](const typename TGrid::Image* tile, int32_t srcRow, const TTileRun& run) {
        if (!tile) return;
        const uintptr_t row = reinterpret_cast<uintptr_t>(TGrid::TileRow(tile, srcRow));
        PrefetchLines<false>(row + run.firstByte, row + run.lastByte + 1);
    };
    // The destination pixels of the next row under a run, asked for with its source lines: a
    // blend reads them before it can compute, where a copy only stores.
    auto prefetchDst = [](const uint32_t* first, int32_t pixels) {
        const uintptr_t begin = reinterpret_cast<uintptr_t>(first);
        PrefetchLines<true>(begin, begin + uintptr_t(pixels) * 4);
    };
    std::mutex updateLock;
    // Reductions of 32-bit and 8-bit grids (other than the copy) gather each row's samples first;
    // a zero sample of an absent tile then changes nothing where skipping its run would.
    const bool gathered = !TGrid::kIs1 && !copy && step > 65536;
    ParallelRanges(int64_t(rowEnd) - rowBegin, 32, [&](int64_t first, int64_t last) {
        thread_local std::vector<uint8_t> sampleBytes;
        if (gathered && sampleBytes.size() < size_t(count) * sizeof(typename TGrid::RowUnit))
            sampleBytes.resize(size_t(count) * sizeof(typename TGrid::RowUnit));
        int32_t firstDrawn = -1, lastDrawn = -1;
        const int32_t end = int32_t(rowBegin + last);
        int32_t ahead = sourceRow(int32_t(rowBegin + first));
        for (int32_t y = int32_t(rowBegin + first); y < end; ++y) {
            const int32_t srcRow = ahead;
            ahead = y + 1 < end ? sourceRow(y + 1) : -1;
            if (srcRow < 0) continue;
            const auto* const* tiles = tileRowOf(srcRow);
            const auto* const* next = ahead >= 0 && ahead != srcRow ? tileRowOf(ahead) : nullptr;
            uint32_t* dstRow = target->pixels + int64_t(y) * target->width;
            // The next row's pixels that a blend will read, where that row is drawn.
            const uint32_t* nextDst = gathered && ahead >= 0 ? dstRow + target->width + colStart : nullptr;
            if (gathered) {
                // A reduction: the row's samples gathered run by run, the kernel called on whole
                // batches of them, instead of a call for every few samples of each tile column.
                auto* samples = reinterpret_cast<typename TGrid::RowUnit*>(sampleBytes.data());
                // A tile's rows follow one another in one block, so the wide loads of the
                // samplers may reach on to the tile's end.
                const int32_t readable = int32_t(TGrid::kTileSize - (srcRow & (TGrid::kTileSize - 1))) *
                                         TGrid::kTileSize;
                // The samples are drawn a batch at a time as soon as they are gathered, so that
                // the drawing runs while the lines asked for are still on their way (a whole row
                // gathered first and drawn after waits on memory, then computes with nothing in
                // flight). Every kernel works pixel by pixel, so the pieces give the row's pixels.
                int32_t drawn = 0;
                for (const TTileRun& run : runs) {
                    if (next) prefetchRun(next[run.column], ahead, run);
                    if (nextDst) prefetchDst(nextDst + run.first, run.count);
                    const auto* tile = tiles[run.column];
                    const auto* row = tile ? TGrid::TileRow(tile, srcRow) : kZeros;
                    const int32_t units = tile ? readable : TGrid::kTileSize;
                    if constexpr (TGrid::kIs32)
                        NearestSpan32(row, units, samples + run.first, run.count, run.start, step);
                    else
                        NearestSpan8(row, units, samples + run.first, run.count, run.start, step);
                    const int32_t ready = (run.first + run.count) & ~(kDrawBatch - 1);
                    if (ready > drawn) {
                        kernel(info, samples + drawn, dstRow, colStart + drawn, ready - drawn, 0, 65536);
                        drawn = ready;
                    }
                }
                if (drawn < count)
                    kernel(info, samples + drawn, dstRow, colStart + drawn, int(count) - drawn, 0, 65536);
                if (firstDrawn < 0) firstDrawn = y;
                lastDrawn = y;
                continue;
            }
            for (const TTileRun& run : runs) {
                if (next) prefetchRun(next[run.column], ahead, run);
                const auto* tile = tiles[run.column];
                if (!tile && skipAbsent) continue;
                const auto* row = tile ? TGrid::TileRow(tile, srcRow) : kZeros;
                if constexpr (TGrid::kIs32) {
                    if (copy) {
                        NearestSpan32(row, TGrid::kTileSize, dstRow + colStart + run.first, run.count,
                                      run.start, step);
                        continue;
                    }
                }
                kernel(info, row, dstRow, colStart + run.first, run.count, run.start, step);
            }
            if (firstDrawn < 0) firstDrawn = y;
            lastDrawn = y;
        }
        if (firstDrawn < 0) return;
        // The points (colStart, y) and (updateRight, y) of every drawn row.
        const int32_t left = std::min(colStart, updateRight), right = std::max(colStart, updateRight);
        const NRECT drawn(left, firstDrawn, right - left + 1, lastDrawn - firstDrawn + 1);
        std::lock_guard<std::mutex> lock(updateLock);
        update.Union(drawn);
    });
    return true;
}

}  // namespace

bool BltTilesScaled32(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                      CImageTile32* source, double sx, double sy, double sw, double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, nullptr,
                              StretchBltSpan32);
}

bool BltTilesScaledClip32(const TBltInfo32& info, CImage32* target, const NRECT& clip, double dx, double dy,
                          double dw, double dh, CImageTile32* source, double sx, double sy, double sw,
                          double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, &clip, StretchBltSpan32);
}

bool BltTilesScaled8(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                     CImageTile8* source, double sx, double sy, double sw, double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, nullptr,
                              StretchBltSpan8To32);
}

bool BltTilesScaledClip8(const TBltInfo32& info, CImage32* target, const NRECT& clip, double dx, double dy,
                         double dw, double dh, CImageTile8* source, double sx, double sy, double sw,
                         double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, &clip,
                              StretchBltSpan8To32);
}

bool BltTilesScaled1(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                     CImageTile1* source, double sx, double sy, double sw, double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, nullptr,
                              StretchBltSpan1To32);
}

bool BltTilesScaledClip1(const TBltInfo32& info, CImage32* target, const NRECT& clip, double dx, double dy,
                         double dw, double dh, CImageTile1* source, double sx, double sy, double sw,
                         double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, &clip,
                              StretchBltSpan1To32);
}

}  // namespace tavu
