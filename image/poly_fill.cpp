#include "image/poly_fill.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "image/blend_pixel.h"
#include "image/filler.h"
#include "image/plot_pixel.h"
#include "image/poly_crossings.h"
#include "image/poly_sides.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

double SubRowY(int32_t y, int32_t k) {
    return double(y) + (k + 0.5) * 0.25;
}

// A span with whole-pixel ends: the pixels whose centres lie in (x0, x1], and at least the first
// one, so a thin span whose rounded ends coincide still paints a pixel.
struct TIntSpan {
    int32_t first, last;
};

TIntSpan IntegerSpan(double x0, double x1) {
    const int32_t first = TruncToInt32(x0 + 0.5);
    const int64_t last = int64_t(TruncToInt32(x1 + 0.5)) - 1;
    return {first, int32_t(std::max<int64_t>(last, first))};
}

int32_t FloorToInt(double v) {
    return TruncToInt32(std::floor(v));
}
int32_t CeilToInt(double v) {
    return TruncToInt32(std::ceil(v));
}

// The area a sample line's spans touched: the union of the points the spans grow it by, all on
// one row, is their horizontal extent, so it is noted once per row.
struct TTouchedRow {
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t right = std::numeric_limits<int32_t>::min();

    void Note(int32_t x0, int32_t x1) {
        left = std::min(left, std::min(x0, x1));
        right = std::max(right, std::max(x0, x1));
    }
    // The span's ends limited to the image: the left end at 0, the right end at the width.
    void NoteClipped(double x0, double x1, int32_t width) {
        Note(FloorToInt(std::max(x0, 0.0)), CeilToInt(std::min(x1, double(width))));
    }
    void Apply(TPolyFillParam& param, int32_t y) const {
        if (left > right) return;
        param.touched.UnionPoint(left, y);
        param.touched.UnionPoint(right, y);
    }
};

// BlendHLine of whole pixels. An opaque colour at full opacity replaces every pixel whatever it
// held, so that common case is a plain store.
void BlendSpan(CImage32* image, const TIntSpan& s, int32_t y, uint32_t colour, uint8_t opacity) {
    if (opacity == 255 && (colour >> 24) == 255) {
        uint32_t* row = image->GetPixelPtr(0, y);
        if (!row || s.last < 0 || s.first >= image->width) return;
        std::fill(row + std::max(s.first, 0), row + std::min(s.last, image->width - 1) + 1, colour);
    } else {
        image->BlendHLine(s.first, s.last, y, colour, opacity);
    }
}

// The coverage buffer must span the target's width and hold the four sub-rows.
bool CoverageFits(const CImage8* coverage, const CImage32* image) {
    return coverage && coverage->pixels && coverage->width >= image->width &&
           coverage->height >= kPolySubRows;
}

uint8_t* CoverageRow(CImage8* coverage, int32_t k) {
    return coverage->pixels + coverage->RowOffset(k);
}

// One pixel of a four-sub-row row: the colour at coverage A. An opaque colour at full coverage is
// stored; a transparent pixel takes the colour with its alpha scaled by the coverage; an opaque
// pixel blends by the colour's alpha; a partly transparent one composites the colour over itself.
inline void CompositeCovered(uint32_t& d, uint32_t c, uint32_t A) {
    if ((c >> 24) == 255 && A == 255) {
        d = c;
    } else if ((d >> 24) == 0) {
        d = A == 255 ? c : (c & 0x00FFFFFFu) | ((c >> 24) * A / 255) << 24;
    } else if ((d >> 24) == 255) {
        BlendPixelAlpha(d, c, uint8_t(A));
    } else {
        BlendPixelOver(d, c, uint8_t(A));
    }
}

// Sums the four sub-rows' coverage of columns left..right (within the image), resets it to 0 and
// composites the colour (or the fill list's) at the mean.
void CompositeSubRows(CImage32* image, CImage8* coverage, int32_t y, int32_t left, int32_t right,
                      uint32_t colour, const CFiller* filler) {
    uint8_t* c0 = CoverageRow(coverage, 0);
    uint8_t* c1 = CoverageRow(coverage, 1);
    uint8_t* c2 = CoverageRow(coverage, 2);
    uint8_t* c3 = CoverageRow(coverage, 3);
    uint32_t* row = image->GetPixelPtr(0, y);
    for (int32_t x = left; x <= right; ++x) {
        const uint32_t A = (uint32_t(c0[x]) + c1[x] + c2[x] + c3[x]) >> 2;
        c0[x] = c1[x] = c2[x] = c3[x] = 0;
        if (!row) continue;  // a row outside the image only clears its coverage
        CompositeCovered(row[x], filler ? filler->GetColorAt(x, y) : colour, A);
    }
}

// Draws the span into coverage row k at the value `opacity`: fractional ends, or whole pixels.
void CoverSpan(CImage8* coverage, int32_t k, double x0, double x1, uint8_t opacity, bool fractional) {
    if (fractional) {
        coverage->FillHLineAA(x0, x1, k, opacity, 255);
    } else {
        const TIntSpan s = IntegerSpan(x0, x1);
        coverage->BlendHLine(s.first, s.last, k, opacity, 255);
    }
}

struct TRowExtent {
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t right = std::numeric_limits<int32_t>::min();
    bool any = false;

    void Note(double x0, double x1) {
        left = std::min(left, TruncToInt32(x0));
        right = std::max(right, TruncToInt32(x1));
        any = true;
    }
    // Limited to the columns of the image.
    void Clip(int32_t width) {
        left = std::clamp(left, 0, std::max(width - 1, 0));
        right = std::clamp(right, 0, std::max(width - 1, 0));
    }
};

// Collects the four sub-rows of row y; false when one of them has an odd number of crossings,
// which abandons the whole row.
bool CollectSubRows(const CPolySides& band, int32_t y, CPolyCrossings (&crossings)[kPolySubRows]) {
    for (int32_t k = 0; k < kPolySubRows; ++k) {
        crossings[k].Collect(band, SubRowY(y, k));
        if (crossings[k].Count() & 1) return false;
    }
    return true;
}

// Walks the filled intervals of the non-zero rule over sorted crossings: an interval between
// neighbouring crossings is filled when its ends differ and the winding sum up to its left
// crossing is not 0. When a filled interval starts exactly where the previous one ended, its left
// end is truncated to a whole pixel, so the shared pixel gets full coverage instead of two
// partial ones.
template <typename F>
void ForEachNonZeroInterval(const CPolyCrossings& xs, F&& draw) {
    double seam = kPolyNoSeam;
    int32_t winding = 0;
    for (int32_t l = 0; l + 1 < xs.Count(); ++l) {
        winding += xs[l].winding;
        double x0 = xs[l].x;
        const double x1 = xs[l + 1].x;
        if (x0 == x1 || winding == 0) continue;
        if (x0 == seam) x0 = std::trunc(x0);
        seam = x1;
        draw(x0, x1);
    }
}

// Side list of the closed contours, and the rows they reach, for the polygon front ends. Sides
// wholly above or wholly below the image are left out.
struct TContourSet {
    CPolySides sides;
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void Add(const std::vector<CVector2<double>>& points, int32_t height) {
        const size_t n = points.size();
        for (size_t i = 0; i < n; ++i) {
            const CVector2<double>& p = points[i];
            const CVector2<double>& q = points[(i + 1) % n];
            if (p.y < minY) minY = p.y;
            if (p.y > maxY) maxY = p.y;
            if ((p.y < 0 && q.y < 0) || (p.y > height && q.y > height)) continue;
            sides.AddSide(&p, &q);
        }
    }

    // One row more above and below the points; false when they lie wholly above or below the
    // image.
    bool Rows(int32_t height, int32_t* first, int32_t* last) const {
        const int64_t top = std::max<int64_t>(int64_t(TruncToInt32(minY)) - 1, 0);
        const int64_t bottom = int64_t(TruncToInt32(maxY)) + 1;
        if (top >= height || bottom < 0) return false;
        *first = int32_t(top);
        *last = int32_t(std::min<int64_t>(bottom, height - 1));
        return true;
    }
};

bool FillContours(CImage32* image, const std::vector<const std::vector<CVector2<double>>*>& contours,
                  uint32_t colour, uint8_t opacity, TPolyFillParam& param, bool nonZero) {
    if (!image || contours.empty()) return false;
    size_t total = 0;
    for (const auto* points : contours) {
        if (points->size() < 3) return false;
        total += points->size();
    }
    TContourSet set;
    set.sides.sides.reserve(total);
    for (const auto* points : contours) set.Add(*points, image->height);
    int32_t first, last;
    if (!set.Rows(image->height, &first, &last)) return false;
    return nonZero ? FillPolygonRowsNZ32(image, set.sides, colour, opacity, param, first, last)
                   : FillPolygonRows32(image, set.sides, colour, opacity, param, first, last);
}

// The coverage buffer, as wide as the target, is made only for the row converters that use it:
// a plain even-odd fill of many small polygons into a large image would otherwise spend its time
// clearing it.
template <typename RowFn>
bool ScanRows(CImage32* image, const CPolySides& sides, TPolyFillParam& param, int32_t first, int32_t last,
              bool needsCoverage, RowFn&& row) {
    if (!image || !image->pixels) return true;  // nothing to draw into
    CImage8 coverage;
    if (needsCoverage) {
        if (!coverage.Resize(image->width, kPolySubRows) || !coverage.pixels) return false;
        coverage.Fill(0);
    }
    CPolySides band;
    bool haveBand = false;
    for (int64_t y = first; y <= last; ++y) {
        if (param.halfRows && y % 2 == 1) continue;
        if (!haveBand || y % kPolyBandRows == 0) {
            band.sides.clear();  // keeps its storage from band to band
            sides.SelectSidesInBand(&band, double(y), double(kPolyBandRows));
            band.ComputeSlopes();
            haveBand = true;
        }
        row(&coverage, int32_t(y), band);
    }
    return true;
}

}  // namespace

bool FillPolygon32(CImage32* image, const std::vector<CVector2<double>>& points, uint32_t colour,
                   uint8_t opacity, TPolyFillParam& param) {
    return FillContours(image, {&points}, colour, opacity, param, false);
}

bool FillPolygons32(CImage32* image, const std::vector<std::vector<CVector2<double>>>& rings, uint32_t colour,
                    uint8_t opacity, TPolyFillParam& param) {
    std::vector<const std::vector<CVector2<double>>*> contours;
    contours.reserve(rings.size());
    for (const auto& ring : rings) contours.push_back(&ring);
    return FillContours(image, contours, colour, opacity, param, false);
}

bool FillPolygonNZ32(CImage32* image, const std::vector<CVector2<double>>& points, uint32_t colour,
                     uint8_t opacity, TPolyFillParam& param) {
    return FillContours(image, {&points}, colour, opacity, param, true);
}

bool FillPolygonRows32(CImage32* image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                       TPolyFillParam& param, int32_t first, int32_t last) {
    return ScanRows(image, sides, param, first, last, param.subRows,
                    [&](CImage8* coverage, int32_t y, const CPolySides& band) {
                        if (param.subRows) {
                            FillPolygonRowAA32(image, coverage, y, colour, opacity, param, band);
                        } else {
                            FillPolygonRow32(image, y, colour, opacity, param, band);
                        }
                    });
}

bool FillPolygonRowsNZ32(CImage32* image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                         TPolyFillParam& param, int32_t first, int32_t last) {
    return ScanRows(image, sides, param, first, last, true,
                    [&](CImage8* coverage, int32_t y, const CPolySides& band) {
                        if (param.subRows) {
                            FillPolygonRowNZAA32(image, coverage, y, colour, opacity, param, band);
                        } else {
                            FillPolygonRowNZ32(image, coverage, y, colour, opacity, param, band);
                        }
                    });
}

void FillPolygonRow32(CImage32* image, int32_t y, uint32_t colour, uint8_t opacity, TPolyFillParam& param,
                      const CPolySides& band) {
    CPolyCrossings xs;
    xs.Collect(band, y + 0.5);
    const int32_t n = xs.Count();
    if (n == 0 || (n & 1)) return;
    xs.Sort();
    const CFiller* filler = param.filler;
    TTouchedRow touched;
    for (int32_t k = 0; k + 1 < n; k += 2) {
        const double x0 = xs[k].x, x1 = xs[k + 1].x;
        if (x0 == x1) continue;
        if (param.fractional) {
            if (filler) {
                FillHLineFillerAA32(image, x0, x1, y, filler, opacity);
            } else {
                image->FillHLineAA(x0, x1, y, colour, opacity);
            }
        } else {
            const TIntSpan s = IntegerSpan(x0, x1);
            if (filler) {
                FillHLineFiller32(image, s.first, s.last, y, filler, opacity);
            } else {
                BlendSpan(image, s, y, colour, opacity);
            }
        }
        touched.NoteClipped(x0, x1, image->width);
    }
    touched.Apply(param, y);
}

void FillPolygonRowAA32(CImage32* image, CImage8* coverage, int32_t y, uint32_t colour, uint8_t opacity,
                        TPolyFillParam& param, const CPolySides& band) {
    if (!CoverageFits(coverage, image)) return;
    CPolyCrossings xs[kPolySubRows];
    if (!CollectSubRows(band, y, xs)) return;
    TRowExtent extent;
    for (int32_t k = 0; k < kPolySubRows; ++k) {
        xs[k].Sort();
        for (int32_t i = 0; i + 1 < xs[k].Count(); i += 2) {
            const double x0 = xs[k][i].x, x1 = xs[k][i + 1].x;
            if (x0 == x1) continue;
            extent.Note(x0, x1);
            CoverSpan(coverage, k, x0, x1, opacity, param.fractional);
        }
    }
    if (!extent.any) return;
    extent.Clip(image->width);
    CompositeSubRows(image, coverage, y, extent.left, extent.right, colour, param.filler);
    param.touched.UnionPoint(extent.left, y);
    param.touched.UnionPoint(extent.right, y);
}

void FillPolygonRowNZ32(CImage32* image, CImage8* coverage, int32_t y, uint32_t colour, uint8_t opacity,
                        TPolyFillParam& param, const CPolySides& band) {
    CPolyCrossings xs;
    xs.Collect(band, y + 0.5);
    const int32_t n = xs.Count();
    if (n == 0 || (n & 1)) return;
    // Below full opacity the intervals gather in coverage row 0 and are composited once per pixel,
    // so a pixel shared by two neighbouring intervals is not blended twice.
    const bool viaCoverage = opacity < 255;
    if (viaCoverage && !CoverageFits(coverage, image)) return;
    xs.Sort();
    const CFiller* filler = param.filler;
    const int32_t width = image->width;
    TRowExtent extent;
    TTouchedRow touched;
    ForEachNonZeroInterval(xs, [&](double x0, double x1) {
        extent.Note(x0, x1);
        if (viaCoverage) {
            CoverSpan(coverage, 0, x0, x1, opacity, param.fractional);
        } else if (filler) {
            if (image->IsInside(0, y) && x1 >= 0) {
                const int32_t from = std::max(TruncToInt32(x0), 0);
                const int32_t to = x1 >= width ? width - 1 : int32_t(std::floor(x1));
                for (int32_t x = from; x <= to; ++x) {
                    PlotPixelOnTransparent32(image, x, y, filler->GetColorAt(x, y), 255);
                }
            }
        } else if (param.fractional) {
            image->FillHLineAA(x0, x1, y, colour, opacity);
        } else {
            BlendSpan(image, IntegerSpan(x0, x1), y, colour, opacity);
        }
        touched.NoteClipped(x0, x1, width);
    });
    touched.Apply(param, y);
    if (!viaCoverage || !extent.any) return;
    extent.Clip(width);
    uint8_t* cov = CoverageRow(coverage, 0);
    uint32_t* row = image->GetPixelPtr(0, y);
    for (int32_t x = extent.left; x <= extent.right; ++x) {
        const uint8_t v = cov[x];
        cov[x] = 0;
        if (row) BlendPixelOver(row[x], filler ? filler->GetColorAt(x, y) : colour, v);
    }
}

void FillPolygonRowNZAA32(CImage32* image, CImage8* coverage, int32_t y, uint32_t colour, uint8_t opacity,
                          TPolyFillParam& param, const CPolySides& band) {
    if (!CoverageFits(coverage, image)) return;
    CPolyCrossings xs[kPolySubRows];
    if (!CollectSubRows(band, y, xs)) return;
    TRowExtent extent;
    TTouchedRow touched;
    for (int32_t k = 0; k < kPolySubRows; ++k) {
        xs[k].Sort();
        ForEachNonZeroInterval(xs[k], [&](double x0, double x1) {
            extent.Note(x0, x1);
            CoverSpan(coverage, k, x0, x1, opacity, param.fractional);
            touched.Note(FloorToInt(x0), CeilToInt(x1));  // not limited to the image here
        });
    }
    touched.Apply(param, y);
    if (!extent.any) return;
    extent.Clip(image->width);
    CompositeSubRows(image, coverage, y, extent.left, extent.right, colour, param.filler);
    param.touched.UnionPoint(extent.left, y);
    param.touched.UnionPoint(extent.right, y);
}

bool FillHLineFiller32(CImage32* image, int32_t x0, int32_t x1, int32_t y, const CFiller* filler,
                       uint8_t opacity) {
    if (!image || !filler || !image->IsInside(0, y)) return false;
    if (x1 < x0) std::swap(x0, x1);
    if (x1 < 0 || x0 >= image->width) return false;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, image->width - 1);
    uint32_t* row = image->GetPixelPtr(0, y);
    for (int32_t x = x0; x <= x1; ++x) BlendPixelOver(row[x], filler->GetColorAt(x, y), opacity);
    return true;
}

bool FillHLineFillerAA32(CImage32* image, double x0, double x1, int32_t y, const CFiller* filler,
                         uint8_t opacity) {
    if (!image || !filler || !image->IsInside(0, y)) return false;
    if (x1 < x0) std::swap(x0, x1);
    const int32_t width = image->width;
    if (!(x1 >= 0) || !(x0 < width)) return false;  // also refuses NaN
    x0 = std::max(x0, 0.0);
    x1 = std::min(x1, double(width));
    const int32_t L = int32_t(x0);
    const int32_t end = int32_t(x1);  // the pixel of the right end; the width when it lies on the edge
    const int32_t R = std::min(end, width - 1);
    if (L == R) {
        const uint32_t coverage = uint32_t(int32_t((x1 - x0) * 255));
        PlotPixelOnTransparent32(image, L, y, filler->GetColorAt(L, y), uint8_t(opacity * coverage / 255));
        return true;
    }
    uint32_t* row = image->GetPixelPtr(0, y);
    for (int32_t x = L; x <= R; ++x) {
        uint32_t coverage = 255;
        if (x == L) coverage = 255 - uint32_t(int32_t((x0 - L) * 255));
        if (x == end) coverage = uint32_t(int32_t((x1 - end) * 255));
        BlendPixelOver(row[x], filler->GetColorAt(x, y), uint8_t(opacity * coverage / 255));
    }
    return true;
}

}  // namespace tavu
