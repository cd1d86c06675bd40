// Stroke rendering beside libmypaint: the same straight stroke across a 2048 x 2048 layer, drawn
// by our renderer (the pen at radius 10 and 100, the buffered airbrush at 50, the round brush at
// 50) and by libmypaint as the same number of round dabs of the same radii and spacing into its
// tiled surface. libmypaint is held to one thread, as our renderer runs on one.
//
// Both run in turn within each iteration; the times are the fastest run of each, as other
// processes on the machine only ever add time. "ratio" is our time over libmypaint's (below 1 we
// are faster); the dab rates count the dabs each side drew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "brush/manga_brush.h"
#include "image/random.h"
#include "image/random_unit.h"
#include "image/safe_math.h"

extern "C" void omp_set_num_threads(int);

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 2048;
constexpr double kY = 1024.5;
constexpr double kX0 = 150.3, kX1 = 1900.7;
constexpr uint32_t kSeed = 4242;

struct TCase {
    uint8_t kind;
    // Radius of the drawn dabs (after the soft kinds' widening).
    double radius;
};

// Our side: a 32-bit layer with the work grids the input controller hands over.
struct TOurs {
    CImageTile32 layer, backup, mix, blur;
    CImageTile8 coverageA, coverageB;
    CBrushInfo brush;
    CBrushStroke stroke;
    TBrushDrawInfo info;
    CMangaBrush renderer;

    explicit TOurs(const TCase& c) {
        for (CImageTile32* g : {&layer, &backup, &mix, &blur}) g->Resize(kSide, kSide);
        for (CImageTile8* g : {&coverageA, &coverageB}) g->Resize(kSide, kSide);
        if (c.kind == CMangaBrush::kKindRound) brush.SetTypeRound();
        if (c.kind == CMangaBrush::kKindAirbrush) brush.SetTypeAirbrush();
        brush.alpha = c.kind == CMangaBrush::kKindAirbrush ? 0.5 : 1.0;
        info.width = 2.0 * c.radius / (brush.IsSoft() ? 1.4 : 1.0);
        stroke.SetBrushInfo(&brush);
        stroke.curve = false;
        // Samples every 20 pixels, as a moving pen gives them.
        for (double x = kX0; x < kX1; x += 20.0) Add(x);
        Add(kX1);
        renderer.SetKind(c.kind);
        renderer.strokeTime = kSeed;
        renderer.SetTarget32(&layer, &backup, &coverageA, &coverageB, &mix, nullptr, &blur);
    }
    void Add(double x) {
        TStrokePoint p;
        p.pos = CVector2<double>(x, kY);
        p.pressure = 1.0;
        stroke.AddPoint(p, 1.0, true, false);
    }
    // The whole stroke from a clean start: empty stroke buffers, as the input controller hands
    // them over, on a layer that keeps what the previous run painted (libmypaint's surface does
    // too).
    void Draw() {
        coverageA.DeleteTiles();
        mix.DeleteTiles();
        NRECT changed;
        renderer.DrawSegment(stroke, changed, info, 0, stroke.Count() - 1);
    }
};

// The positions where our walk draws, found by walking the stroke as the renderer does; for the
// round brush also the bristle radius that sets its step.
std::vector<double> OurDabPositions(TOurs& ours, const TCase& c, double* bristleRadius, int32_t* bristles) {
    const CBrushInfo& b = ours.brush;
    const double R = b.WidthAt(ours.info.width, 1.0) / 2.0;
    const double r = c.radius;
    double step = r;
    *bristles = 1;
    *bristleRadius = r;
    double interval = 0.1;
    if (c.kind == CMangaBrush::kKindAirbrush) interval = 0.15;
    if (c.kind == CMangaBrush::kKindRound) {
        interval = 0.01;
        const int32_t n = std::max(6, b.options.values[0] * TruncToInt32(R / 3.0) / 50);
        SeedRandom(kSeed);
        double smallest = 0.0, sum = 0.0;
        for (int32_t k = 0; k < n; ++k) {
            RandomUnit();
            RandomUnit();
            if (k < n / 3) RandomUnit();
            const double s = b.options.values[1] * 0.01 * 2.0 * (0.3 * RandomUnit() + 0.7);
            const double rd = std::max(r * s / 12.0, 1.5);
            if (RandomUnit() > b.options.values[2] * 0.01) RandomUnit();
            smallest = k == 0 ? rd : std::min(smallest, rd);
            sum += rd;
        }
        step = smallest;
        *bristles = n;
        *bristleRadius = sum / n;
    }
    std::vector<double> xs;
    const CStroke& s = ours.stroke;
    double t = 0.0, lastX = 0.0;
    bool first = true;
    while (t < s.Count() - 1) {
        double x, y, p, L;
        s.InterpolateLinear(int32_t(t), t - int32_t(t), &x, &y, &p, &L);
        if (first || std::fabs(x - lastX) / r >= interval) {
            xs.push_back(x);
            lastX = x;
        }
        first = false;
        t += 0.01 * 2.0 * std::max(step, 0.2) / std::max(L, 0.1);
    }
    return xs;
}

void BM_StrokeVersusLibMyPaint(benchmark::State& state, TCase c) {
    omp_set_num_threads(1);
    TOurs ours(c);
    double bristleRadius = 0.0;
    int32_t bristles = 1;
    const std::vector<double> xs = OurDabPositions(ours, c, &bristleRadius, &bristles);
    const int64_t dabs = int64_t(xs.size()) * bristles;

    // Their dabs: one per position, or the bundle of bristles around it at the same offsets
    // pattern, in black; hard for the pen and the round brush, soft for the airbrush.
    struct TTheirDab {
        float x, y, r;
    };
    std::vector<TTheirDab> theirs;
    SeedRandom(kSeed);
    std::vector<std::pair<double, double>> offsets;
    for (int32_t k = 0; k < bristles; ++k) {
        const double a = 2.0 * std::numbers::pi * RandomUnit();
        const double rho = bristles > 1 ? 0.65 * RandomUnit() * c.radius : 0.0;
        offsets.emplace_back(rho * std::cos(a), rho * std::sin(a));
    }
    for (double x : xs)
        for (const auto& o : offsets) theirs.push_back({float(x + o.first), float(kY + o.second), float(bristleRadius)});
    const float hardness = c.kind == CMangaBrush::kKindAirbrush ? 0.3f : 1.0f;
    const float opaque = c.kind == CMangaBrush::kKindAirbrush ? 0.5f : 1.0f;
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);

    double oursBest = 1e30, theirsBest = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Draw();
        const auto t1 = Clock::now();
        mypaint_surface_begin_atomic(surface);
        for (const TTheirDab& d : theirs)
            mypaint_surface_draw_dab(surface, d.x, d.y, d.r, 0.0f, 0.0f, 0.0f, opaque, hardness, 1.0f, 1.0f, 0.0f,
                                     0.0f, 0.0f);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
        const auto t2 = Clock::now();
        oursBest = std::min(oursBest, std::chrono::duration<double>(t1 - t0).count());
        theirsBest = std::min(theirsBest, std::chrono::duration<double>(t2 - t1).count());
    }
    mypaint_surface_unref(surface);
    state.counters["dabs"] = double(dabs);
    state.counters["our_dabs/s"] = double(dabs) / oursBest;
    state.counters["mypaint_dabs/s"] = double(theirs.size()) / theirsBest;
    state.counters["our_ms"] = oursBest * 1e3;
    state.counters["mypaint_ms"] = theirsBest * 1e3;
    state.counters["ratio"] = oursBest / theirsBest;
    // Dabs per second, ours over libmypaint's: above 1 we draw faster.
    state.counters["dab_rate_ratio"] = (double(dabs) / oursBest) / (double(theirs.size()) / theirsBest);
}

BENCHMARK_CAPTURE(BM_StrokeVersusLibMyPaint, Pen10, TCase{CMangaBrush::kKindPen, 10.0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StrokeVersusLibMyPaint, Pen100, TCase{CMangaBrush::kKindPen, 100.0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StrokeVersusLibMyPaint, Airbrush50, TCase{CMangaBrush::kKindAirbrush, 50.0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StrokeVersusLibMyPaint, Round50, TCase{CMangaBrush::kKindRound, 50.0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
