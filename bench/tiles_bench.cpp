// Tile grids on an A4 page at 600 dpi (4961 x 7016): copying a whole 32-bit layer through the tile
// blits next to a plain memcpy of the same pixels, and rebuilding the reduced levels of a full
// 32-bit layer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "image/image32.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "image/tile_blit.h"

namespace {

using tavu::CImage32;
using tavu::CImageTile32;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr size_t kPageBytes = size_t(kPageW) * kPageH * 4;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Every tile present and full of varied, partly transparent pixels, so that no tile is uniform
// and no shortcut applies.
void FillPage(CImageTile32* grid) {
    grid->Resize(kPageW, kPageH);
    uint32_t state = 12345;
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c) {
            CImage32* tile = grid->GetOrCreateTile(c, r);
            for (int i = 0; i < 128 * 128; ++i) {
                state = state * 22695477u + 1u;
                const uint32_t alpha = (i & 64) ? 0xFF : (state >> 24);
                tile->pixels[i] = (alpha << 24) | ((state >> 8) & 0xFFFFFF);
            }
        }
}

void BM_MemcpyPage(benchmark::State& state) {
    std::vector<uint8_t> a(kPageBytes, 1), b(kPageBytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kPageBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPageBytes));
}
BENCHMARK(BM_MemcpyPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The blit and a memcpy of the page's bytes in turn in every iteration; "ratio" is the blit's best
// time over memcpy's best (1 is memcpy speed), as other processes on the machine only ever add
// time.
template <class TBlit>
void RunCopyBenchmark(benchmark::State& state, TBlit blit) {
    std::vector<uint8_t> a(kPageBytes, 1), b(kPageBytes, 2);
    double best = 1e9, memcpyBest = 1e9;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        blit();
        const auto t1 = Clock::now();
        std::memcpy(b.data(), a.data(), kPageBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        best = std::min(best, Seconds(t0, t1));
        memcpyBest = std::min(memcpyBest, Seconds(t1, t2));
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPageBytes));
    state.counters["blit_ms"] = best * 1e3;
    state.counters["memcpy_ms"] = memcpyBest * 1e3;
    state.counters["ratio"] = best / memcpyBest;
}

void BM_TileCopyTileToTile(benchmark::State& state) {
    CImageTile32 src, dst;
    FillPage(&src);
    dst.Resize(kPageW, kPageH);
    tavu::TBltInfo32 copy;  // mode 0
    auto blit = [&] { tavu::BltTileRect32ToTile32(&dst, copy, 0, 0, &src, 0, 0, kPageW, kPageH); };
    blit();  // the destination's tiles exist from here on
    RunCopyBenchmark(state, blit);
}
BENCHMARK(BM_TileCopyTileToTile)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_TileCopyTileToImage(benchmark::State& state) {
    CImageTile32 src;
    FillPage(&src);
    CImage32 dst(kPageW, kPageH);
    dst.Fill(0);
    tavu::TBltInfo32 copy;
    auto blit = [&] { tavu::BltTile32ToImage32(copy, &dst, 0, 0, &src); };
    RunCopyBenchmark(state, blit);
}
BENCHMARK(BM_TileCopyTileToImage)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_MipmapRebuild32(benchmark::State& state) {
    CImageTile32 layer;
    FillPage(&layer);
    tavu::CMangaMipmap32 mip;
    mip.SetLevel0(&layer);
    mip.ResizeLevels();
    for (auto _ : state) {
        mip.RebuildLevels();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPageW * kPageH);
}
BENCHMARK(BM_MipmapRebuild32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
