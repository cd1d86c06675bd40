// Scaling and free rotation of tile grids, and scaling of tile grids into plain images: the kernels
// of layer and selection resampling, layer rotation and the thumbnails.
//
// Resampling runs destination row by destination row. The source rows a destination row needs
// are read once each into a plain row of values (absent tiles give zeros), and the per-column
// footprints and edge weights are worked out once per call, so the pixel loops only index arrays.
// Positions are 16.16 fixed point in 64 bits and the area sums are 64-bit: layer grids grow past
// 32767 pixels after re-framing, where 32-bit positions would wrap.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "image/blit_clip.h"
#include "image/fixed16.h"
#include "image/image_tile.h"
#include "image/normalize_clip_rect.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

// Rows of a tile grid as plain values: colour words, levels, or for 1-bit grids kSet for a set
// pixel (1 into 1-bit destinations, 255 as a coverage level into 8-bit ones).
template <class TGrid, uint8_t kSet = 1>
struct TGridRows {
    using Value = std::conditional_t<TGrid::kIs32, uint32_t, uint8_t>;
    // Held by reference, so the grid must outlive this reader.
    const TGrid& grid;

    int64_t Width() const { return grid.width; }
    int64_t Height() const { return grid.height; }

    // Whether any tile lies under source columns lo..hi of row sy.
    bool HasTiles(int64_t sy, int64_t lo, int64_t hi) const {
        // Spans wholly outside are refused before the clamping below, which would otherwise turn
        // them into edge columns. Area spans rely on this, since they may end one row or column
        // past the source.
        if (sy < 0 || sy >= Height() || hi < 0 || lo >= Width()) return false;
        lo = std::max<int64_t>(lo, 0);
        hi = std::min<int64_t>(hi, Width() - 1);
        return grid.HasTilesInRowSpan(int32_t(lo), int32_t(sy), int32_t(hi - lo));
    }

    // out[k] = the value at (lo + k, sy) for k < n; 0 outside the grid and in absent tiles.
    void Read(int64_t sy, int64_t lo, int64_t n, Value* out) const {
        // Clearing first lets the loop skip absent tiles and columns outside the grid without
        // writing anything for them.
        std::fill(out, out + n, Value(0));
        if (sy < 0 || sy >= Height()) return;
        // When the span misses the grid, from is not below to and the loop does not run.
        const int64_t from = std::max<int64_t>(lo, 0), to = std::min<int64_t>(lo + n, Width());
        constexpr int64_t kSize = TGrid::kTileSize;
        for (int64_t x = from; x < to;) {
            // Stops at the next tile boundary or the end of the span. With 128-pixel tiles,
            // columns 100 to 299 are read as 100..127, 128..255 and 256..299.
            const int64_t end = std::min(to, (x / kSize + 1) * kSize);
            const auto* tile = grid.GetTile(int32_t(x / kSize), int32_t(sy / kSize));
            if (tile) {
                const auto* row = TGrid::TileRow(tile, int32_t(sy));
                if constexpr (TGrid::kIs1) {
                    for (int64_t k = x; k < end; ++k) {
                        // Masking gives the column inside the tile because the tile size is a
                        // power of two. Bits run from the lowest up, so column 10 is bit 2 of byte
                        // 1.
                        const int64_t t = k & (kSize - 1);
                        out[k - lo] = ((row[t >> 3] >> (t & 7)) & 1) ? kSet : 0;
                    }
                } else {
                    std::memcpy(out + (x - lo), row + (x & (kSize - 1)), size_t(end - x) * sizeof(Value));
                }
            }
            x = end;
        }
    }
};

// Destination rows of a tile grid: each row is read into the grid's row buffer, changed and
// written back, so an all-zero tile column of a row creates no tile.
template <class TGrid>
struct TGridWriter {
    using Value = std::conditional_t<TGrid::kIs32, uint32_t, uint8_t>;
    TGrid& grid;
    // Set by Begin and used by Put and End, so a row must be written in that order.
    typename TGrid::RowUnit* buffer = nullptr;

    int64_t Width() const { return grid.width; }
    int64_t Height() const { return grid.height; }
    // Absent tiles already read as zero, so a row of zeros has to be written only where the span
    // has tiles whose old pixels must be cleared.
    bool NeedsZeros(int32_t y, int32_t x, int32_t w) const { return grid.HasTilesInRowSpan(x, y, w); }
    void Begin(int32_t y, int32_t x, int32_t w) {
        buffer = grid.GetRowBuffer();
        grid.ReadRowSpan(buffer, x, y, w);
    }
    // For 1-bit grids just the pixel's own bit changes, so its neighbours in the byte keep what
    // Begin read. Column 10 changes bit 2 of byte 1. In the other depths one buffer unit is one
    // pixel.
    void Put(int32_t x, Value v) {
        if constexpr (TGrid::kIs1) {
            const uint8_t mask = uint8_t(1u << (x & 7));
            buffer[x >> 3] = uint8_t(v ? (buffer[x >> 3] | mask) : (buffer[x >> 3] & ~mask));
        } else {
            buffer[x] = v;
        }
    }
    void End(int32_t y, int32_t x, int32_t w) { grid.WriteRowSpan(buffer, x, y, w); }
};

// Destination rows of a plain 32-bit or 8-bit image.
template <class TImage>
struct TImageWriter {
    using Value = std::remove_pointer_t<decltype(TImage::pixels)>;
    TImage& image;
    Value* row = nullptr;

    // An image without pixels reports a size of 0, which makes ResampleRows return before it asks
    // for a row pointer.
    int64_t Width() const { return image.pixels ? image.width : 0; }
    int64_t Height() const { return image.pixels ? image.height : 0; }
    // A plain image has no absent tiles to stand for zero, so empty rows must be stored or the old
    // pixels would show through.
    bool NeedsZeros(int32_t, int32_t, int32_t) const { return true; }
    // The pointer is to column 0, not to the start of the rectangle, because Put indexes with the
    // absolute column.
    void Begin(int32_t y, int32_t, int32_t) { row = image.GetPixelPtr(0, y); }
    void Put(int32_t x, Value v) { row[x] = v; }
    void End(int32_t, int32_t, int32_t) {}
};

// The covered source span of one destination column or row and the weights of its two ends.
struct TCoveredSpan {
    int64_t first = 0, last = 0;
    uint32_t firstWeight = 0, lastWeight = 0;  // used when first == last: lastWeight holds fe - fs
};

// Scales index and index + 1 by the 16.16 step; the whole parts are the end pixels and the top 8
// fraction bits their shares. With a step of 2.5 (163840), index 0 covers 0..2 with end weights
// 255 and 128, and index 1 covers 2..5 with 127 and 0. A span ending exactly on a pixel boundary
// thus names one pixel more, at weight 0, which can lie just past the source.
TCoveredSpan AreaSpan(int64_t index, int64_t step) {
    const int64_t f0 = index * step, f1 = (index + 1) * step;
    TCoveredSpan s;
    s.first = f0 >> 16;
    s.last = f1 >> 16;
    const uint32_t fs = uint32_t(f0 >> 8) & 255, fe = uint32_t(f1 >> 8) & 255;
    s.firstWeight = 255 - fs;
    s.lastWeight = s.first == s.last ? fe - fs : fe;
    return s;
}

// Weight of source index k inside the span: 255 inside, the edge weights at the ends.
inline uint32_t SpanWeight(const TCoveredSpan& s, int64_t k) {
    // The last pixel is tested first because, when first and last are the same, lastWeight holds
    // the width of the whole span and firstWeight must not be used.
    if (k == s.last) return s.lastWeight;
    if (k == s.first) return s.firstWeight;
    return 255;
}

// Per-column sums of one destination row. 64-bit: a strong reduction sums millions of pixels.
struct TColumnSums {
    // Here a is the sum of weighted alpha or levels, and weight is the largest value a could have
    // reached. The colours r, g and b are summed multiplied by alpha, so they are divided by a and
    // not by weight.
    uint64_t a = 0, weight = 0, r = 0, g = 0, b = 0;
};

// Maps the clipped destination rectangle back to the source through one step per axis. A
// destination row takes one of three ways: zeros when no tile lies under it, a copy of the nearest
// source pixels, or a weighted mean of the covered area. TSrc and TDst hide the storage, so grids
// and plain images share these loops.
template <class TSrc, class TDst>
void ResampleRows(const TSrc& src, TDst& dst, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t quality,
                  TProgressCallback progress, bool nearestOnly) {
    using Value = typename TSrc::Value;
    constexpr bool kColour = std::is_same_v<Value, uint32_t>;
    const int64_t dw = dst.Width(), dh = dst.Height();
    if (dw <= 0 || dh <= 0) return;
    // Source pixels per destination pixel: above 1 the picture shrinks, below 1 it grows.
    const double fx = double(src.Width()) / double(dw);
    const double fy = double(src.Height()) / double(dh);

    NRECT clip(x, y, w, h);
    // The code below takes the first and last column of the rectangle, so it needs at least one
    // column to be left after clipping.
    if (!ClipRectToSize(int32_t(dw), int32_t(dh), &clip)) return;
    const int64_t x0 = clip.x, y0 = clip.y, cw = clip.width, ch = clip.height;

    // Averaging is used for reductions and for enlargements of less than two times on both axes;
    // beyond that a destination pixel covers at most half a source pixel on one axis, and the
    // nearest pixel is taken. Going from 100 to 150 columns gives 0.67 and averages, 100 to 200
    // gives 0.5 and does not.
    const bool area = quality == 1 && !nearestOnly && fx > 0.5 && fy > 0.5;
    const int64_t tx = ToFixed16(fx), ty = ToFixed16(fy);

    // Column footprints, and the source columns the whole rectangle reads.
    std::vector<TCoveredSpan> cols(static_cast<size_t>(cw));
    for (int64_t j = 0; j < cw; ++j) {
        if (area) {
            cols[j] = AreaSpan(x0 + j, tx);
        } else {
            // The shift rounds down: with a step of 0.5, columns 0 and 1 read source column 0, and
            // columns 2 and 3 read column 1.
            cols[j].first = cols[j].last = ((x0 + j) * tx) >> 16;
        }
    }
    // Footprints move rightwards with the column, so the first start and the last end bound them
    // all. The line buffer covers just this range, and source column sx is found at sx - lo.
    const int64_t lo = cols.front().first, hi = cols.back().last;
    std::vector<Value> line(size_t(hi - lo + 1));
    std::vector<TColumnSums> sums(area ? size_t(cw) : 0);
    // The source row now held in line. When enlarging, neighbouring destination rows often map to
    // the same source row, which is then not read again.
    int64_t lineRow = -1;
    bool lineValid = false;

    for (int64_t i = y0; i < y0 + ch; ++i) {
        TCoveredSpan rows;
        if (area)
            rows = AreaSpan(i, ty);
        else
            rows.first = rows.last = (i * ty) >> 16;

        bool any = false;
        // The search ends at the first covered source row that has a tile, so rows over empty
        // areas cost no pixel work.
        for (int64_t sy = rows.first; sy <= rows.last && !any; ++sy) any = src.HasTiles(sy, lo, hi);
        const int32_t di = int32_t(i), dx = int32_t(x0), dwid = int32_t(cw);
        if (!any) {
            // Nothing but zeros under this row.
            if (dst.NeedsZeros(di, dx, dwid)) {
                dst.Begin(di, dx, dwid);
                for (int64_t j = 0; j < cw; ++j) dst.Put(int32_t(x0 + j), 0);
                dst.End(di, dx, dwid);
            }
        } else if (!area) {
            if (!lineValid || lineRow != rows.first) {
                src.Read(rows.first, lo, int64_t(line.size()), line.data());
                lineRow = rows.first;
                lineValid = true;
            }
            dst.Begin(di, dx, dwid);
            // The nearest way has the same start and end in a footprint, so first alone gives the
            // source column.
            for (int64_t j = 0; j < cw; ++j) dst.Put(int32_t(x0 + j), line[size_t(cols[j].first - lo)]);
            dst.End(di, dx, dwid);
        } else {
            // The sums belong to one destination row and must start from zero for the next.
            std::fill(sums.begin(), sums.end(), TColumnSums());
            for (int64_t sy = rows.first; sy <= rows.last; ++sy) {
                const uint32_t wy = SpanWeight(rows, sy);
                const bool edgeRow = sy == rows.first || sy == rows.last;
                // A source row without tiles is not read, but it still goes through the loops
                // below, because its weight must count: empty area makes the mean more transparent
                // or lower.
                const bool tiled = src.HasTiles(sy, lo, hi);
                if (tiled) {
                    src.Read(sy, lo, int64_t(line.size()), line.data());
                    lineValid = false;
                }
                // A pixel at the edge of the footprint counts by its share of it, one inside it whole.
                auto addEdge = [&](TColumnSums& s, int64_t sx, uint32_t columnWeight) {
                    // Without tiles under this row, line still holds an earlier source row, so
                    // zero is used in its place.
                    const Value p = tiled ? line[size_t(sx - lo)] : Value(0);
                    // The product of both shares, back on a scale of 0 to 255: two whole shares
                    // give 255 * 255 / 255 = 255, two half shares 128 * 128 / 255 = 64.
                    const uint32_t cw2 = columnWeight * wy / 255;
                    if constexpr (kColour) {
                        // The alpha is scaled by the pixel's share first and then multiplies the
                        // colours, so a transparent pixel adds weight but no colour of its own.
                        const uint64_t a = uint64_t(p >> 24) * cw2 / 255;
                        s.weight += cw2;
                        s.a += a;
                        s.r += ((p >> 16) & 255) * a;
                        s.g += ((p >> 8) & 255) * a;
                        s.b += (p & 255) * a;
                    } else {
                        s.a += uint64_t(p) * cw2 / 255;
                        s.weight += cw2;
                    }
                };
                for (int64_t j = 0; j < cw; ++j) {
                    const TCoveredSpan& c = cols[j];
                    TColumnSums& s = sums[j];
                    // In the first and last source rows the row weight may be below 255, so the
                    // shortcut for inner pixels does not hold and the pixels are weighted one by
                    // one.
                    if (edgeRow) {
                        for (int64_t sx = c.first; sx <= c.last; ++sx) addEdge(s, sx, SpanWeight(c, sx));
                        continue;
                    }
                    addEdge(s, c.first, SpanWeight(c, c.first));
                    // A footprint one column wide was counted whole by the call above. Going on
                    // would add it twice, and the count of inner pixels would be -1, which wraps
                    // in the unsigned sum.
                    if (c.last == c.first) continue;
                    // Added outside the tile test so that absent tiles take part in the mean as
                    // zeros. A footprint of 2..5 has two inner pixels and adds 510.
                    s.weight += 255 * uint64_t(c.last - c.first - 1);
                    if (tiled) {
                        // Inner pixels of inner rows have weight 255, and a value times 255 / 255
                        // is the value itself. They can therefore be added without multiplying by
                        // a weight and still agree with addEdge.
                        const Value* inside = line.data() + (c.first + 1 - lo);
                        const int64_t n = c.last - c.first - 1;
                        if constexpr (kColour) {
                            // Local sums are added to the column's totals once, after the inner
                            // loop.
                            uint64_t a = 0, r = 0, g = 0, b = 0;
                            for (int64_t k = 0; k < n; ++k) {
                                const uint32_t q = inside[k], qa = q >> 24;
                                a += qa;
                                r += ((q >> 16) & 255) * qa;
                                g += ((q >> 8) & 255) * qa;
                                b += (q & 255) * qa;
                            }
                            s.a += a;
                            s.r += r;
                            s.g += g;
                            s.b += b;
                        } else {
                            uint64_t a = 0;
                            for (int64_t k = 0; k < n; ++k) a += inside[k];
                            s.a += a;
                        }
                    }
                    // This pixel may lie just past the source when the footprint ends on its edge;
                    // its weight is then 0 and the value read is zero.
                    addEdge(s, c.last, SpanWeight(c, c.last));
                }
            }
            dst.Begin(di, dx, dwid);
            for (int64_t j = 0; j < cw; ++j) {
                const TColumnSums& s = sums[j];
                Value v = 0;
                // A sum of zero means a fully transparent or empty footprint and leaves 0. It also
                // guards the divisions: a grows only from pixels that add weight, so weight is not
                // zero when a is not.
                if (s.a != 0) {
                    if constexpr (kColour) {
                        // Dividing the colours by the alpha sum undoes their multiplication by
                        // alpha. One opaque red pixel and one transparent pixel of equal weight
                        // give a = 255 and weight = 510: alpha becomes 127, while red stays 65025
                        // / 255 = 255.
                        v = uint32_t(((s.a * 255 / s.weight) & 255) << 24) |
                            uint32_t(((s.r / s.a) & 255) << 16) | uint32_t(((s.g / s.a) & 255) << 8) |
                            uint32_t((s.b / s.a) & 255);
                    } else {
                        v = Value(s.a * 255 / s.weight);
                    }
                }
                dst.Put(int32_t(x0 + j), v);
            }
            dst.End(di, dx, dwid);
        }
        // Reported for skipped and zeroed rows too, so the count runs steadily from 1 to the
        // clipped height.
        ReportProgressRatio(progress, int32_t(i - y0 + 1), int32_t(ch));
    }
}

// The destination rectangle that shows a source rectangle, by the size ratios.
void MapSourceRect(double mx, double my, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    // The position is truncated, and the size gets 1 added before truncation so that a thin
    // rectangle does not vanish. At a ratio of 0.25, x = 9 and w = 3 become 2 and int(1.75) = 1.
    const int32_t rx = TruncToInt32(mx * *x), ry = TruncToInt32(my * *y);
    const int32_t rw = TruncToInt32(*w * mx + 1), rh = TruncToInt32(*h * my + 1);
    *x = rx;
    *y = ry;
    *w = rw;
    *h = rh;
}

// An empty source gives 0 instead of a division by zero. MapSourceRect then yields one pixel at
// the origin, which ResampleRows treats as having no tiles under it.
double Ratio(int64_t a, int64_t b) {
    return b == 0 ? 0.0 : double(a) / double(b);
}

}  // namespace

#define TILE_TEMPLATE template <class TImage, int TileSize, class TPixel, class TPixel2>
#define TILE_CLASS CImageTile<TImage, TileSize, TPixel, TPixel2>

// The rectangle is in destination pixels and limits what is written; the scale still comes from
// the full sizes of both grids. For 1-bit grids kIs1 forces the nearest pixel, since one bit
// cannot hold a mean.
TILE_TEMPLATE
void TILE_CLASS::ResampleRectFrom(const CImageTile& source, int32_t x, int32_t y, int32_t w, int32_t h,
                                  uint8_t quality, TProgressCallback progress) {
    TGridRows<CImageTile> src{source};
    TGridWriter<CImageTile> dst{*this};
    ResampleRows(src, dst, x, y, w, h, quality, progress, kIs1);
}

// Here the rectangle is in source pixels, for refreshing the part of the destination that a
// changed source area shows in.
TILE_TEMPLATE
void TILE_CLASS::ResampleFromRect(const CImageTile& source, int32_t x, int32_t y, int32_t w, int32_t h,
                                  uint8_t quality, TProgressCallback progress) {
    MapSourceRect(Ratio(width, source.width), Ratio(height, source.height), &x, &y, &w, &h);
    ResampleRectFrom(source, x, y, w, h, quality, progress);
}

// Works backwards: for the first pixel of a destination row it finds the source position by
// scaling and turning about the centre, and gives DrawTurned that start and the step per column.
// The source point (cx, cy) lands on the destination's centre. As scale divides, a larger one
// enlarges the picture.
TILE_TEMPLATE
void TILE_CLASS::RotateFrom(const CImageTile& source, double angle, double scale, bool antialias,
                            const double* scalePair, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx,
                            int32_t cy, TProgressCallback progress) {
    if (scale == 0) return;
    if (!NormalizeClipRect(int32_t(width), int32_t(height), &x, &y, &w, &h)) return;
    // Without a pair both axes use 1. The first factor stretches source distances along
    // destination columns, the second along rows.
    const double p0 = scalePair ? scalePair[0] : 1.0, p1 = scalePair ? scalePair[1] : 1.0;
    const double ca = std::cos(angle), sa = std::sin(angle);
    // One column to the right moves p0 / scale along the unturned axis, which the rotation splits
    // into cosine and sine parts. These are the same for the whole call.
    const int64_t stepX = ToFixed16(p0 / scale * ca), stepY = ToFixed16(p0 / scale * sa);
    const int32_t halfW = int32_t(width / 2), halfH = int32_t(height / 2);
    std::vector<TTurnedRow> rows(static_cast<size_t>(h));
    for (int32_t row = y; row < y + h; ++row) {
        // The start is worked out anew in floating point for each row, so rounding in the
        // fixed-point steps does not build up from row to row. At angle 0, scale 2 and width 200,
        // column 0 gives u = -50 and a step of 0.5.
        const double u = double(x - halfW) * p0 / scale, v = double(row - halfH) * p1 / scale;
        const double ur = u * ca - v * sa, vr = u * sa + v * ca;
        TTurnedRow& line = rows[size_t(row - y)];
        line.begin = x;
        line.end = x + w;
        // The half added to both coordinates moves the position from a pixel's corner to its
        // middle.
        line.u = ToFixed16(ur + cx + 0.5);
        line.v = ToFixed16(vr + cy + 0.5);
        line.du = stepX;
        line.dv = stepY;
    }
    TTurnedPaint paint;
    paint.bilinear = antialias;
    // Entry 0 of rows belongs to destination row y, so y and h must be the values the list was
    // built with.
    DrawTurned(source, rows.data(), y, h, paint, progress);
}

// Turns into the whole destination grid; cx and cy keep their meaning as the source point shown at
// its centre.
TILE_TEMPLATE
void TILE_CLASS::RotateFrom(const CImageTile& source, double angle, double scale, bool antialias,
                            const double* scalePair, int32_t cx, int32_t cy, TProgressCallback progress) {
    RotateFrom(source, angle, scale, antialias, scalePair, 0, 0, int32_t(width), int32_t(height), cx, cy,
               progress);
}

#undef TILE_TEMPLATE
#undef TILE_CLASS

// The member templates are defined in this source file, so other files can link only to the
// versions instantiated here. A kernel added above needs its line in this list as well.
#define TILE_KERNELS(...)                                                                                 \
    template void CImageTile<__VA_ARGS__>::ResampleRectFrom(const CImageTile&, int32_t, int32_t, int32_t, \
                                                            int32_t, uint8_t, TProgressCallback);         \
    template void CImageTile<__VA_ARGS__>::ResampleFromRect(const CImageTile&, int32_t, int32_t, int32_t, \
                                                            int32_t, uint8_t, TProgressCallback);         \
    template void CImageTile<__VA_ARGS__>::RotateFrom(const CImageTile&, double, double, bool,            \
                                                      const double*, int32_t, int32_t, int32_t, int32_t,  \
                                                      int32_t, int32_t, TProgressCallback);               \
    template void CImageTile<__VA_ARGS__>::RotateFrom(const CImageTile&, double, double, bool,            \
                                                      const double*, int32_t, int32_t, TProgressCallback);

TILE_KERNELS(CImage32, 128, TBpp32, TBpp32)
TILE_KERNELS(CImage8, 128, TBpp8, TBpp8)
TILE_KERNELS(CImage1, 128, TBpp1, TBpp8)

#undef TILE_KERNELS

// Plain images as destinations.

bool CImage32::ResampleFromRect(const CImage32& source, int32_t x, int32_t y, int32_t w, int32_t h,
                                uint8_t quality, TProgressCallback progress) {
    // The source rectangle is mapped by the same rule as for the grids, and the result of the
    // resampling is passed on to the caller.
    MapSourceRect(Ratio(width, source.width), Ratio(height, source.height), &x, &y, &w, &h);
    return ResampleRectFrom(source, x, y, w, h, quality, progress);
}

// The rectangle is in destination pixels. Rows of the rectangle with no source tiles are
// overwritten with zeros, so the image need not be cleared before.
void CImage32::ResampleRectFromTiles(const CImageTile32& source, int32_t x, int32_t y, int32_t w, int32_t h,
                                     uint8_t quality, TProgressCallback progress) {
    TGridRows<CImageTile32> src{source};
    TImageWriter<CImage32> dst{*this};
    ResampleRows(src, dst, x, y, w, h, quality, progress, false);
}

void CImage32::ResampleFromRect(const CImageTile32& source, int32_t x, int32_t y, int32_t w, int32_t h,
                                uint8_t quality, TProgressCallback progress) {
    MapSourceRect(Ratio(width, source.width), Ratio(height, source.height), &x, &y, &w, &h);
    ResampleRectFromTiles(source, x, y, w, h, quality, progress);
}

// Maps the rectangle and resamples in one step, averaging levels when quality is 1.
void CImage8::ResampleFromRect(const CImageTile8& source, int32_t x, int32_t y, int32_t w, int32_t h,
                               uint8_t quality, TProgressCallback progress) {
    MapSourceRect(Ratio(width, source.width), Ratio(height, source.height), &x, &y, &w, &h);
    TGridRows<CImageTile8> src{source};
    TImageWriter<CImage8> dst{*this};
    ResampleRows(src, dst, x, y, w, h, quality, progress, false);
}

void CImage8::ResampleRectFromTiles1(const CImageTile1& source, int32_t x, int32_t y, int32_t w, int32_t h,
                                     uint8_t quality, TProgressCallback progress) {
    // Set pixels are read as 255, so averaging gives coverage: a footprint half filled with set
    // pixels becomes 127. The nearest way gives just 0 or 255.
    TGridRows<CImageTile1, 255> src{source};
    TImageWriter<CImage8> dst{*this};
    ResampleRows(src, dst, x, y, w, h, quality, progress, false);
}

void CImage8::ResampleFromRect(const CImageTile1& source, int32_t x, int32_t y, int32_t w, int32_t h,
                               uint8_t quality, TProgressCallback progress) {
    MapSourceRect(Ratio(width, source.width), Ratio(height, source.height), &x, &y, &w, &h);
    ResampleRectFromTiles1(source, x, y, w, h, quality, progress);
}

}  // namespace tavu
