#include "image/poly_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <utility>

#include "image/filler.h"
#include "image/point_in_polygon.h"

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;

constexpr uint32_t kInk = 0xFFFF0000;

Points Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

CImage32 Blank(int w, int h) {
    CImage32 im(w, h);
    im.Fill(0);
    return im;
}

// The options the callers use: no anti-aliasing, anti-aliased ends only, or both anti-aliasing
// flags together.
enum class Mode { Plain, Ends, Full };

TPolyFillParam Options(Mode m) {
    TPolyFillParam p;
    p.fractional = m != Mode::Plain;
    p.subRows = m == Mode::Full;
    return p;
}

bool Fill(CImage32* im, const Points& pts, bool nonZero, Mode m = Mode::Plain, uint32_t colour = kInk,
          uint8_t opacity = 255, CFiller* filler = nullptr) {
    TPolyFillParam p = Options(m);
    p.filler = filler;
    return nonZero ? FillPolygonNZ32(im, pts, colour, opacity, p)
                   : FillPolygon32(im, pts, colour, opacity, p);
}

// A pixel counts as drawn by its alpha: a four-sub-row row also gives the transparent pixels
// between its spans the colour, at alpha 0.
uint32_t Alpha(const CImage32& im, int x, int y) {
    return im.GetPixel(x, y) >> 24;
}

int CountRow(const CImage32& im, int y) {
    int n = 0;
    for (int x = 0; x < im.width; ++x) n += Alpha(im, x, y) != 0;
    return n;
}

// The middle pixel of the row's drawn pixels.
int MiddleOfRow(const CImage32& im, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < im.width; ++x) {
        if (Alpha(im, x, y) == 0) continue;
        if (first < 0) first = x;
        last = x;
    }
    return (first + last) / 2;
}

// The sorted crossings of row y's sample line, as the converters find them.
std::vector<double> RowCrossings(const Points& pts, int y) {
    CPolySides s;
    for (size_t i = 0; i < pts.size(); ++i) s.AddSide(&pts[i], &pts[(i + 1) % pts.size()]);
    s.ComputeSlopes();
    std::vector<double> xs;
    for (int32_t i = 0; i < int32_t(s.sides.size()); ++i) {
        double x;
        if (s.GetXAtScanline(i, y + 0.5, &x)) xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Pixels a span paints although no pixel centre lies in it: a span too thin to hold a centre
// still paints the pixel of its rounded left end.
std::set<std::pair<int, int>> ThinSpanPixels(const Points& pts, int h) {
    std::set<std::pair<int, int>> thin;
    for (int y = 0; y < h; ++y) {
        const std::vector<double> xs = RowCrossings(pts, y);
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int first = int(std::trunc(xs[k] + 0.5));
            if (xs[k] < xs[k + 1] && xs[k + 1] < first + 0.5) thin.insert({first, y});
        }
    }
    return thin;
}

Points Shifted(const Points& pts, double d) {
    Points out = pts;
    for (auto& p : out) p.x += d, p.y += d;
    return out;
}

// A star-shaped (so simple) polygon around a random centre, in either orientation, or any
// polygon of random points, often crossing itself.
Points RandomPolygon(std::mt19937& gen, bool simple, double size) {
    std::uniform_real_distribution<double> u(0, 1);
    const int n = 3 + int(u(gen) * 10);
    Points pts;
    if (simple) {
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) angles.push_back(u(gen) * 2 * std::numbers::pi);
        std::sort(angles.begin(), angles.end());
        if (u(gen) < 0.5) std::reverse(angles.begin(), angles.end());
        const double cx = size * (0.2 + 0.6 * u(gen)), cy = size * (0.2 + 0.6 * u(gen));
        for (double a : angles) {
            const double r = size * (0.05 + 0.6 * u(gen));
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    } else {
        for (int i = 0; i < n; ++i) pts.push_back({size * (1.2 * u(gen) - 0.1), size * (1.2 * u(gen) - 0.1)});
    }
    return pts;
}

}  // namespace

// A pixel is filled exactly when its centre lies inside, apart from the pixel a span too thin to
// hold any centre paints. Polygons reach past the image on every side.
TEST(PolyFill, PlainFillAgreesWithPointInPolygonAtPixelCentres) {
    std::mt19937 gen(1234);
    const int size = 40;
    for (int trial = 0; trial < 200; ++trial) {
        const bool simple = trial % 2 == 0;
        const Points pts = RandomPolygon(gen, simple, size);
        const Points centred = Shifted(pts, -0.5);  // pixel centres fall on whole positions
        const std::set<std::pair<int, int>> thin = ThinSpanPixels(pts, size);
        // The non-zero rule agrees with the even-odd one on simple polygons.
        for (bool nonZero : {false, true}) {
            if (nonZero && !simple) continue;
            CImage32 im = Blank(size, size);
            Fill(&im, pts, nonZero);
            int wrong = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const bool inside = IsPointInPolygon(centred, x, y);
                    const bool filled = Alpha(im, x, y) != 0;
                    if (inside != filled && !(filled && thin.count({x, y}))) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << "trial " << trial << (nonZero ? " non-zero" : " even-odd");
        }
    }
}

// Vertices lying exactly on sample lines, where a side ends and the next goes on: each row meets
// the outline an even number of times and is filled, in every mode and by both rules.
TEST(PolyFill, SampleLineThroughAVertexFillsItsRow) {
    auto on = [](double y) { return y + kScanlineOffset; };
    // Vertices on the rows' sample lines (y + 0.5) and on sub-row lines (y + 0.125 ... 0.875).
    const Points rows = {{20, on(2.5)},  {30, on(8.5)},  {32, on(14.5)},
                         {24, on(20.5)}, {10, on(15.5)}, {8, on(7.5)}};
    const Points subRows = {{20, on(2.125)},  {30, on(8.375)},  {32, on(14.625)},
                            {24, on(20.875)}, {10, on(15.125)}, {8, on(7.875)}};
    for (const Points* pts : {&rows, &subRows}) {
        for (bool nonZero : {false, true}) {
            for (Mode m : {Mode::Plain, Mode::Ends, Mode::Full}) {
                CImage32 im = Blank(40, 24);
                EXPECT_TRUE(Fill(&im, *pts, nonZero, m));
                for (int y = 5; y <= 18; ++y) {
                    EXPECT_GT(CountRow(im, y), 5) << "row " << y << " mode " << int(m) << " nz " << nonZero;
                    // With sub-rows an inner pixel is covered on all four of them.
                    EXPECT_EQ(im.GetPixel(MiddleOfRow(im, y), y), kInk) << "row " << y << " mode " << int(m);
                }
            }
        }
        EXPECT_TRUE(IsPointInPolygon(*pts, 20, 8));
        EXPECT_TRUE(IsPointInPolygon(*pts, 20, 15));
    }
}

// A comb of 300 teeth: 600 crossings on every sample line through the teeth. Every tooth is
// drawn on every row instead of the rows being dropped.
TEST(PolyFill, RowsWithManyCrossingsAreDrawn) {
    const int teeth = 300;
    Points pts = {{0.25, 0.5}, {2 * (teeth - 1) + 1.25, 0.5}};
    for (int k = teeth - 1; k >= 0; --k) {
        pts.push_back({2 * k + 1.25, 20.5});
        pts.push_back({2 * k + 0.25, 20.5});
        if (k > 0) {
            pts.push_back({2 * k + 0.25, 3.5});
            pts.push_back({2 * (k - 1) + 1.25, 3.5});
        }
    }
    ASSERT_EQ(RowCrossings(pts, 10).size(), size_t(2 * teeth));
    for (bool nonZero : {false, true}) {
        for (Mode m : {Mode::Plain, Mode::Full}) {
            CImage32 im = Blank(2 * teeth + 2, 24);
            Fill(&im, pts, nonZero, m);
            for (int y : {4, 10, 19}) {
                for (int k = 0; k < teeth; ++k) {
                    ASSERT_NE(im.GetPixel(2 * k, y), 0u) << k << " row " << y << " nz " << nonZero;
                    if (m == Mode::Plain) {
                        ASSERT_EQ(im.GetPixel(2 * k + 1, y), 0u) << k;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(IsPointInPolygon(pts, 2 * 299 + 1, 10));
    EXPECT_FALSE(IsPointInPolygon(pts, 2 * 298 + 2, 10));
}

// Whole-pixel ends: the pixels whose centres lie in (x0, x1], at least the first one.
TEST(PolyFill, IntegerSpanEnds) {
    struct Case {
        double x0, x1;
        int first, last;
    } cases[] = {{3.6, 3.9, 4, 4}, {3.2, 3.4, 3, 3}, {3.2, 5.6, 3, 5}, {2.5, 4.5, 3, 4}, {-3.0, 1.2, 0, 0}};
    for (const Case& c : cases) {
        for (bool nonZero : {false, true}) {
            CImage32 im = Blank(10, 10);
            Fill(&im, Rect(c.x0, 0, c.x1, 10), nonZero);
            for (int x = 0; x < 10; ++x) {
                EXPECT_EQ(im.GetPixel(x, 5) != 0, c.first <= x && x <= c.last)
                    << c.x0 << ".." << c.x1 << " x " << x;
            }
        }
    }
}

TEST(PolyFill, AntiAliasedCoverage) {
    // Edges on pixel boundaries: whole pixels, nothing partial.
    for (bool nonZero : {false, true}) {
        CImage32 im = Blank(30, 30);
        Fill(&im, Rect(10, 10, 20, 20), nonZero, Mode::Full);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                const bool in = 10 <= x && x < 20 && 10 <= y && y < 20;
                if (in) {
                    ASSERT_EQ(im.GetPixel(x, y), kInk) << x << "," << y;
                } else {
                    ASSERT_EQ(Alpha(im, x, y), 0u) << x << "," << y;
                }
            }
        }
    }
    struct Case {
        const char* name;
        Points pts;
        uint32_t under;
        uint32_t colour;
        uint8_t opacity;
        int x, y;
        uint32_t want;
    } cases[] = {
        // A left side at 10.5 covers column 10 by 255 - trunc(0.5 * 255) = 128 on every sub-row.
        {"half column", Rect(10.5, 10, 20, 20), 0, kInk, 255, 10, 15, 0x80FF0000},
        // A top at 10.5 leaves two of the four sub-rows of row 10: (0 + 0 + 255 + 255) >> 2.
        {"half row", Rect(10, 10.5, 20, 20), 0, kInk, 255, 15, 10, 0x7FFF0000},
        {"opacity enters through the coverage", Rect(10, 10, 20, 20), 0, kInk, 128, 15, 15, 0x80FF0000},
        {"colour alpha on a transparent pixel", Rect(10.5, 10, 20, 20), 0, 0x80FF0000, 255, 10, 15,
         0x40FF0000},
        // An opaque pixel blends by coverage x colour alpha: (255 * 127) / 256 per channel.
        {"opaque pixel", Rect(10.5, 10, 20, 20), 0xFFFFFFFF, 0xFF000000, 255, 10, 15, 0xFF7E7E7E},
        {"opaque pixel, full coverage", Rect(10, 10, 20, 20), 0xFF00FF00, kInk, 255, 15, 15, kInk},
    };
    for (const Case& c : cases) {
        for (bool nonZero : {false, true}) {
            CImage32 im(30, 30);
            im.Fill(c.under);
            Fill(&im, c.pts, nonZero, Mode::Full, c.colour, c.opacity);
            EXPECT_EQ(im.GetPixel(c.x, c.y), c.want) << c.name << (nonZero ? " non-zero" : " even-odd");
        }
    }
}

// Rings filled together: an inner ring cuts a hole by the even-odd rule; by the non-zero rule two
// overlapping squares drawn the same way round fill their union, the overlap once.
TEST(PolyFill, HolesAndOverlaps) {
    const std::vector<Points> frame = {Rect(0, 0, 30, 30), Rect(10, 10, 20, 20)};
    for (Mode m : {Mode::Plain, Mode::Full}) {
        CImage32 im = Blank(32, 32);
        TPolyFillParam p = Options(m);
        EXPECT_TRUE(FillPolygons32(&im, frame, kInk, 255, p));
        EXPECT_EQ(im.GetPixel(5, 15), kInk);
        EXPECT_EQ(Alpha(im, 15, 15), 0u);
        EXPECT_EQ(im.GetPixel(25, 25), kInk);
    }

    // Two squares joined by a side out and the same side back, which cancel.
    Points both = Rect(2, 2, 14, 14);
    both.push_back({2, 2});
    for (const auto& q : Rect(8, 8, 20, 20)) both.push_back(q);
    both.push_back({8, 8});
    for (Mode m : {Mode::Plain, Mode::Ends, Mode::Full}) {
        CImage32 im = Blank(24, 24);
        Fill(&im, both, true, m, kInk, 128);
        const uint32_t once = im.GetPixel(4, 4);
        EXPECT_EQ(once >> 24, 128u) << int(m);
        EXPECT_EQ(im.GetPixel(10, 10), once) << int(m);  // the overlap
        EXPECT_EQ(im.GetPixel(18, 18), once) << int(m);
        EXPECT_EQ(im.GetPixel(18, 4), 0u) << int(m);
    }
}

// The seam rule: where two filled intervals of one line meet at a crossing (a self-intersecting
// outline), the shared pixel is covered once, fully, not blended twice.
TEST(PolyFill, NonZeroSeamCoversTheSharedPixelOnce) {
    // Two rectangles side by side, drawn as one outline: the sample lines meet x = 10.3 twice,
    // ending the left interval and starting the right one.
    const Points pts = {{2, 4}, {10.3, 4}, {10.3, 17}, {18, 17}, {18, 4}, {10.3, 4}, {10.3, 17}, {2, 17}};
    for (Mode m : {Mode::Ends, Mode::Full}) {
        CImage32 im = Blank(24, 24);
        Fill(&im, pts, true, m, kInk, 128);
        for (int x = 2; x < 18; ++x) EXPECT_EQ(Alpha(im, x, 10), 128u) << x << " mode " << int(m);
    }
}

TEST(PolyFill, FillListGivesTheColours) {
    CFiller filler;
    filler.baseColor = 0xFF00FF00;
    struct Case {
        bool nonZero;
        Mode mode;
        uint8_t opacity;
    } cases[] = {{false, Mode::Plain, 255}, {false, Mode::Ends, 255}, {false, Mode::Full, 255},
                 {true, Mode::Plain, 255},  {true, Mode::Ends, 255},  {true, Mode::Plain, 128},
                 {true, Mode::Full, 255}};
    for (const Case& c : cases) {
        CImage32 im = Blank(20, 20);
        Fill(&im, Rect(3.3, 3, 15.7, 15), c.nonZero, c.mode, kInk, c.opacity, &filler);
        const uint32_t inner = im.GetPixel(8, 8);
        EXPECT_EQ(inner & 0x00FFFFFF, 0x0000FF00u) << c.nonZero << " " << int(c.mode);
        EXPECT_EQ(inner >> 24, c.opacity) << c.nonZero << " " << int(c.mode);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(im.GetPixel(x, y) & 0x00FF0000, 0u) << "red at " << x << "," << y;
        }
    }
}

TEST(PolyFill, EverySecondRowDrawsEvenRowsOnly) {
    for (Mode m : {Mode::Plain, Mode::Full}) {
        CImage32 im = Blank(16, 16);
        TPolyFillParam p = Options(m);
        p.halfRows = true;
        FillPolygon32(&im, Rect(2, 2, 14, 14), kInk, 255, p);
        for (int y = 2; y < 14; ++y) EXPECT_EQ(CountRow(im, y), y % 2 ? 0 : 12) << y << " mode " << int(m);
    }
}

TEST(PolyFill, TouchedAreaGrowsWithEveryDrawnRow) {
    struct Case {
        Mode mode;
        bool nonZero;
        NRECT want;
    } cases[] = {
        // Span ends rounded outward: columns 10 to ceil(20.7) on rows 5 to 14.
        {Mode::Plain, false, NRECT(10, 5, 12, 10)},
        {Mode::Plain, true, NRECT(10, 5, 12, 10)},
        // Sub-rows reach row 15 and note the truncated ends.
        {Mode::Full, false, NRECT(10, 5, 11, 11)},
    };
    for (const Case& c : cases) {
        CImage32 im = Blank(30, 30);
        TPolyFillParam p = Options(c.mode);
        const Points pts = Rect(10.2, 5.2, 20.7, 15.2);
        if (c.nonZero) {
            FillPolygonNZ32(&im, pts, kInk, 255, p);
        } else {
            FillPolygon32(&im, pts, kInk, 255, p);
        }
        EXPECT_EQ(p.touched, c.want) << int(c.mode) << " " << c.nonZero;
    }
    // Nothing drawn, nothing touched; an earlier area is only grown.
    CImage32 im = Blank(30, 30);
    TPolyFillParam p = Options(Mode::Full);
    p.touched = NRECT(1, 1, 1, 1);
    FillPolygon32(&im, {{5, 5}, {9, 5}, {7, 5}}, kInk, 255, p);
    EXPECT_EQ(p.touched, NRECT(1, 1, 1, 1));
}

TEST(PolyFill, FrontEndsRefuseWhatCannotBeDrawn) {
    CImage32 im = Blank(20, 20);
    TPolyFillParam p;
    EXPECT_FALSE(FillPolygon32(&im, {{1, 1}, {9, 9}}, kInk, 255, p));
    EXPECT_FALSE(FillPolygonNZ32(&im, {{1, 1}, {9, 9}}, kInk, 255, p));
    EXPECT_FALSE(FillPolygon32(&im, Rect(2, -10, 8, -2), kInk, 255, p));  // above
    EXPECT_FALSE(FillPolygon32(&im, Rect(2, 21, 8, 30), kInk, 255, p));   // below
    const std::vector<Points> rings = {Rect(0, 0, 10, 10), {{1, 1}, {2, 2}}};
    EXPECT_FALSE(FillPolygons32(&im, rings, kInk, 255, p));
    EXPECT_TRUE(im.IsFilledWith(0));
    EXPECT_TRUE(p.touched.IsEmpty());

    // Partly outside is drawn, clipped.
    EXPECT_TRUE(FillPolygon32(&im, Rect(-50, -50, 5, 5), kInk, 255, p));
    EXPECT_EQ(im.GetPixel(0, 0), kInk);
    EXPECT_EQ(im.GetPixel(5, 5), 0u);
}

// Hostile coordinates must neither crash nor write outside the image.
TEST(PolyFill, ExtremeCoordinatesStayInside) {
    const double big = 1e300, nan = std::nan("");
    const Points cases[] = {{{-big, 3}, {big, 5}, {0, 15}},
                            {{nan, 3}, {10, 5}, {5, nan}, {2, 12}},
                            {{-1e12, -1e12}, {1e12, 2}, {3, 1e12}}};
    for (const Points& pts : cases) {
        for (bool nonZero : {false, true}) {
            for (Mode m : {Mode::Plain, Mode::Ends, Mode::Full}) {
                CImage32 im = Blank(16, 16);
                Fill(&im, pts, nonZero, m, kInk, 200);
                (void)IsPointInPolygon(pts, 3, 7);
            }
        }
    }
}

TEST(PolyFill, PointInPolygonCountsSpanEndsAsInside) {
    const Points square = Rect(2, 2, 8, 8);
    EXPECT_TRUE(IsPointInPolygon(square, 2, 5));
    EXPECT_TRUE(IsPointInPolygon(square, 8, 5));
    EXPECT_FALSE(IsPointInPolygon(square, 9, 5));
    EXPECT_FALSE(IsPointInPolygon(square, 5, 8));  // the sample line lies below the bottom side
    EXPECT_FALSE(IsPointInPolygon({{0, 0}, {9, 9}}, 3, 3));
}

TEST(PolyFill, FillerSpans) {
    CFiller filler;
    filler.baseColor = 0xFF0000FF;
    CImage32 im = Blank(10, 3);
    EXPECT_TRUE(FillHLineFiller32(&im, 7, -4, 1, &filler, 255));  // swapped and clipped
    for (int x = 0; x < 10; ++x) EXPECT_EQ(im.GetPixel(x, 1), x <= 7 ? 0xFF0000FFu : 0u) << x;
    EXPECT_FALSE(FillHLineFiller32(&im, 0, 5, 3, &filler, 255));
    EXPECT_FALSE(FillHLineFiller32(&im, 10, 12, 0, &filler, 255));

    im.Fill(0);
    EXPECT_TRUE(FillHLineFillerAA32(&im, 6.5, 2.25, 0, &filler, 255));
    // Pixel 2 covered from .25 (255 - 63), 3 to 5 fully, 6 up to .5 (127).
    const uint32_t alphas[] = {0, 0, 192, 255, 255, 255, 127, 0, 0, 0};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(im.GetPixel(x, 0) >> 24, alphas[x]) << x;
    // Both ends in one pixel: trunc(0.5 * 255).
    EXPECT_TRUE(FillHLineFillerAA32(&im, 8.25, 8.75, 2, &filler, 255));
    EXPECT_EQ(im.GetPixel(8, 2), 0x7F0000FFu);
    EXPECT_FALSE(FillHLineFillerAA32(&im, -3, -1, 1, &filler, 255));
    EXPECT_FALSE(FillHLineFillerAA32(&im, 10, 12, 1, &filler, 255));
}
