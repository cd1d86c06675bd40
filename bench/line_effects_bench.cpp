// The comic line effects and the cloud and sand patterns on an A4 page at 600 dpi (4961 x 7016),
// drawn as the Filter menu draws them: the line effects as 8-bit coverage of the whole page, the
// patterns into a 32-bit and an 8-bit layer. There is no peer library that draws these, so each
// is put beside the floor, a memcpy of the page at the target's depth in the same run; "ratio" is
// ours over that memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>

#include "bench/memcpy_floor.h"
#include "filters/cloud_noise.h"
#include "filters/concent_lines.h"
#include "filters/speed_lines.h"
#include "filters/uni_flash.h"
#include "image/random.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;
constexpr int kRuns = 3;

void Report(benchmark::State& state, double ours, size_t floorBytes) {
    const double floor = benchtools::BestMemcpySeconds(floorBytes);
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["memcpy_ms"] = floor * 1e3;
    state.counters["ratio"] = ours / floor;
}

// Best of a few runs of `draw` on a fresh page grid.
template <class TGrid>
double Best(const std::function<void(TGrid*)>& draw) {
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        TGrid g;
        g.Resize(kPageW, kPageH);
        SeedRandom(1234);
        const auto t0 = Clock::now();
        draw(&g);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        benchmark::DoNotOptimize(g.tiles);
    }
    return best;
}

const NRECT kPage(0, 0, kPageW, kPageH);
constexpr size_t kPage8 = size_t(kPageW) * kPageH;

void BM_ConcentLines500(benchmark::State& state) {
    // The density that gives 500 strokes around the page's centre: N = 2 pi R / halfWidth x density.
    const double cx = kPageW / 2, cy = kPageH / 2;
    const double r = std::hypot(kPageW - cx, kPageH - cy);
    double ours = 0;
    for (auto _ : state) {
        ours = Best<CImageTile8>([&](CImageTile8* g) {
            TConcentParam p;
            p.halfWidth = 8.25;
            p.density = 500 * p.halfWidth / (2 * std::numbers::pi * r) * 0.9999;
            DrawConcentLines8(p, g, kPage, 1.0, cx, cy, 255);
        });
    }
    Report(state, ours, kPage8);
}

void BM_UniFlash(benchmark::State& state) {
    double ours = 0;
    for (auto _ : state) {
        ours = Best<CImageTile8>([](CImageTile8* g) {
            TUniFlashParam p;
            p.halfWidth = 8.25;
            p.density = 0.25;
            DrawUniFlash8(p, g, kPage, 1.0, kPageW / 2, kPageH / 2, 255);
        });
    }
    Report(state, ours, kPage8);
}

void BM_SpeedLines(benchmark::State& state) {
    double ours = 0;
    for (auto _ : state) {
        ours = Best<CImageTile8>([](CImageTile8* g) {
            TSpeedLineParam p;
            p.length = 0.75;
            p.halfWidth = 8.25;
            p.density = 0.25;
            p.angle = std::numbers::pi / 2;
            DrawSpeedLines8(p, g, kPage, 1.0, 255);
        });
    }
    Report(state, ours, kPage8);
}

TFilterTarget WholePage() {
    TFilterTarget t;
    t.rect = kPage;
    return t;
}

void BM_Cloud32(benchmark::State& state) {
    double ours = 0;
    for (auto _ : state)
        ours = Best<CImageTile32>([](CImageTile32* g) { CloudNoise(WholePage(), g, 0xFF000000u, 0xFFFFFFFFu); });
    Report(state, ours, kPage8 * 4);
}

void BM_Sand32(benchmark::State& state) {
    double ours = 0;
    for (auto _ : state)
        ours = Best<CImageTile32>([](CImageTile32* g) { SandNoise(WholePage(), g, 0xFF000000u, 0xFFFFFFFFu); });
    Report(state, ours, kPage8 * 4);
}

void BM_Cloud8(benchmark::State& state) {
    double ours = 0;
    for (auto _ : state) ours = Best<CImageTile8>([](CImageTile8* g) { CloudNoise8(WholePage(), g, 255, 0); });
    Report(state, ours, kPage8);
}

void BM_Sand8(benchmark::State& state) {
    double ours = 0;
    for (auto _ : state) ours = Best<CImageTile8>([](CImageTile8* g) { SandNoise8(WholePage(), g, 255, 0); });
    Report(state, ours, kPage8);
}

}  // namespace

BENCHMARK(BM_ConcentLines500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UniFlash)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SpeedLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Cloud32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Sand32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Cloud8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Sand8)->Unit(benchmark::kMillisecond)->Iterations(1);
