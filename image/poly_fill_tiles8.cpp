/*
 * Turns polygon sides into horizontal spans and draws them into an 8-bit tile grid. The polygon
 * and ring fills gather their sides in FillRings, which fits the row range to the grid and calls
 * ScanRows; the row scanners pass the caller's side list straight to ScanRows. For a row it takes,
 * ScanRows collects and sorts the crossings on one or four sample lines, turns them into spans by
 * the chosen rule and hands these to WholeRow or SubRows. Both reach the grid through CGridRow, so
 * a row outside the grid is scanned but not written.
 */
#include "image/poly_fill_tiles8.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "image/image8.h"
#include "image/poly_crossings.h"
#include "image/poly_sides.h"
#include "image/row_kernel8.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

using Ring = std::vector<CVector2<double>>;

// Whole pixels a..b of a span: the pixels whose centres lie in (x0, x1], at least pixel a.
void IntegerSpan(double x0, double x1, int32_t* a, int32_t* b) {
    *a = TruncToInt32(x0 + 0.5);
    // Both ends are rounded and the last pixel dropped, so 10 to 20 gives pixels 10 to 19, and a
    // span going on from 20 starts at pixel 20. A span too thin to reach the next rounded position
    // has n = 0 and still takes pixel a.
    int32_t n = TruncToInt32(x1 + 0.5) - *a;
    if (n > 0) --n;
    *b = *a + n;
    if (*b < *a) std::swap(*a, *b);
}

// Draws one span into a byte row `width` wide at `value` and `opacity`.
void DrawSpan(uint8_t* row, int32_t width, double x0, double x1, uint8_t value, uint8_t opacity, bool fractional) {
    TFillInfo8 info;
    info.mode = 3;
    info.opacity = opacity;
    info.value = value;
    if (fractional) {
        FillSpanAA8(info, row, width, x0, x1);
        return;
    }
    int32_t a, b;
    IntegerSpan(x0, x1, &a, &b);
    // Without this test a span wholly outside would leave the clamps below with a pixel count of
    // zero or less.
    if (b < 0 || a >= width) return;
    a = std::max(a, 0);
    b = std::min(b, width - 1);
    FillSpan8(info, row, a, b - a + 1);
}

int32_t FloorInt(double v) {
    return TruncToInt32(std::floor(v));
}
int32_t CeilInt(double v) {
    return TruncToInt32(std::ceil(v));
}

// The grid row through its row buffer: read once over the columns the row's spans touch,
// changed, written back.
class CGridRow {
public:
    CGridRow(CImageTile8* grid, int32_t y) : grid_(grid), y_(y) {}
    bool Inside() const { return y_ >= 0 && uint32_t(y_) < grid_->height; }
    // Reads the columns a..b (clamped to the grid); null when the row or the columns miss it.
    uint8_t* Open(int32_t a, int32_t b) {
        // A null answer leaves a_ and b_ as they were, so Close may only follow an Open that
        // returned a buffer.
        if (!Inside() || b < 0 || a >= int32_t(grid_->width)) return nullptr;
        a_ = std::max(a, 0);
        b_ = std::min(b, int32_t(grid_->width) - 1);
        uint8_t* row = grid_->GetRowBuffer();
        grid_->ReadRowSpan(row, a_, y_, b_ - a_ + 1);
        return row;
    }
    // Writes back just the columns that Open read, since nothing loaded the rest of the buffer for
    // this row.
    void Close() { grid_->WriteRowSpan(grid_->GetRowBuffer(), a_, y_, b_ - a_ + 1); }

private:
    CImageTile8* grid_;
    int32_t y_, a_ = 0, b_ = -1;
};

// A filled stretch of one sample line, in grid units and not yet clipped to the grid width.
struct TSpan {
    double x0, x1;
};

// The spans of one sample line: even-odd pairs, or the non-zero intervals with the seam rule
// (a span starting exactly where the last drawn one ended starts at its whole pixel, so the shared
// pixel is covered once, fully).
void EvenOddSpans(const CPolyCrossings& xs, std::vector<TSpan>* out) {
    out->clear();
    // Crossings at 10, 20, 50 and 60 give the spans 10 to 20 and 50 to 60. A last crossing without
    // a partner is ignored.
    for (int32_t k = 0; k + 1 < xs.Count(); k += 2)
        if (xs[k].x != xs[k + 1].x) out->push_back({xs[k].x, xs[k + 1].x});
}

void WindingSpans(const CPolyCrossings& xs, std::vector<TSpan>* out) {
    out->clear();
    double seam = kPolyNoSeam;
    int32_t winding = 0;
    for (int32_t l = 0; l + 1 < xs.Count(); ++l) {
        // Added before the zero-width test, because coincident crossings still change the winding
        // of the intervals to their right.
        winding += xs[l].winding;
        double x0 = xs[l].x;
        const double x1 = xs[l + 1].x;
        if (x0 == x1 || winding == 0) continue;
        // With crossings at 0.5, 5.5 and 10.5 and a winding that is not zero between them, the
        // second span becomes 5 to 10.5. Otherwise pixel 5 would be blended from two halves and
        // come out lighter than its neighbours.
        if (x0 == seam) x0 = std::trunc(x0);
        seam = x1;
        out->push_back({x0, x1});
    }
}

// Whole-row mode: the spans of line y drawn straight into the grid.
void WholeRow(CImageTile8* grid, int32_t y, const std::vector<TSpan>& spans, uint8_t value, uint8_t opacity,
              TPolyFillParam& param) {
    const int32_t W = int32_t(grid->width);
    int32_t lo = std::numeric_limits<int32_t>::max(), hi = std::numeric_limits<int32_t>::min();
    for (const TSpan& s : spans) {
        const double x0 = std::max(s.x0, 0.0), x1 = std::min(s.x1, double(W));
        param.touched.UnionPoint(FloorInt(x0), y);
        param.touched.UnionPoint(CeilInt(x1), y);
        // The opened columns reach one further on each side to allow for the rounding in DrawSpan:
        // a span from 10 to 20 opens 9 to 21.
        lo = std::min(lo, TruncToInt32(x0 + (param.fractional ? 0.0 : 0.5)) - 1);
        hi = std::max(hi, TruncToInt32(x1) + 1);
    }
    if (spans.empty()) return;
    CGridRow row(grid, y);
    // One read and one write serve all spans of the row, so later spans blend over what earlier
    // ones left in the buffer.
    uint8_t* buffer = row.Open(lo, hi);
    if (!buffer) return;
    for (const TSpan& s : spans) {
        const double x0 = std::max(s.x0, 0.0), x1 = std::min(s.x1, double(W));
        // A span wholly left of the grid has x0 = 0 and a negative x1 after clipping, and one
        // wholly right has x0 >= W; both are dropped here.
        if (x0 < x1) DrawSpan(buffer, W, x0, x1, value, opacity, param.fractional);
    }
    row.Close();
}

// Sub-row mode: the four lines drawn into the coverage rows at `opacity`, then the grid row
// blended towards value by the mean coverage over [minX, maxX].
void SubRows(CImageTile8* grid, CImage8* coverage, int32_t y, const std::vector<TSpan> (&spans)[kPolySubRows],
             uint8_t value, uint8_t opacity, TPolyFillParam& param, bool integerExtent) {
    const int32_t W = int32_t(grid->width);
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX;
    bool any = false;
    for (int32_t k = 0; k < kPolySubRows; ++k) {
        for (const TSpan& s : spans[k]) {
            // The opacity is drawn as the coverage value, at full strength, so the mean below
            // already contains it: at opacity 128 a fully covered pixel averages 128, not 255.
            DrawSpan(coverage->pixels + coverage->RowOffset(k), W, s.x0, s.x1, opacity, 255, param.fractional);
            minX = std::min(minX, integerExtent ? std::trunc(s.x0) : s.x0);
            maxX = std::max(maxX, integerExtent ? std::trunc(s.x1) : s.x1);
            any = true;
        }
    }
    if (!any) return;
    // The extent is brought into 0..W - 1 because the loop below indexes the coverage rows and the
    // grid row with it.
    minX = std::clamp(minX, 0.0, double(std::max(W - 1, 0)));
    maxX = std::clamp(maxX, 0.0, double(std::max(W - 1, 0)));
    const int32_t from = TruncToInt32(minX);
    uint8_t* c[kPolySubRows];
    for (int32_t k = 0; k < kPolySubRows; ++k) c[k] = coverage->pixels + coverage->RowOffset(k);
    CGridRow row(grid, y);
    uint8_t* buffer = row.Open(from, TruncToInt32(maxX));
    for (int32_t x = from; x <= maxX; ++x) {
        // The sum needs more than a byte, as four full sub-rows add up to 1020. One full sub-row
        // out of four gives 255 / 4 = 63.
        const uint32_t a = (uint32_t(c[0][x]) + c[1][x] + c[2][x] + c[3][x]) / 4;
        // Zeroed while reading, even when the grid row could not be opened, because the next grid
        // row draws into the same four coverage rows.
        c[0][x] = c[1][x] = c[2][x] = c[3][x] = 0;
        if (!buffer || a == 0) continue;
        uint8_t& p = buffer[x];
        // The blend rounds down: value 100 with a = 128 over a pixel of 200 gives (12800 + 25400)
        // / 255 = 149.
        p = a == 255 ? value : uint8_t((value * a + p * (255 - a)) / 255);
    }
    if (buffer) row.Close();
    param.touched.UnionPoint(FloorInt(minX), y);
    param.touched.UnionPoint(CeilInt(maxX), y);
}

// The row loop behind both rules; kWinding picks how sorted crossings become spans. It answers 1
// without scanning when the grid is null or has no tile storage, and 0 when the coverage buffer
// cannot be sized or the progress callback stops it. Rows finished before a stop stay drawn.
template <bool kWinding>
int32_t ScanRows(CImageTile8* grid, const CPolySides& sides, uint8_t value, uint8_t opacity, TPolyFillParam& param,
                 int32_t yFirst, int32_t yLast) {
    if (!grid || !grid->tiles) return 1;
    CImage8 coverage;
    if (param.subRows) {
        if (!coverage.Resize(std::max<int32_t>(int32_t(grid->width), 1), kPolySubRows)) return 0;
        coverage.Fill(0);
    }
    CPolySides band;
    bool haveBand = false;
    CPolyCrossings xs;
    std::vector<TSpan> spans[kPolySubRows];
    // The counter has 64 bits so that ++y cannot overflow when yLast is the largest int32_t.
    for (int64_t y = yFirst; y <= yLast; ++y) {
        if (param.halfRows && (y & 1)) continue;
        // Asked before the row is drawn and after the halfRows test, so skipped rows are not
        // reported.
        if (param.progress && !ReportProgressRatio(param.progress, int32_t(y - yFirst), int32_t(yLast - yFirst + 1)))
            return 0;
        // The first row selects its sides wherever it lies, later ones at multiples of
        // kPolyBandRows. Starting at row 9, the first selection reaches down to y = 25 and is
        // replaced at row 16. Those multiples are even, so halfRows never skips a reselection.
        if (!haveBand || y % kPolyBandRows == 0) {
            band.sides.clear();
            sides.SelectSidesInBand(&band, double(y), double(kPolyBandRows));
            // Slopes are computed on the copies in the band, so the list passed in needs none.
            band.ComputeSlopes();
            haveBand = true;
        }
        if (!param.subRows) {
            xs.Collect(band, double(y));
            // An odd count cannot be paired, as when the given sides do not form closed outlines;
            // the row is then left as it was.
            if (xs.Count() == 0 || (xs.Count() & 1)) continue;
            xs.Sort();
            if (kWinding) {
                WindingSpans(xs, &spans[0]);
            } else {
                EvenOddSpans(xs, &spans[0]);
            }
            WholeRow(grid, int32_t(y), spans[0], value, opacity, param);
            continue;
        }
        for (int32_t k = 0; k < kPolySubRows; ++k) {
            xs.Collect(band, double(y) + (k + 0.5) * 0.25);
            xs.Sort();
            if (kWinding) {
                WindingSpans(xs, &spans[k]);
                for (const TSpan& s : spans[k]) {
                    param.touched.UnionPoint(FloorInt(s.x0), int32_t(y));
                    param.touched.UnionPoint(CeilInt(s.x1), int32_t(y));
                }
            } else {
                EvenOddSpans(xs, &spans[k]);
            }
        }
        SubRows(grid, &coverage, int32_t(y), spans, value, opacity, param, kWinding);
    }
    return 1;
}

// The side list of the rings and their row range; sides wholly above or below the grid are left
// out.
struct TRingSides {
    CPolySides sides;
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void Add(const Ring& points, int32_t height) {
        const size_t n = points.size();
        for (size_t i = 0; i < n; ++i) {
            const CVector2<double>& p = points[i];
            // The modulo joins the last point to the first, so a ring need not repeat its starting
            // point.
            const CVector2<double>& q = points[(i + 1) % n];
            // The range grows before a side may be left out, so it covers the points of skipped
            // sides too. A p.y that is not a number fails both comparisons and leaves the bounds
            // alone.
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            if ((p.y < 0 && q.y < 0) || (p.y > height && q.y > height)) continue;
            sides.AddSide(&p, &q);
        }
    }
};

// Clips the rows to the grid, then adds one at each end: points from y = 10 to 20 scan rows 9 to
// 21. The range can therefore start at -1 or end at H, rows that CGridRow does not open.
template <bool kWinding>
int32_t FillRings(CImageTile8* grid, const std::vector<const Ring*>& rings, uint8_t value, uint8_t opacity,
                  TPolyFillParam& param) {
    if (!grid || rings.empty()) return 0;
    const int32_t H = int32_t(grid->height);
    TRingSides set;
    for (const Ring* r : rings) set.Add(*r, H);
    if (!(set.minY <= set.maxY)) return 0;  // no point, or not a number
    int64_t yMin = TruncToInt32(set.minY), yMax = TruncToInt32(set.maxY);
    yMin = std::max<int64_t>(yMin, 0);
    if (yMin >= H || yMax < 0) return 0;
    yMax = std::min<int64_t>(yMax, H - 1);
    return ScanRows<kWinding>(grid, set.sides, value, opacity, param, int32_t(yMin - 1), int32_t(yMax + 1));
}

}  // namespace

// The list is passed on by address as a single ring, without copying the points.
int32_t FillPolygonTiles8(CImageTile8* grid, const std::vector<CVector2<double>>& points, uint8_t value,
                          uint8_t opacity, TPolyFillParam& param) {
    if (points.size() < 3) return 0;
    return FillRings<false>(grid, {&points}, value, opacity, param);
}

// Takes the same path as FillPolygonTiles8 with kWinding set, so an area the outline goes round
// twice is filled instead of left empty.
int32_t FillPolygonWindingTiles8(CImageTile8* grid, const std::vector<CVector2<double>>& points, uint8_t value,
                                 uint8_t opacity, TPolyFillParam& param) {
    if (points.size() < 3) return 0;
    return FillRings<true>(grid, {&points}, value, opacity, param);
}

// The sides of all usable rings go into one list, so crossings are paired across rings and the
// order of the rings does not matter.
int32_t FillPolygonRingsTiles8(CImageTile8* grid, const std::vector<std::vector<CVector2<double>>>& rings,
                               uint8_t value, uint8_t opacity, TPolyFillParam& param) {
    std::vector<const Ring*> usable;
    for (const Ring& r : rings)
        if (r.size() >= 3) usable.push_back(&r);
    // No usable ring: nothing to scan (the rows would be undefined).
    if (usable.empty()) return 0;
    return FillRings<false>(grid, usable, value, opacity, param);
}

// The row range is not clipped here; rows outside the grid cost a scan but write nothing.
int32_t FillPolygonRows8(CImageTile8* grid, const CPolySides& sides, uint8_t value, uint8_t opacity,
                         TPolyFillParam& param, int32_t yFirst, int32_t yLast) {
    return ScanRows<false>(grid, sides, value, opacity, param, yFirst, yLast);
}

int32_t FillPolygonRowsWinding8(CImageTile8* grid, const CPolySides& sides, uint8_t value, uint8_t opacity,
                                TPolyFillParam& param, int32_t yFirst, int32_t yLast) {
    return ScanRows<true>(grid, sides, value, opacity, param, yFirst, yLast);
}

}  // namespace tavu
