// Vector geometry on an A4 page at 600 dpi (4961 x 7016): the outline of a brush stroke of 10,000
// points (the smooth curve through the points and its variable-width outline, as every drawing of
// a stroke object rebuilds it), and the clean-up of a long traced bucket-fill contour.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vector/bezier_brush.h"
#include "vector/contour_smooth.h"

namespace {

using Points = std::vector<tavu::CVector2<double>>;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr int kStrokePoints = 10000;

// A hand-drawn looking stroke wandering over the page, a few pixels between samples, with a
// varying pressure and an occasional sharp turn.
void MakeStroke(Points* points, std::vector<double>* pressures) {
    double x = 300, y = 300, heading = 0.3;
    for (int i = 0; i < kStrokePoints; ++i) {
        heading += 0.05 * std::sin(i * 0.013) + (i % 997 == 0 ? 2.2 : 0);
        x += 4 * std::cos(heading);
        y += 4 * std::sin(heading);
        if (x < 100 || x > kPageW - 100) heading = 3.141592653589793 - heading;
        if (y < 100 || y > kPageH - 100) heading = -heading;
        points->push_back({x, y});
        pressures->push_back(0.5 + 0.5 * std::sin(i * 0.02));
    }
}

void BM_StrokePressureOutline(benchmark::State& state) {
    Points points;
    std::vector<double> pressures;
    MakeStroke(&points, &pressures);
    Points outline;
    std::vector<bool> corners;
    for (auto _ : state) {
        tavu::CBezierBrush brush;
        brush.SetClipRect(tavu::NRECT(0, 0, kPageW, kPageH));
        brush.SetSmoothOpenCorners(points, 1.0, corners);
        brush.BuildPressureOutline(outline, 6.0, 0.3, pressures);
        benchmark::DoNotOptimize(outline.data());
    }
    state.counters["outline_points"] = double(outline.size());
    state.SetItemsProcessed(state.iterations() * kStrokePoints);
}
BENCHMARK(BM_StrokePressureOutline)->Unit(benchmark::kMillisecond);

void BM_StrokeProfileOutline(benchmark::State& state) {
    Points points;
    std::vector<double> pressures;
    MakeStroke(&points, &pressures);
    Points outline;
    for (auto _ : state) {
        tavu::CBezierBrush brush;
        brush.SetSmoothOpen(points, 1.0);
        brush.BuildProfileOutline(outline, 6.0, 0.2, 1.0, 0.2);
        benchmark::DoNotOptimize(outline.data());
    }
    state.counters["outline_points"] = double(outline.size());
    state.SetItemsProcessed(state.iterations() * kStrokePoints);
}
BENCHMARK(BM_StrokeProfileOutline)->Unit(benchmark::kMillisecond);

// The pixel-edge boundary of a disc of radius 2000 traced in unit steps (about 16,000 points),
// through the four clean-up passes of the bucket fill.
void BM_TracedContourCleanup(benchmark::State& state) {
    const int r = 2000;
    // Column x of the disc covers the rows -h(x) .. h(x) - 1.
    auto h = [](int x) {
        const double c = x + 0.5;
        return int(std::floor(std::sqrt(double(r) * r - c * c) + 0.5));
    };
    Points traced;
    auto stepTo = [&traced](int x0, int y0, int x1, int y1) {  // unit steps along one axis
        int x = x0, y = y0;
        while (x != x1 || y != y1) {
            traced.push_back({double(x), double(y)});
            x += (x1 > x) - (x1 < x);
            y += (y1 > y) - (y1 < y);
        }
    };
    // Along the top from left to right, then along the bottom from right to left.
    for (int x = -r; x < r; ++x) {
        stepTo(x, -h(x), x + 1, -h(x));
        if (x + 1 < r) stepTo(x + 1, -h(x), x + 1, -h(x + 1));
    }
    stepTo(r, -h(r - 1), r, h(r - 1));
    for (int x = r - 1; x >= -r; --x) {
        stepTo(x + 1, h(x), x, h(x));
        if (x > -r) stepTo(x, h(x), x, h(x - 1));
    }
    stepTo(-r, h(-r), -r, -h(-r));
    for (auto _ : state) {
        Points p = traced;
        tavu::RemoveCollinearPoints(p);
        tavu::MergeUnitSteps(p);
        tavu::RemoveCollinearPoints(p);
        tavu::SmoothContour(p, 30);
        benchmark::DoNotOptimize(p.data());
        state.counters["points_after"] = double(p.size());
    }
    state.counters["points_traced"] = double(traced.size());
}
BENCHMARK(BM_TracedContourCleanup)->Unit(benchmark::kMillisecond);

}  // namespace
