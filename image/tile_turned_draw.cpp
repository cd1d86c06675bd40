// Drawing one tile grid into another along straight sampling lines, destination tile by
// destination tile: the kernel under the layer turn by an angle and the layer transform.
//
// Each row is first cut to the pixels whose samples can touch the source, so positions are only
// formed where they are meaningful. A destination tile then takes the part of every row that
// crosses it: when no source tile lies under the positions those parts reach, the tile is passed
// over; an absent tile is made without clearing and each of its pixels written once (a sample or
// a zero), and given back when every sample was zero; a present tile has its non-zero samples
// painted pixel by pixel. The bilinear samples of 32-bit grids go to the vector span over tiles
// (bilinear_span.h) where their blocks lie wholly inside the source and the grid is small enough
// for 32-bit positions; the rest take the rule below. Tiles are independent, so the worker
// threads share them out and every count gives the same pixels.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/bilinear_span.h"
#include "image/fixed16.h"
#include "image/image_tile.h"
#include "image/parallel_for.h"
#include "image/plot_pixel.h"
#include "image/simd_level.h"

namespace tavu {

namespace {

// A destination row cut to the samples that may be non-zero, [begin, end), and within them to
// the bilinear blocks wholly inside the source, [inner, innerEnd).
struct TRowRun {
    TTurnedRow line;
    int32_t begin = 0, end = 0, inner = 0, innerEnd = 0;

    int64_t U(int32_t x) const { return line.u + int64_t(x - line.begin) * line.du; }
    int64_t V(int32_t x) const { return line.v + int64_t(x - line.begin) * line.dv; }
};

// A bilinear sample is non-zero only while its block touches the source, from one pixel before
// its first column and row; a nearest sample only on the source.
TRowRun CutRow(const TTurnedRow& line, int32_t width, int64_t sourceW, int64_t sourceH, bool bilinear) {
    TRowRun run;
    run.line = line;
    int64_t first = std::max<int64_t>(0, line.begin) - line.begin;
    int64_t last = std::min<int64_t>(width, line.end) - line.begin;
    const int64_t lo = bilinear ? -kFixedOne : 0;
    NarrowStepRun(line.u, line.du, lo, sourceW << 16, &first, &last);
    NarrowStepRun(line.v, line.dv, lo, sourceH << 16, &first, &last);
    if (first >= last) return run;
    run.begin = int32_t(line.begin + first);
    run.end = int32_t(line.begin + last);
    run.inner = run.innerEnd = run.end;
    if (bilinear) {
        int64_t inner = first, innerEnd = last;
        NarrowStepRun(line.u, line.du, 0, (sourceW - 1) << 16, &inner, &innerEnd);
        NarrowStepRun(line.v, line.dv, 0, (sourceH - 1) << 16, &inner, &innerEnd);
        if (inner < innerEnd) {
            run.inner = int32_t(line.begin + inner);
            run.innerEnd = int32_t(line.begin + innerEnd);
        }
    }
    return run;
}

// The bilinear rule of CImageTile::SampleBilinear at a 64-bit position, reading the block's four
// pixels through read(x, y): 8-bit weights summing to 255, colours weighted by alpha.
template <class TValue, class TRead>
inline TValue BilinearOf(int64_t px, int64_t py, TRead read) {
    const uint32_t fx = uint32_t(px >> 8) & 255, fy = uint32_t(py >> 8) & 255;
    const uint32_t w00 = ((256 - fx) * (255 - fy)) >> 8;
    const uint32_t w10 = ((fx + 1) * (255 - fy)) >> 8;
    const uint32_t w01 = ((256 - fx) * fy) >> 8;
    const uint32_t w11 = 255 - w00 - w10 - w01;
    const int64_t x0 = px >> 16, y0 = py >> 16;
    const uint32_t p00 = read(x0, y0), p10 = read(x0 + 1, y0), p01 = read(x0, y0 + 1),
                   p11 = read(x0 + 1, y0 + 1);
    if constexpr (sizeof(TValue) == 1) {
        return TValue((w00 * p00 + w10 * p10 + w01 * p01 + w11 * p11) / 255);
    } else {
        const uint32_t a00 = (p00 >> 24) * w00, a10 = (p10 >> 24) * w10;
        const uint32_t a01 = (p01 >> 24) * w01, a11 = (p11 >> 24) * w11;
        const uint32_t sa = a00 + a10 + a01 + a11;
        if (sa == 0) return 0;
        auto channel = [&](int shift) {
            return (((p00 >> shift) & 255) * a00 + ((p10 >> shift) & 255) * a10 +
                    ((p01 >> shift) & 255) * a01 + ((p11 >> shift) & 255) * a11) /
                   sa;
        };
        return ((sa / 255) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
}

// Zeros enough for a tile of any depth: what an absent tile reads as.
const uint8_t* ZeroTile() {
    static const std::vector<uint64_t> zeros(CImageTile32::kTileBytes / 8, 0);
    return reinterpret_cast<const uint8_t*>(zeros.data());
}

// What every tile of one drawing shares: the source, how it is sampled, and the data of each
// source tile slot in one table (zeros for an absent tile), so that a read inside the source is a
// lookup and an index with no tests.
template <class TGrid>
struct TTurnedSampler {
    using Value = typename TGrid::Value;
    using Unit = typename TGrid::RowUnit;
    static constexpr int32_t kShift = TGrid::kTileShift, kMask = TGrid::kTileMask;
    const TGrid& source;
    bool bilinear = false;
    bool vector = false;
    std::vector<const Unit*> tileData;

    TTurnedSampler(const TGrid& grid, const TTurnedPaint& how) : source(grid) {
        bilinear = how.bilinear && !TGrid::kIs1;
        // Lane positions are 32-bit: the source below 32768 pixels a side.
        vector = TGrid::kIs32 && bilinear && GetSimdLevel() == TSimdLevel::Avx2 && grid.width < 32768 &&
                 grid.height < 32768;
        const Unit* zeros = reinterpret_cast<const Unit*>(ZeroTile());
        tileData.resize(size_t(grid.tileSlots));
        for (int32_t i = 0; i < grid.tileSlots; ++i)
            tileData[size_t(i)] =
                grid.tiles[i] ? reinterpret_cast<const Unit*>(grid.tiles[i]->pixels) : zeros;
    }

    // The pixel at (x, y), which lies inside the source.
    Value At(int64_t x, int64_t y) const {
        const Unit* tile = tileData[size_t((y >> kShift) * source.tilesAcross + (x >> kShift))];
        if constexpr (TGrid::kIs1) {
            const int64_t tx = x & kMask;
            return Value((tile[(y & kMask) * int64_t(TGrid::kTileRowBytes) + (tx >> 3)] >> (tx & 7)) & 1);
        } else {
            return tile[((y & kMask) << kShift) | (x & kMask)];
        }
    }

    Value Sample(const TRowRun& run, int32_t x) const {
        const int64_t px = run.U(x), py = run.V(x);
        if constexpr (!TGrid::kIs1) {
            if (bilinear) {
                if (x >= run.inner && x < run.innerEnd)
                    return BilinearOf<Value>(px, py, [this](int64_t sx, int64_t sy) { return At(sx, sy); });
                // A block at the edge reads 0 beyond the source.
                return BilinearOf<Value>(px, py, [this](int64_t sx, int64_t sy) {
                    return sx < 0 || sy < 0 || sx >= int64_t(source.width) || sy >= int64_t(source.height)
                               ? Value(0)
                               : At(sx, sy);
                });
            }
        }
        return At(px >> 16, py >> 16);
    }

    // The samples of pixels a .. b - 1 of the row into out; answers them ORed together.
    uint32_t Samples(const TRowRun& run, int32_t a, int32_t b, Value* out) const {
        uint32_t any = 0;
        int32_t x = a;
        if constexpr (TGrid::kIs32) {
            const int32_t from = std::clamp(run.inner, a, b), to = std::clamp(run.innerEnd, from, b);
            // Steps of 2^27 and more could carry a group's last lane past 32 bits.
            if (vector && from < to &&
                std::max(std::abs(run.line.du), std::abs(run.line.dv)) < (int64_t(1) << 27)) {
                for (; x < from; ++x) any |= out[x - a] = Sample(run, x);
                TTileTurnedSpan span;
                span.tiles = tileData.data();
                span.across = source.tilesAcross;
                span.zeros = reinterpret_cast<const uint32_t*>(ZeroTile());
                span.u = int32_t(run.U(from));
                span.v = int32_t(run.V(from));
                span.du = int32_t(run.line.du);
                span.dv = int32_t(run.line.dv);
                x = from + BilinearTileTurnedSpan(span, out + (from - a), to - from, &any);
            }
        }
        for (; x < b; ++x) any |= out[x - a] = Sample(run, x);
        return any;
    }

    // Whether a source tile lies under the positions that pixels a .. b - 1 of the rows reach.
    bool Reaches(const TRowRun* runs, int32_t count, int32_t a, int32_t b) const {
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
        for (int32_t i = 0; i < count; ++i) {
            const TRowRun& run = runs[i];
            const int32_t from = std::max(run.begin, a), to = std::min(run.end, b);
            if (from >= to) continue;
            // Positions along a row are a straight line: its ends bound it.
            for (int32_t x : {from, to - 1}) {
                x0 = std::min(x0, run.U(x) >> 16);
                x1 = std::max(x1, run.U(x) >> 16);
                y0 = std::min(y0, run.V(x) >> 16);
                y1 = std::max(y1, run.V(x) >> 16);
            }
        }
        if (x1 == INT64_MIN) return false;
        if (bilinear) {
            ++x1;
            ++y1;
        }
        x0 = std::max<int64_t>(x0, 0);
        y0 = std::max<int64_t>(y0, 0);
        x1 = std::min<int64_t>(x1, int64_t(source.width) - 1);
        y1 = std::min<int64_t>(y1, int64_t(source.height) - 1);
        if (x0 > x1 || y0 > y1) return false;
        for (int64_t r = y0 >> TGrid::kTileShift; r <= y1 >> TGrid::kTileShift; ++r)
            for (int64_t c = x0 >> TGrid::kTileShift; c <= x1 >> TGrid::kTileShift; ++c)
                if (source.GetTile(int32_t(c), int32_t(r))) return true;
        return false;
    }
};

}  // namespace

#define TILE_TEMPLATE template <class TImage, int TileSize, class TPixel, class TPixel2>
#define TILE_CLASS CImageTile<TImage, TileSize, TPixel, TPixel2>

TILE_TEMPLATE
void TILE_CLASS::DrawTurned(const CImageTile& source, const TTurnedRow* rows, int32_t y, int32_t h,
                            const TTurnedPaint& paint, TProgressCallback progress) {
    if (&source == this) {
        // Samples must not see what this drawing has already written.
        CImageTile copy;
        copy.Copy(source);
        DrawTurned(copy, rows, y, h, paint, progress);
        return;
    }
    if (!rows || h <= 0 || !tiles || !source.tiles) return;
    const int32_t top = std::max(y, 0);
    const int32_t bottom = int32_t(std::min<int64_t>(int64_t(y) + h, height));
    if (top >= bottom) return;
    const TTurnedSampler<CImageTile> sampler(source, paint);
    const int64_t sourceW = source.width, sourceH = source.height;
    std::vector<TRowRun> runs(kTileSize);

    for (int32_t band = top >> kTileShift; band <= (bottom - 1) >> kTileShift; ++band) {
        const int32_t bandTop = band << kTileShift;
        int32_t left = INT32_MAX, right = INT32_MIN;
        for (int32_t i = 0; i < kTileSize; ++i) {
            const int32_t row = bandTop + i;
            runs[size_t(i)] = row < top || row >= bottom
                                  ? TRowRun()
                                  : CutRow(rows[row - y], int32_t(width), sourceW, sourceH, sampler.bilinear);
            if (runs[size_t(i)].begin < runs[size_t(i)].end) {
                left = std::min(left, runs[size_t(i)].begin);
                right = std::max(right, runs[size_t(i)].end);
            }
        }
        if (left < right) {
            const int32_t firstColumn = left >> kTileShift;
            ParallelFor(((right - 1) >> kTileShift) - firstColumn + 1, [&](int32_t i) {
                const int32_t column = firstColumn + i;
                const int32_t x0 = column << kTileShift, x1 = x0 + kTileSize;
                if (!sampler.Reaches(runs.data(), kTileSize, x0, x1)) return;
                const int64_t index = int64_t(band) * tilesAcross + column;
                TImage* tile = tiles[index];
                const bool made = !tile;
                if (made) tile = CreateTile(index, false);
                Value samples[kTileSize];
                uint32_t any = 0;
                for (int32_t ty = 0; ty < kTileSize; ++ty) {
                    const TRowRun& run = runs[size_t(ty)];
                    const int32_t a = std::max(run.begin, x0), b = std::min(run.end, x1);
                    RowUnit* out = TileRow(tile, ty);
                    if (a >= b) {
                        if (made) std::memset(out, 0, kTileRowBytes);
                        continue;
                    }
                    if constexpr (kIs1) {
                        any |= sampler.Samples(run, a, b, samples);
                        if (made) std::memset(out, 0, kTileRowBytes);
                        for (int32_t k = 0; k < b - a; ++k) {
                            const int32_t tx = (a + k) & kTileMask;
                            if (samples[k]) out[tx >> 3] = uint8_t(out[tx >> 3] | (1u << (tx & 7)));
                        }
                    } else if (made && (!kIs32 || paint.opacity == 255)) {
                        // Onto nothing, every paint stores the sample (the ink of a level v onto
                        // 0 gives v).
                        std::memset(out, 0, size_t(a - x0) * sizeof(Value));
                        any |= sampler.Samples(run, a, b, out + (a - x0));
                        std::memset(out + (b - x0), 0, size_t(x1 - b) * sizeof(Value));
                    } else {
                        any |= sampler.Samples(run, a, b, samples);
                        if (made) std::memset(out, 0, kTileRowBytes);
                        for (int32_t k = 0; k < b - a; ++k) {
                            const Value s = samples[k];
                            if (!s) continue;
                            const int32_t tx = (a + k) & kTileMask;
                            if constexpr (kIs32) {
                                PlotPixelOnTransparent32(tile, tx, ty, s, paint.opacity);
                            } else if (paint.ink) {
                                out[tx] = s == 255 ? 255 : uint8_t((255u * s + (255u - s) * out[tx]) / 255u);
                            } else {
                                out[tx] = s;
                            }
                        }
                    }
                }
                // No sample was drawn: the tile made for them goes back.
                if (made && !any) DeleteTile(column, band);
            });
        }
        ReportProgressRatio(progress, std::min(bottom, bandTop + kTileSize) - top, bottom - top);
    }
}

#undef TILE_TEMPLATE
#undef TILE_CLASS

template void CImageTile<CImage32, 128, TBpp32, TBpp32>::DrawTurned(const CImageTile&, const TTurnedRow*,
                                                                    int32_t, int32_t, const TTurnedPaint&,
                                                                    TProgressCallback);
template void CImageTile<CImage8, 128, TBpp8, TBpp8>::DrawTurned(const CImageTile&, const TTurnedRow*,
                                                                 int32_t, int32_t, const TTurnedPaint&,
                                                                 TProgressCallback);
template void CImageTile<CImage1, 128, TBpp1, TBpp8>::DrawTurned(const CImageTile&, const TTurnedRow*,
                                                                 int32_t, int32_t, const TTurnedPaint&,
                                                                 TProgressCallback);

}  // namespace tavu
