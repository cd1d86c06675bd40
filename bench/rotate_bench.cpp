// Rotated drawing of a full-HD window buffer, as the canvas view does when the view is turned.
#include <benchmark/benchmark.h>

#include "image/image32.h"
#include "image/random.h"
#include "image/simd_level.h"

namespace {

using tavu::CImage32;

// A canvas-like source: smooth gradients with noise, so few 2 x 2 blocks are flat.
void FillTextured(CImage32* img) {
    // A fixed seed, set before the first draw, gives each textured run the same noise, so their
    // times can be compared.
    tavu::SeedRandom(7);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            const uint32_t n = uint32_t(tavu::DrawRandom()) & 15;
            // The masks wrap each gradient within its own byte: x = 250 with n = 10 gives 4
            // instead of carrying into alpha.
            img->SetPixel(x, y, 0xFF000000u | ((x + n) & 255) << 16 | ((y + n) & 255) << 8 | ((x ^ y) & 255));
        }
}

void RunRotated(benchmark::State& state, bool textured, uint8_t bilinear, bool simd) {
    const int w = 1920, h = 1080;
    CImage32 src(w, h), dst(w, h);
    if (textured)
        FillTextured(&src);
    else
        src.Fill(0xFFFFFFFFu);
    dst.Fill(0xFF000000u);
    // The level outlives this function, so it is saved here and put back after the loop; otherwise
    // the benchmarks after a scalar run would be scalar too.
    const tavu::TSimdLevel level = tavu::GetSimdLevel();
    if (!simd) tavu::SetSimdLevelForTesting(tavu::TSimdLevel::Scalar);
    for (auto _ : state) {
        dst.DrawRotated(src, 0.5, 1.0, bilinear, nullptr, w / 2, h / 2);
        benchmark::DoNotOptimize(dst.pixels);
        benchmark::ClobberMemory();
    }
    tavu::SetSimdLevelForTesting(level);
    // The counter takes the pixels of one iteration and multiplies by the iterations itself:
    // 2.0736 million pixels, 100 times in 0.5 seconds, give about 415 Mpx/s. The whole destination
    // counts, whatever part the rotation covers.
    state.counters["Mpx/s"] = benchmark::Counter(double(w) * h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DrawRotatedBilinear(benchmark::State& state) { RunRotated(state, true, 1, true); }
void BM_DrawRotatedBilinearScalar(benchmark::State& state) { RunRotated(state, true, 1, false); }
void BM_DrawRotatedBilinearFlat(benchmark::State& state) { RunRotated(state, false, 1, true); }
void BM_DrawRotatedNearest(benchmark::State& state) { RunRotated(state, true, 0, true); }

}  // namespace

BENCHMARK(BM_DrawRotatedBilinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRotatedBilinearScalar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRotatedBilinearFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRotatedNearest)->Unit(benchmark::kMillisecond);
