// Polygon fill of a 10,000-vertex outline on an A4 page at 600 dpi (4961 x 7016), onto opaque
// white: a wavy disc covering most of the page, and a star of 5,000 spikes whose sample lines
// cross hundreds of sides. Mpx/s counts the pixels the outline covers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "image/image32.h"
#include "image/poly_fill.h"
#include "image/poly_fill_param.h"
#include "vector/shape.h"

namespace {

// Builds a 10,000-vertex outline, fills it repeatedly into one page and turns the number of
// non-white pixels into a rate. The BM_ functions differ only in the shape, the anti-aliasing and
// the fill rule they pass to FillOutline. They all draw into the same static page, so each run has
// to whiten it first, or the count would include the outline of the run before.
constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr int kVertices = 10000;

tavu::CShape Outline(bool star) {
    tavu::CShape s;
    const double cx = kPageW / 2.0, cy = kPageH / 2.0, r = kPageW * 0.47;
    for (int i = 0; i < kVertices; ++i) {
        const double a = 2 * std::numbers::pi * i / kVertices;
        // The star alternates between radius 1.0 and 0.55, so kVertices must stay even for the
        // pattern to close. The disc has 37 waves between 0.92 and 1.08; its outermost lobes reach
        // about 2,516 pixels sideways from a centre at 2480.5, slightly beyond the page.
        const double k = star ? (i % 2 ? 0.55 : 1.0) : 1.0 + 0.08 * std::sin(37 * a);
        // Stretched vertically so the outline uses the page's height.
        s.points.push_back({cx + r * k * std::cos(a) + 0.37, cy + 1.4 * r * k * std::sin(a) + 0.21});
    }
    return s;
}

tavu::CImage32& Page() {
    static tavu::CImage32 page(kPageW, kPageH);
    return page;
}

void FillOutline(benchmark::State& state, bool star, bool antiAlias, bool nonZero) {
    const tavu::CShape shape = Outline(star);
    tavu::CImage32& page = Page();
    // Done once, outside the timing: passes after the first paint over the previous result.
    page.Fill(0xFFFFFFFF);
    for (auto _ : state) {
        tavu::TPolyFillParam p;
        p.fractional = p.subRows = antiAlias;
        const bool ok = nonZero ? tavu::FillPolygonNZ32(&page, shape.points, 0xFF203040, 255, p)
                                : tavu::FillPolygon32(&page, shape.points, 0xFF203040, 255, p);
        benchmark::DoNotOptimize(ok);
    }
    // Counted after the loop so it costs no measured time; a partly covered edge pixel counts as a
    // whole one.
    int64_t covered = 0;
    for (int y = 0; y < kPageH; ++y) {
        const uint32_t* row = page.GetPixelPtr(0, y);
        for (int x = 0; x < kPageW; ++x) covered += row[x] != 0xFFFFFFFF;
    }
    // kIsRate divides by the elapsed time: 20 million pixels filled 50 times in 2 seconds give 500
    // Mpx/s.
    state.counters["Mpx/s"] =
        benchmark::Counter(double(covered) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_PolygonFill10k(benchmark::State& state) {
    FillOutline(state, false, false, false);
}
void BM_PolygonFill10kAA(benchmark::State& state) {
    FillOutline(state, false, true, false);
}
void BM_PolygonFill10kNonZero(benchmark::State& state) {
    FillOutline(state, false, false, true);
}
void BM_PolygonFill10kNonZeroAA(benchmark::State& state) {
    FillOutline(state, false, true, true);
}
void BM_PolygonFillStar10k(benchmark::State& state) {
    FillOutline(state, true, false, false);
}
void BM_PolygonFillStar10kAA(benchmark::State& state) {
    FillOutline(state, true, true, false);
}

}  // namespace

BENCHMARK(BM_PolygonFill10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFill10kAA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFill10kNonZero)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFill10kNonZeroAA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFillStar10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFillStar10kAA)->Unit(benchmark::kMillisecond);
