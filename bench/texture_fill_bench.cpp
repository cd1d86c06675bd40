// A screen tone pasted over a whole A4 page at 600 dpi (4961 x 7016) into 8-bit and 1-bit layer
// tiles, against a memcpy of a page of the same depth as the floor. Both run in turn within each
// iteration; the times are the fastest run of each, and "ratio" is the fill's time over the copy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "filters/texture_fill.h"

namespace {

using namespace tavu;

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;

// A 60-line dot screen cell of 10 pixels, repeated to the fill tile image as the paste does.
void MakeDots(CImageTile8* grid) {
    CImage8 cell;
    cell.Resize(10, 10);
    cell.Fill(0);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            if ((x - 4.5) * (x - 4.5) + (y - 4.5) * (y - 4.5) < 9) cell.SetPixel(x, y, 255);
    BuildFillSource8(grid, cell);
}

template <class TFill>
void Run(benchmark::State& state, size_t pageBytes, TFill fill) {
    std::vector<uint8_t> from(pageBytes, 1), to(pageBytes, 0);
    double oursBest = 1e9, copyBest = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        fill();
        const auto t1 = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), pageBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        oursBest = std::min(oursBest, std::chrono::duration<double>(t1 - t0).count());
        copyBest = std::min(copyBest, std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["fill_ms"] = oursBest * 1000;
    state.counters["memcpy_ms"] = copyBest * 1000;
    state.counters["ratio"] = oursBest / copyBest;
}

void BM_TextureFillPage8(benchmark::State& state) {
    CImageTile8 pattern, page;
    MakeDots(&pattern);
    page.Resize(kPageW, kPageH);
    Run(state, size_t(kPageW) * kPageH, [&] {
        TTextureFillParam p;
        FillTextureFrom8(nullptr, &page, nullptr, NRECT(0, 0, kPageW, kPageH), nullptr, pattern,
                         float(pattern.width), float(pattern.height), p, nullptr);
    });
}
BENCHMARK(BM_TextureFillPage8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextureFillPage1(benchmark::State& state) {
    CImageTile8 pattern;
    CImageTile1 page;
    MakeDots(&pattern);
    page.Resize(kPageW, kPageH);
    Run(state, size_t(kPageW + 7) / 8 * kPageH, [&] {
        TTextureFillParam p;
        FillTextureFrom8(nullptr, nullptr, &page, NRECT(0, 0, kPageW, kPageH), nullptr, pattern,
                         float(pattern.width), float(pattern.height), p, nullptr);
    });
}
BENCHMARK(BM_TextureFillPage1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
