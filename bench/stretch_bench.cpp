// Scaled blits as the canvas view uses them: an A4 page at 600 dpi (4961 x 7016) held in tiles drawn
// at a quarter of its size into a full-HD window buffer, and a plain image doubled into one.
#include <benchmark/benchmark.h>

#include "image/blt_info.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/tile_stretch.h"

namespace {

using tavu::CImage32;
using tavu::CImageTile32;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr int kViewW = 1920;
constexpr int kViewH = 1080;

uint32_t Next(uint32_t* state) {
    *state = *state * 22695477u + 1u;
    return *state >> 8;
}

// Varied, partly transparent pixels, so that no row or tile is skipped.
uint32_t VariedPixel(uint32_t* state, int i) {
    const uint32_t v = Next(state);
    const uint32_t alpha = (i & 64) ? 0xFF : (v & 0xFF);
    return (alpha << 24) | (v & 0xFFFFFF);
}

void BM_StretchTilesQuarterToView(benchmark::State& state) {
    CImageTile32 page;
    page.Resize(kPageW, kPageH);
    uint32_t seed = 1;
    for (int32_t r = 0; r < page.tilesDown; ++r)
        for (int32_t c = 0; c < page.tilesAcross; ++c) {
            CImage32* tile = page.GetOrCreateTile(c, r);
            for (int i = 0; i < 128 * 128; ++i) tile->pixels[i] = VariedPixel(&seed, i);
        }
    CImage32 view(kViewW, kViewH);
    view.Fill(0xFFFFFFFFu);
    tavu::TBltInfo32 info;
    info.mode = static_cast<int8_t>(state.range(0));
    info.filter = 1;
    // The page's upper part at a quarter of its size, from the top left of the buffer.
    for (auto _ : state) {
        tavu::BltTilesScaled32(info, &view, 0, 0, kPageW / 4.0, kPageH / 4.0, &page, 0, 0, kPageW, kPageH);
        benchmark::DoNotOptimize(view.pixels);
        benchmark::ClobberMemory();
    }
    state.counters["Mpx/s"] =
        benchmark::Counter(double(kPageW / 4) * kViewH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StretchTilesQuarterToView)->ArgName("mode")->Arg(0)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_StretchImageDouble(benchmark::State& state) {
    CImage32 src(kViewW / 2, kViewH / 2), view(kViewW, kViewH);
    uint32_t seed = 2;
    for (int64_t i = 0; i < int64_t(src.width) * src.height; ++i) src.pixels[i] = VariedPixel(&seed, int(i));
    view.Fill(0xFFFFFFFFu);
    tavu::TBltInfo32 info;
    info.mode = static_cast<int8_t>(state.range(0));
    info.filter = 1;
    for (auto _ : state) {
        view.StretchBltImage(info, 0, 0, kViewW, kViewH, src);
        benchmark::DoNotOptimize(view.pixels);
        benchmark::ClobberMemory();
    }
    state.counters["Mpx/s"] =
        benchmark::Counter(double(kViewW) * kViewH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StretchImageDouble)->ArgName("mode")->Arg(0)->Arg(25)->Unit(benchmark::kMillisecond);

}  // namespace
