// Canvas-wide commands on a page: the quarter turn and the halving resample of a ten-layer page
// document, the bilinear layer transform of a page layer, and a gradient over a page. Each reports
// its time beside a memcpy of the pixels it touches (x_memcpy: our time / memcpy time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "commands/gradient_fill.h"
#include "commands/tile_transform.h"
#include "document/manga_engine.h"

namespace {

using namespace tavu;

// A4 at 350 dpi.
constexpr int32_t kPageW = 2894, kPageH = 4093;

// Mean time of three copies, the yardstick behind x_memcpy. Both vectors are filled before the
// clock starts, so first-touch page faults stay out of the figure, and the two barriers keep the
// compiler from dropping copies whose result is never read.
double MemcpySeconds(size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 3;
}

// Takes the total seconds of all iterations but the bytes of one: 2 s over 4 iterations is 0.5 s
// each, and against a 0.05 s copy x_memcpy is 10. Call it after the loop, so that the copies stay
// out of the benchmark's timing.
void Report(benchmark::State& state, double seconds, size_t bytes) {
    const double each = seconds / double(state.iterations());
    state.counters["x_memcpy"] = each / MemcpySeconds(bytes);
    state.counters["MB"] = double(bytes) / 1e6;
}

// Ten 8-bit layers, each inked over a band of every tile row so every tile exists.
std::unique_ptr<CMangaEngine> PageDocument() {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(kPageW, kPageH, CMangaLayer::kKind8);
    // Starts at 1 because the new document already has its first layer.
    for (int32_t i = 1; i < 10; ++i) {
        int32_t index;
        doc->AddLayer8(&index);
    }
    for (int32_t i = 0; i < 10; ++i) {
        CImageTile8& g = doc->GetLayerAt(i)->tiles8;
        for (int32_t y = 0; y < kPageH; y += 3)
            for (int32_t x = i; x < kPageW; x += 7) g.SetPixel(x, y, uint8_t(x ^ y));
    }
    return doc;
}

void BM_RotateCanvasPage(benchmark::State& state) {
    // One document serves all iterations, each turning the previous result. Width and height swap
    // every time, but the pixel count passed to Report stays the same.
    auto doc = PageDocument();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        doc->RotateCanvas(0, nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, seconds, size_t(kPageW) * kPageH * 10);
}

void BM_ResampleCanvasPage(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Rebuilt for each iteration, since the resample shrinks the document: a second pass over
        // the same one would start from 1447 x 2046.
        auto doc = PageDocument();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        doc->ResampleCanvas(kPageW / 2, kPageH / 2, nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Counts the source pixels at one byte each over ten layers, about 118 MB, not the smaller
    // result.
    Report(state, seconds, size_t(kPageW) * kPageH * 10);
}

void BM_LayerTransformBilinearPage(benchmark::State& state) {
    CImageTile32 source, target;
    source.Resize(kPageW, kPageH);
    target.Resize(kPageW, kPageH);
    // Fills even rows only. The largest product, 2893 * 4092 = 11838156, is below 2^24, so it
    // never reaches the alpha byte.
    for (int32_t y = 0; y < kPageH; y += 2)
        for (int32_t x = 0; x < kPageW; ++x) source.SetPixel(x, y, 0xff000000u | uint32_t(x * y));
    TTransformDrawInfo info;
    info.filtering = 1;
    double seconds = 0;
    for (auto _ : state) {
        // Empties the target before t0, so the clearing counts in the benchmark's own time but not
        // in x_memcpy.
        target.DeleteTiles();
        const auto t0 = std::chrono::steady_clock::now();
        TransformTiles32(&target, kPageW / 2, kPageH / 2, 0.3, 0.9, 0.9, source, info);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, seconds, size_t(kPageW) * kPageH * 4);
}

void BM_GradientFillPage(benchmark::State& state) {
    CImageTile32 target;
    target.Resize(kPageW, kPageH);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The target is not cleared between iterations, so later passes draw over the earlier
        // gradient.
        GradientFill32(&target, nullptr, NRECT(0, 0, kPageW, kPageH), 100, 100, 0xff000000, 2000, 3000, 0xffffffff,
                       0, 0, kGradLinear, kGradClamp, kGradForeToBack, false, nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, seconds, size_t(kPageW) * kPageH * 4);
}

}  // namespace

BENCHMARK(BM_RotateCanvasPage)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ResampleCanvasPage)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LayerTransformBilinearPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GradientFillPage)->Unit(benchmark::kMillisecond)->Iterations(3);
