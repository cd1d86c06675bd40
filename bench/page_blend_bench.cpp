// Blends over a whole A4 page at 600 dpi (4961 x 7016, 32-bit), ours beside a peer on the same
// pixels in one run, one core:
//   BM_PageNormalOntoAnyVersusPixmanOver: row kernel mode 25 (normal onto a destination that may
//     be transparent) against pixman's OVER of the same source, premultiplied, onto the same
//     destination. "translucent" destinations have random alpha 1..254 everywhere, so every pixel
//     takes the division; "layers" is a realistic mix of runs: empty, opaque and translucent
//     destination pixels under a source of strokes (mostly empty, opaque cores, soft edges).
//   BM_PageTilesVersusImage: mode 12 (normal onto an opaque destination) from a tile grid into an
//     image against the same blend from a plain image holding the same pixels.
// Each iteration restores the destinations (untimed) and times ours and the peer back to back;
// the counters give the best time of each and time_ratio = ours / peer (below 1: ours faster).
// Other processes on the machine only ever add time, so the best times are the fair ones.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/premultiplied.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/row_kernel32.h"
#include "image/tile_blit.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr size_t kPagePixels = size_t(kPageW) * kPageH;

// The program's own generator; the benchmark needs nothing better.
struct TLcg {
    uint32_t state;
    uint32_t Next() {
        state = state * 22695477u + 1u;
        return state;
    }
    uint32_t Below(uint32_t n) { return (Next() >> 8) % n; }
};

// A run-length mix of pixel kinds: each run picks one kind by `weights` (out of 100).
template <class TKind>
std::vector<uint32_t> Runs(uint32_t seed, const int (&weights)[3], TKind kind) {
    TLcg rnd{seed};
    std::vector<uint32_t> page(kPagePixels);
    for (size_t i = 0; i < kPagePixels;) {
        const uint32_t pick = rnd.Below(100);
        const int k = int(pick) < weights[0] ? 0 : int(pick) < weights[0] + weights[1] ? 1 : 2;
        const size_t len = std::min<size_t>(1 + rnd.Below(k == 2 ? 6 : 200), kPagePixels - i);
        for (size_t j = 0; j < len; ++j) page[i++] = kind(k, rnd.Next());
    }
    return page;
}

std::vector<uint32_t> RandomPage(uint32_t seed) {
    TLcg rnd{seed};
    std::vector<uint32_t> page(kPagePixels);
    for (auto& p : page) p = rnd.Next() ^ (rnd.Next() >> 13);
    return page;
}

// Colours at alpha 1..254 everywhere.
std::vector<uint32_t> TranslucentPage(uint32_t seed) {
    TLcg rnd{seed};
    std::vector<uint32_t> page(kPagePixels);
    for (auto& p : page) p = (rnd.Next() & 0x00FFFFFFu) | ((1 + rnd.Below(254)) << 24);
    return page;
}

// Kinds 0, 1, 2: alpha 0, alpha 255, any alpha.
uint32_t LayerPixel(int kind, uint32_t r) {
    const uint32_t colour = (r ^ (r >> 11)) & 0x00FFFFFFu;
    if (kind == 0) return colour & 0x00FF0000u;
    if (kind == 1) return colour | 0xFF000000u;
    return colour | ((r >> 3) & 0xFF000000u);
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Times `ours` and `peer` once per iteration after `reset`, and reports the best of each.
template <class TReset, class TOurs, class TPeer>
void Compare(benchmark::State& state, TReset reset, TOurs ours, TPeer peer) {
    double oursBest = 1e9, peerBest = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        peer();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        oursBest = std::min(oursBest, Seconds(t0, t1));
        peerBest = std::min(peerBest, Seconds(t1, t2));
    }
    state.counters["ours_ms"] = oursBest * 1e3;
    state.counters["peer_ms"] = peerBest * 1e3;
    state.counters["time_ratio"] = oursBest / peerBest;
}

void BM_PageNormalOntoAnyVersusPixmanOver(benchmark::State& state) {
    const bool layers = state.range(0) != 0;
    const int srcWeights[3] = {55, 30, 15};  // strokes: mostly empty, opaque cores, soft edges
    const int dstWeights[3] = {40, 45, 15};
    const std::vector<uint32_t> src = layers ? Runs(11, srcWeights, LayerPixel) : RandomPage(11);
    const std::vector<uint32_t> dst0 = layers ? Runs(12, dstWeights, LayerPixel) : TranslucentPage(12);
    std::vector<uint32_t> premultiplied = Premultiplied(src);
    std::vector<uint32_t> ours(kPagePixels), theirs(kPagePixels);
    pixman_image_t* srcImage =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, premultiplied.data(), kPageW * 4);
    pixman_image_t* dstImage =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, theirs.data(), kPageW * 4);
    TBltInfo32 info;
    info.mode = 25;
    info.opacity = 255;
    Compare(
        state,
        [&] {
            std::memcpy(ours.data(), dst0.data(), kPagePixels * 4);
            std::memcpy(theirs.data(), dst0.data(), kPagePixels * 4);
        },
        [&] {
            for (int y = 0; y < kPageH; ++y)
                BltSpan32(info, src.data() + size_t(y) * kPageW, 0, ours.data() + size_t(y) * kPageW, 0,
                          kPageW);
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, srcImage, nullptr, dstImage, 0, 0, 0, 0, 0, 0, kPageW,
                                     kPageH);
        });
    pixman_image_unref(srcImage);
    pixman_image_unref(dstImage);
}
BENCHMARK(BM_PageNormalOntoAnyVersusPixmanOver)
    ->ArgName("layers")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

void BM_PageTilesVersusImage(benchmark::State& state) {
    const std::vector<uint32_t> src = RandomPage(21);
    const std::vector<uint32_t> dst0 = RandomPage(22);
    CImage32 plainSrc(kPageW, kPageH), oursDst(kPageW, kPageH), peerDst(kPageW, kPageH);
    CImageTile32 grid;
    grid.Resize(kPageW, kPageH);
    for (int y = 0; y < kPageH; ++y) {
        std::memcpy(plainSrc.pixels + size_t(y) * kPageW, src.data() + size_t(y) * kPageW, kPageW * 4);
        for (int x = 0; x < kPageW; ++x) grid.SetPixel(x, y, src[size_t(y) * kPageW + size_t(x)]);
    }
    TBltInfo32 info;
    info.mode = 12;
    info.opacity = 255;
    Compare(
        state,
        [&] {
            std::memcpy(oursDst.pixels, dst0.data(), kPagePixels * 4);
            std::memcpy(peerDst.pixels, dst0.data(), kPagePixels * 4);
        },
        [&] { BltTile32ToImage32(info, &oursDst, 0, 0, &grid); },
        [&] {
            for (int y = 0; y < kPageH; ++y)
                BltSpan32(info, plainSrc.pixels + size_t(y) * kPageW, 0, peerDst.pixels + size_t(y) * kPageW,
                          0, kPageW);
        });
    if (std::memcmp(oursDst.pixels, peerDst.pixels, kPagePixels * 4) != 0)
        state.SkipWithError("pixels differ");
}
BENCHMARK(BM_PageTilesVersusImage)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
