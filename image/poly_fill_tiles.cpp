/*
 * Scan-converts closed polygons into tiled 32-bit, 8-bit and 1-bit grids by the even-odd or the
 * non-zero rule. The front ends check the points, gather the sides and work out the rows; Scan
 * walks these, narrows the sides to a 16-row band, has TCrossings sort where a sample line meets
 * them, and ForEachSpan turns the crossings into spans. Whole rows are read, drawn and written
 * back span by span, while sub-rowed ones gather coverage in a buffer first and then plot single
 * pixels. When Scan answers false, the rows already drawn stay.
 */
#include "image/poly_fill_tiles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "image/blend_table.h"
#include "image/plot_tile_pixel.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

// A line may meet 255 sides; the 256th makes Take fail, and with it the whole fill from that row
// on.
constexpr size_t kMaxCrossings = 255;

// What differs between the depths: the pixel writer of anti-aliased rows and the two span fills
// of whole rows.
void PutPixel(CImageTile32* g, int32_t x, int32_t y, uint32_t colour, uint8_t alpha) {
    // `alpha` already holds the opacity, because Scan stores the opacity itself as the coverage of
    // a sub-row.
    PlotTilePixelOnTransparent32(g, x, y, colour, alpha);
}
void PutPixel(CImageTile8* g, int32_t x, int32_t y, uint8_t level, uint8_t alpha) {
    PlotTilePixelNormal8(g, x, y, level, alpha);
}
// With opacity 200, three covered sub-rows of four average 150 and set the bit, two average 100
// and do not. An opacity below 128 never reaches the threshold.
void PutPixel(CImageTile1* g, int32_t x, int32_t y, uint8_t bit, uint8_t alpha) {
    // Below half coverage the pixel stays; no tile is made for it.
    if (alpha >= 128) g->BlendPixel(x, y, bit, alpha);
}

void SpanAA(CImageTile32* g, uint32_t* row, double a, double b, uint32_t colour, uint8_t opacity) {
    TFillInfo32 f;
    f.opacity = opacity;
    f.color = colour;
    FillSpanAA32(f, row, int32_t(g->width), a, b);
}
void SpanAA(CImageTile8* g, uint8_t* row, double a, double b, uint8_t level, uint8_t opacity) {
    TFillInfo8 f;
    f.opacity = opacity;
    f.value = level;
    FillSpanAA8(f, row, int32_t(g->width), a, b);
}
void SpanAA(CImageTile1* g, uint8_t* row, double a, double b, uint8_t bit, uint8_t) {
    // The bits from trunc(a), trunc(b - a + 1) of them, kept inside the grid.
    const int32_t first = TruncToInt32(a);
    // For 2.9..4.1 that is trunc(2.2) = 2 bits, 2 and 3. The last bit never passes trunc(b), so it
    // stays within the columns Scan loaded; the clamp matters when b equals the width.
    const int32_t last = std::min(first + TruncToInt32(b - a + 1.0) - 1, int32_t(g->width) - 1);
    if (last < first) return;
    TFillInfo8 f;
    f.mode = 3;
    f.value = bit;
    FillSpan1(f, row, first, last - first + 1);
}

// No clipping here: Scan passes at least one pixel and a range inside the grid. The unnamed grid
// pointer only selects the overload.
void SpanPlain(CImageTile32*, uint32_t* row, int32_t x, int32_t n, uint32_t colour, uint8_t opacity) {
    TFillInfo32 f;
    f.mode = 3;
    f.opacity = opacity;
    f.color = colour;
    FillSpan32(f, row, x, n);
}
void SpanPlain(CImageTile8*, uint8_t* row, int32_t x, int32_t n, uint8_t level, uint8_t opacity) {
    TFillInfo8 f;
    f.mode = 3;
    f.opacity = opacity;
    f.value = level;
    FillSpan8(f, row, x, n);
}
// A bit is set or not, so the opacity has no effect on whole rows of this depth.
void SpanPlain(CImageTile1*, uint8_t* row, int32_t x, int32_t n, uint8_t bit, uint8_t) {
    TFillInfo8 f;
    f.mode = 3;
    f.value = bit;
    FillSpan1(f, row, x, n);
}

// `param` may be null in the pointer-taking entry points; the area is then simply not recorded.
void GrowTouched(TPolyFillParam* param, int32_t x, int32_t y) {
    if (param) param->touched.UnionPoint(x, y);
}

// The crossings of one sample line, sorted by x with equal values in side order.
struct TCrossings {
    // `x` and `down` run in step, in side order; `order` maps a sorted rank to an index in both.
    // One object serves all rows of a fill, so the vectors keep their capacity.
    std::vector<double> x;
    std::vector<uint8_t> down;
    std::vector<size_t> order;

    // False when the line meets more than 255 sides.
    bool Take(const CPolySides& band, double line) {
        x.clear();
        down.clear();
        for (size_t i = 0; i < band.sides.size(); ++i) {
            double cx;
            if (!band.GetXAtScanline(int32_t(i), line, &cx)) continue;
            // After this exit `order` is still that of an earlier line, so X and Down must not be
            // used.
            if (x.size() == kMaxCrossings) return false;
            x.push_back(cx);
            down.push_back(band.sides[i].downward ? 1 : 0);
        }
        order.resize(x.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // A NaN would make this comparison an invalid ordering, one reason the front ends turn
        // down points that are not finite.
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return x[a] < x[b]; });
        return true;
    }
    size_t Count() const { return x.size(); }
    double X(size_t k) const { return x[order[k]]; }
    bool Down(size_t k) const { return down[order[k]] != 0; }
};

// Calls span(a, b) for every span of the sorted crossings by the rule of the variant.
template <bool kNonZero, class TSpan>
void ForEachSpan(const TCrossings& c, TSpan span) {
    const size_t n = c.Count();
    if (n < 2) return;
    if constexpr (kNonZero) {
        // Each interval with a non-zero winding is its own span. Crossings 2 and 8 downward, 14
        // and 20 upward give windings 1, 2, 1 and so the spans 2..8, 8..14 and 14..20.
        int32_t winding = 0;
        double lastEnd = -999.9;
        for (size_t m = 0; m + 1 < n; ++m) {
            winding += c.Down(m) ? 1 : -1;
            double a = c.X(m);
            const double b = c.X(m + 1);
            // The winding is updated before this skip because coinciding crossings still count.
            // `lastEnd` also survives it: with 2, 10.3, 10.3, 18 the span that starts at the
            // second 10.3 is still seen to meet the one before and starts at 10.
            if (a == b || winding == 0) continue;
            // Two spans meeting at one x: the second covers the shared pixel fully.
            if (a == lastEnd) a = std::trunc(a);
            span(a, b);
            lastEnd = b;
        }
    } else {
        // Crossings 2, 8, 14, 20 give 2..8 and 14..20, the gap between being a hole. An unpaired
        // last crossing is left out.
        for (size_t m = 0; m + 1 < n; m += 2) {
            const double a = c.X(m), b = c.X(m + 1);
            if (a != b) span(a, b);
        }
    }
}

// Draws rows `first` to `last` inclusive, which may reach one row beyond the grid at either end.
// Answers false when the progress callback stops it or a line has too many crossings, and true for
// a grid without area.
template <bool kNonZero, class TTiles>
bool Scan(TTiles* target, const CPolySides& sides, typename TTiles::Value colour, uint8_t opacity,
          TPolyFillParam* param, int32_t first, int32_t last) {
    using RowUnit = typename TTiles::RowUnit;
    const int32_t width = int32_t(target->width);
    const int32_t height = int32_t(target->height);
    if (width <= 0 || height <= 0) return true;
    const bool aaEnds = param && param->fractional;
    const bool subRows = param && param->subRows;
    const bool evenOnly = param && param->halfRows;
    CPolySides band;
    bool haveBand = false;
    // Four strips of `width` bytes, one per sub-row, laid end to end.
    std::vector<uint8_t> coverage(subRows ? size_t(width) * 4 : 0, 0);
    TCrossings crossings;
    RowUnit* row = target->GetRowBuffer();

    TProgressCallback progress = param ? param->progress : nullptr;
    for (int32_t y = first; y <= last; ++y) {
        // Skipped rows do not ask the progress callback. Multiples of 16 are even, so this never
        // skips a row on which the band is renewed.
        if (evenOnly && y >= 1 && (y & 1)) continue;
        if (progress && !ReportProgressRatio(progress, y - first, last - first + 1)) return false;
        // The first drawn row picks its own band, and later ones begin at multiples of 16.
        // Starting at row 5, the band reaches row 20 but is already replaced at 16, so it is never
        // outrun.
        if (!haveBand || y % 16 == 0) {
            band.Clear();
            sides.SelectSidesInBand(&band, y, 16);
            band.ComputeSlopes();
            haveBand = true;
        }
        if (subRows) {
            bool any = false;
            int32_t D = INT32_MAX, E = INT32_MIN;
            double minA = 1e300, maxB = -1e300;
            for (int32_t t = 0; t < 4; ++t) {
                // The four lines lie at y + 0.125, 0.375, 0.625 and 0.875.
                if (!crossings.Take(band, y + (t + 0.5) * 0.25)) return false;
                uint8_t* cov = coverage.data() + size_t(t) * width;
                ForEachSpan<kNonZero>(crossings, [&](double a, double b) {
                    any = true;
                    if constexpr (kNonZero) {
                        D = std::min(D, TruncToInt32(a));
                        E = std::max(E, TruncToInt32(b));
                        GrowTouched(param, TruncToInt32(std::floor(a)), y);
                        GrowTouched(param, TruncToInt32(std::ceil(b)), y);
                    } else {
                        minA = std::min(minA, a);
                        maxB = std::max(maxB, b);
                    }
                    if (aaEnds) {
                        // Leaves only this span; the line's other spans are still handled.
                        if (b <= 0.0 || a >= width) return;
                        TFillInfo8 f;
                        f.value = opacity;
                        FillSpanAA8(f, cov, width, std::max(a, 0.0), std::min(b, double(width)));
                    } else {
                        const int32_t xa = TruncToInt32(a + 0.5), xb = TruncToInt32(b + 0.5);
                        int32_t L = xb - xa;
                        if (L > 0) --L;
                        for (int32_t x = std::max(xa, 0); x <= std::min(xa + L, width - 1); ++x) cov[x] = opacity;
                    }
                });
            }
            if (!any) continue;
            if constexpr (!kNonZero) {
                // The limit of 1e9 fits an int32, so crossings far outside the grid convert to a
                // usable column before the clamp to the grid below.
                D = TruncToInt32(std::clamp(minA, -1e9, 1e9));
                E = TruncToInt32(std::clamp(maxB, -1e9, 1e9));
            }
            D = std::clamp(D, 0, width - 1);
            E = std::clamp(E, 0, width - 1);
            for (int32_t x = D; x <= E; ++x) {
                uint8_t* c0 = coverage.data() + x;
                // Two sub-rows at opacity 255 give (0 + 0 + 255 + 255) / 4 = 127. The bytes are
                // zeroed in the same pass because the next row reuses the buffer.
                const int32_t alpha = (c0[0] + c0[width] + c0[2 * width] + c0[3 * width]) / 4;
                c0[0] = c0[width] = c0[2 * width] = c0[3 * width] = 0;
                if (alpha > 0) PutPixel(target, x, y, colour, uint8_t(alpha));
            }
            if constexpr (kNonZero) {
                GrowTouched(param, D, y);
                GrowTouched(param, E, y);
            } else {
                const double B = std::clamp(minA, 0.0, double(width - 1));
                const double C = std::clamp(maxB, 0.0, double(width - 1));
                GrowTouched(param, TruncToInt32(std::floor(B)), y);
                GrowTouched(param, TruncToInt32(std::ceil(C)), y);
            }
            continue;
        }
        if (!crossings.Take(band, y)) return false;
        // An odd count cannot be split into entries and exits, so the row is left undrawn under
        // either rule.
        if (crossings.Count() == 0 || (crossings.Count() & 1)) continue;
        ForEachSpan<kNonZero>(crossings, [&](double a, double b) {
            if (b < 0.0) return;
            a = std::max(a, 0.0);
            b = std::min(b, double(width));
            // The front ends ask for a row above the top and one below the bottom, so y can be -1
            // or `height` here; such rows must not reach the grid or `touched`.
            if (y < 0 || y >= height || a >= width) return;
            if (aaEnds) {
                const int32_t xa = TruncToInt32(a);
                // For 10.5..20.25 this is columns 10 to 20. When b equals the width, its column is
                // one too far and the minimum takes it back.
                const int32_t n = std::min(TruncToInt32(b), width - 1) - xa + 1;
                target->ReadRowSpan(row, xa, y, n);
                SpanAA(target, row, a, b, colour, opacity);
                target->WriteRowSpan(row, xa, y, n);
            } else {
                const int32_t xa = TruncToInt32(a + 0.5), xb = TruncToInt32(b + 0.5);
                // The rounded right end is exclusive, unless the span would then be empty:
                // 3.2..5.6 gives 3 and 6, so pixels 3 to 5, while 3.2..3.4 gives 3 twice and still
                // paints pixel 3.
                int32_t L = xb - xa;
                if (L > 0) --L;
                const int32_t x0 = std::max(xa, 0), x1 = std::min(xa + L, width - 1);
                if (x1 >= x0) {
                    target->ReadRowSpan(row, x0, y, x1 - x0 + 1);
                    SpanPlain(target, row, x0, x1 - x0 + 1, colour, opacity);
                    target->WriteRowSpan(row, x0, y, x1 - x0 + 1);
                }
            }
            // Rounded outward, so 10.2..20.7 notes columns 10 and 21.
            GrowTouched(param, TruncToInt32(std::floor(a)), y);
            GrowTouched(param, TruncToInt32(std::ceil(b)), y);
        });
    }
    return true;
}

// Adds the sides of a closed list, leaving out those wholly above or below the grid.
void AddSides(CPolySides* sides, const std::vector<CVector2<double>>& points, int32_t height) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& p = points[i];
        const CVector2<double>& q = points[(i + 1) % n];
        // No line inside the grid meets these sides, so dropping them leaves the crossings there
        // unchanged. A side with one end above and the other below is kept.
        if ((p.y < 0 && q.y < 0) || (p.y > height && q.y > height)) continue;
        sides->AddSide(&p, &q);
    }
}

}  // namespace

// For callers with their own side list and row range. `target` must not be null, unlike in the
// front ends, which test it; `param` may be.
template <class TTiles>
bool ScanPolygonNonZero(TTiles* target, const CPolySides& sides, typename TTiles::Value colour, uint8_t opacity,
                        TPolyFillParam* param, int32_t first, int32_t last) {
    return Scan<true>(target, sides, colour, opacity, param, first, last);
}

template <class TTiles>
bool ScanPolygonEvenOdd(TTiles* target, const CPolySides& sides, typename TTiles::Value colour, uint8_t opacity,
                        TPolyFillParam* param, int32_t first, int32_t last) {
    return Scan<false>(target, sides, colour, opacity, param, first, last);
}

namespace {

// The front end of one closed point list: its sides (those wholly above or below the grid left
// out) and its rows, from one above the top point to one below the bottom one, clamped to the grid.
template <bool kNonZero, class TTiles>
bool FillOnePolygon(TTiles* target, const std::vector<CVector2<double>>& points, typename TTiles::Value colour,
                    uint8_t opacity, TPolyFillParam* param) {
    if (!target || points.size() < 3 || !AllPointsFinite(points)) return false;
    const int32_t height = int32_t(target->height);
    double lo = points[0].y, hi = points[0].y;
    for (const auto& p : points) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    int32_t yMin = TruncToInt32(lo), yMax = TruncToInt32(hi);
    CPolySides sides;
    AddSides(&sides, points, height);
    if (yMin < 0) yMin = 0;
    if (yMin >= height || yMax < 0) return false;
    if (yMax >= height) yMax = height - 1;
    // With height 24 and points from y = -3.5 to 30, the range is clamped to 0..23 and rows -1 to
    // 24 are scanned.
    return Scan<kNonZero>(target, sides, colour, opacity, param, yMin - 1, yMax + 1);
}

}  // namespace

template <class TTiles>
bool FillPolygonNonZero(TTiles* target, const std::vector<CVector2<double>>& points, typename TTiles::Value colour,
                        uint8_t opacity, TPolyFillParam* param) {
    return FillOnePolygon<true>(target, points, colour, opacity, param);
}

int32_t FillPolygonTiles32(CImageTile32* target, const std::vector<CVector2<double>>& points, uint32_t colour,
                           uint8_t opacity, TPolyFillParam& param) {
    return FillOnePolygon<false>(target, points, colour, opacity, &param) ? 1 : 0;
}

int32_t FillPolygonTiles1(CImageTile1* target, const std::vector<CVector2<double>>& points, uint8_t value,
                          uint8_t opacity, TPolyFillParam& param) {
    return FillOnePolygon<false>(target, points, value, opacity, &param) ? 1 : 0;
}

// Collects the sides of all outlines into one list, so that a ring inside another cuts a hole. An
// outline with under three points or a non-finite one is passed over without failing the rest, and
// having none left to draw counts as success.
template <class TTiles>
bool FillOutlinesEvenOdd(TTiles* target, const std::vector<std::vector<CVector2<double>>>& outlines,
                         typename TTiles::Value colour, uint8_t opacity, TPolyFillParam* param) {
    if (!target) return false;
    const int32_t height = int32_t(target->height);
    bool any = false;
    double lo = 0.0, hi = 0.0;
    CPolySides sides;
    for (const auto& outline : outlines) {
        if (outline.size() < 3 || !AllPointsFinite(outline)) continue;
        for (const auto& p : outline) {
            lo = any ? std::min(lo, p.y) : p.y;
            hi = any ? std::max(hi, p.y) : p.y;
            any = true;
        }
        AddSides(&sides, outline, height);
    }
    if (!any) return true;
    // Outlines wholly outside are not refused: with height 40, y from 50 to 60 gives rows 49 to
    // 40, an empty loop that answers true.
    int32_t yMin = std::max(TruncToInt32(lo), 0);
    int32_t yMax = std::min(TruncToInt32(hi), height - 1);
    return ScanPolygonEvenOdd(target, sides, colour, opacity, param, yMin - 1, yMax + 1);
}

// The templates are defined in this source file, so other sources can link only to the
// instantiations listed here; a new grid type needs its own line.
#define SORVEL_POLYGON_FILL_TILES(T)                                                                          \
    template bool FillPolygonNonZero<T>(T*, const std::vector<CVector2<double>>&, T::Value, uint8_t,         \
                                        TPolyFillParam*);                                                    \
    template bool FillOutlinesEvenOdd<T>(T*, const std::vector<std::vector<CVector2<double>>>&, T::Value,    \
                                         uint8_t, TPolyFillParam*);                                          \
    template bool ScanPolygonNonZero<T>(T*, const CPolySides&, T::Value, uint8_t, TPolyFillParam*, int32_t, \
                                        int32_t);                                                            \
    template bool ScanPolygonEvenOdd<T>(T*, const CPolySides&, T::Value, uint8_t, TPolyFillParam*, int32_t, \
                                        int32_t);
SORVEL_POLYGON_FILL_TILES(CImageTile32)
SORVEL_POLYGON_FILL_TILES(CImageTile8)
SORVEL_POLYGON_FILL_TILES(CImageTile1)
#undef SORVEL_POLYGON_FILL_TILES

}  // namespace tavu
