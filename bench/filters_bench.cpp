// The filters on an A4 page at 600 dpi (4961 x 7016), 32-bit and 8-bit, beside libvips doing the
// same kind of work on the same pixels in the same run: its Gaussian blur at integer precision and
// the same sigma, its line convolution for the motion blur, its lookup-table map for the tonal
// filters (levels, HSV, posterise, and colour reduction's per-pixel mapping as the floor of any
// mapping), and a block shrink and zoom for the mosaic. Where the peer's work is not the same as
// ours, the counter "peer_work" is 0 and the table says what the peer does. Radial blur and noise
// have no peer there: they stand beside the floor, a memcpy of the page at their depth
// ("memcpy_ms"; "ratio" ours over it). Both sides use their default threads, or the same count
// where a benchmark names one. Both write into memory that is already mapped and touched: our
// filters into a fresh copy of the page's tiles, libvips into one output buffer kept for the whole
// run (a freshly mapped page costs more to touch than most of these filters take). Each side's
// best of a few runs is reported; "ratio" is ours over libvips: below 1 we are faster. Without
// libvips only our side runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include <sched.h>

#include "filters/color_reduction.h"
#include "filters/gaussian_blur_tiles32.h"
#include "filters/gaussian_blur_tiles8.h"
#include "filters/hsv_tiles32.h"
#include "filters/level.h"
#include "filters/mosaic.h"
#include "bench/memcpy_floor.h"
#include "filters/motion_blur.h"
#include "filters/noise.h"
#include "filters/parallel_bands.h"
#include "filters/posterize.h"
#include "filters/radial_blur.h"
#include "image/tile_blit.h"

#ifdef SORVEL_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;
constexpr int kRuns = 3;

// A painted page: soft colour gradients with a band of noise and flat paper.
void Paint(CImageTile32* g32, CImageTile8* g8) {
    g32->Resize(kPageW, kPageH);
    g8->Resize(kPageW, kPageH);
    uint32_t seed = 5;
    std::vector<uint32_t> row(kPageW);
    std::vector<uint8_t> grey(kPageW);
    for (int32_t y = 0; y < kPageH; ++y) {
        for (int32_t x = 0; x < kPageW; ++x) {
            seed = seed * 22695477u + 1;
            uint32_t c;
            if (y > kPageH / 3 && y < kPageH / 2) c = 0xFF000000u | (seed >> 8);
            else if (x < kPageW / 4) c = 0xFFFFFFFFu;
            else c = 0xFF000000u | uint32_t(x * 255 / kPageW) << 16 | uint32_t(y * 255 / kPageH) << 8 | 0x80u;
            row[size_t(x)] = c;
            grey[size_t(x)] = uint8_t(((c >> 16) + (c >> 8) + c) & 255);
        }
        for (int32_t x = 0; x < kPageW; ++x) {
            g32->SetPixel(x, y, row[size_t(x)]);
            g8->SetPixel(x, y, grey[size_t(x)]);
        }
    }
}

// Our threads match the processors this run may use (as libvips's do), so a run pinned with
// taskset compares both sides on the same processors.
void MatchThreadsToAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) SetFilterThreadCount(std::min(8, CPU_COUNT(&set)));
}

struct TPage {
    CImageTile32 g32;
    CImageTile8 g8;
    CImage32 flat32;
    CImage8 flat8;
    TPage() {
        MatchThreadsToAffinity();
        Paint(&g32, &g8);
        flat32.Resize(kPageW, kPageH);
        CopyTilesToImage32(&flat32, 0, 0, &g32);
        flat8.Resize(kPageW, kPageH);
        for (int32_t y = 0; y < kPageH; ++y)
            for (int32_t x = 0; x < kPageW; ++x) flat8.SetPixel(x, y, g8.GetPixel(x, y));
    }
};

TPage& Page() {
    static TPage page;
    return page;
}

TFilterTarget Whole() {
    TFilterTarget t;
    t.rect = NRECT(0, 0, kPageW, kPageH);
    return t;
}

double Best(const std::function<void()>& fn) {
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

#ifdef SORVEL_HAVE_VIPS
bool StartVips() {
    static const bool started = VIPS_INIT("sorvel_bench") == 0;
    return started;
}

VipsImage* Wrap(bool colour) {
    TPage& p = Page();
    if (colour)
        return vips_image_new_from_memory(p.flat32.pixels, size_t(kPageW) * kPageH * 4, kPageW, kPageH, 4,
                                          VIPS_FORMAT_UCHAR);
    return vips_image_new_from_memory(p.flat8.pixels, size_t(kPageW) * kPageH, kPageW, kPageH, 1, VIPS_FORMAT_UCHAR);
}

// The page-sized buffers libvips writes its results into, touched once and kept for the run, as
// our filters write into the tiles of a copy of the page made just before.
std::vector<uint8_t>& WarmOutput(bool colour) {
    static std::vector<uint8_t> out32(size_t(kPageW) * kPageH * 4, 1), out8(size_t(kPageW) * kPageH, 1);
    return colour ? out32 : out8;
}

// Seconds to compute the operation's whole output into memory.
double VipsRun(bool colour, const std::function<VipsImage*(VipsImage*)>& op) {
    if (!StartVips()) return 0;
    VipsImage* in = Wrap(colour);
    std::vector<uint8_t>& warm = WarmOutput(colour);
    const double s = Best([&] {
        VipsImage* out = op(in);
        if (!out) return;
        // An output of bytes of the page's bands, no larger than the page, goes into the warm
        // buffer; any other into new memory.
        const size_t bytes = size_t(out->Xsize) * size_t(out->Ysize) * size_t(out->Bands);
        const bool fits = out->Bands == (colour ? 4 : 1) && out->BandFmt == VIPS_FORMAT_UCHAR && bytes <= warm.size();
        VipsImage* memory = fits ? vips_image_new_from_memory(warm.data(), bytes, out->Xsize, out->Ysize,
                                                              out->Bands, VIPS_FORMAT_UCHAR)
                                 : vips_image_new_memory();
        vips_image_write(out, memory);
        g_object_unref(memory);
        g_object_unref(out);
    });
    g_object_unref(in);
    return s;
}

VipsImage* MapLut(VipsImage* in) {
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);
    VipsImage* lut = vips_image_new_from_memory_copy(table, 256, 256, 1, 1, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    vips_maplut(in, &out, lut, nullptr);
    g_object_unref(lut);
    return out;
}
#endif

void Report(benchmark::State& state, double ours, double theirs, bool sameWork) {
    state.counters["ours_ms"] = ours * 1e3;
    if (theirs > 0) {
        state.counters["vips_ms"] = theirs * 1e3;
        state.counters["ratio"] = ours / theirs;
        state.counters["peer_work"] = sameWork ? 1 : 0;
    }
}

// Ours at its best of a few runs, each on a fresh copy of the page (the copy not timed).
double BestOnCopies(bool colour, const std::function<void(CImageTile32*, CImageTile8*)>& ours) {
    TPage& page = Page();
    double mine = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        CImageTile32 g32;
        CImageTile8 g8;
        if (colour) g32.Copy(page.g32);
        else g8.Copy(page.g8);
        const auto t0 = Clock::now();
        ours(&g32, &g8);
        mine = std::min(mine, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return mine;
}

// Ours beside the peer; threads above 0 hold both sides to that many threads.
void Compare(benchmark::State& state, bool colour, const std::function<void(CImageTile32*, CImageTile8*)>& ours,
             [[maybe_unused]] const std::function<void*(void*)>& peer, bool sameWork, int32_t threads = 0) {
    double mine = 1e9, theirs = 0;
    if (threads > 0) SetFilterThreadCount(threads);
#ifdef SORVEL_HAVE_VIPS
    if (threads > 0 && StartVips()) vips_concurrency_set(threads);
#endif
    for (auto _ : state) {
        mine = BestOnCopies(colour, ours);
#ifdef SORVEL_HAVE_VIPS
        theirs = VipsRun(colour, [&](VipsImage* in) { return static_cast<VipsImage*>(peer(in)); });
#endif
    }
    if (threads > 0) MatchThreadsToAffinity();
#ifdef SORVEL_HAVE_VIPS
    if (threads > 0) vips_concurrency_set(0);
#endif
    Report(state, mine, theirs, sameWork);
}

void Gauss(benchmark::State& state, bool colour, double sigma) {
    Compare(
        state, colour,
        [sigma](CImageTile32* g32, CImageTile8* g8) {
            // Into another grid, as the script interface blurs: the page itself stays the input.
            if (g32->tiles) {
                CImageTile32 out;
                GaussianBlurTiles32(Whole(), *g32, &out, sigma);
            } else {
                CImageTile8 out;
                GaussianBlurTiles8(Whole(), *g8, &out, sigma);
            }
        },
        [sigma]([[maybe_unused]] void* in) -> void* {
#ifdef SORVEL_HAVE_VIPS
            VipsImage* out = nullptr;
            vips_gaussblur(static_cast<VipsImage*>(in), &out, sigma, "precision", VIPS_PRECISION_INTEGER, nullptr);
            return out;
#else
            return nullptr;
#endif
        },
        true);
}

void* PeerLut([[maybe_unused]] void* in) {
#ifdef SORVEL_HAVE_VIPS
    return MapLut(static_cast<VipsImage*>(in));
#else
    return nullptr;
#endif
}

void BM_Gauss5_32(benchmark::State& s) { Gauss(s, true, 5); }
void BM_Gauss20_32(benchmark::State& s) { Gauss(s, true, 20); }
void BM_Gauss5_8(benchmark::State& s) { Gauss(s, false, 5); }
void BM_Gauss20_8(benchmark::State& s) { Gauss(s, false, 20); }

void BM_Levels32(benchmark::State& s) {
    TLevelParams p;
    p.inputLow = 20;
    p.gamma = 1.6;
    Compare(s, true, [p](CImageTile32* g, CImageTile8*) { LevelTiles32(Whole(), g, p, p, p); }, PeerLut, true);
}
void BM_Levels8(benchmark::State& s) {
    TLevelParams p;
    p.inputLow = 20;
    p.gamma = 1.6;
    Compare(s, false, [p](CImageTile32*, CImageTile8* g) { LevelTiles8(Whole(), g, p); }, PeerLut, true);
}
void BM_Hsv32(benchmark::State& s) {
    Compare(s, true, [](CImageTile32* g, CImageTile8*) { HsvTiles32(Whole(), g, 40, 1.2, 0.9); }, PeerLut, false);
}
void BM_Poster32(benchmark::State& s) {
    Compare(s, true, [](CImageTile32* g, CImageTile8*) { PosterTiles32(Whole(), g, 5); }, PeerLut, true);
}
void BM_Poster8(benchmark::State& s) {
    Compare(s, false, [](CImageTile32*, CImageTile8* g) { PosterTiles8(Whole(), g, 5); }, PeerLut, true);
}
void BM_MedianCut32(benchmark::State& s) {
    Compare(s, true, [](CImageTile32* g, CImageTile8*) { ReduceColorsTiles32(g, 256, nullptr); }, PeerLut, false);
}

void Mosaic(benchmark::State& state, bool colour) {
    Compare(
        state, colour,
        [](CImageTile32* g32, CImageTile8* g8) {
            // In place, as the dialog applies it.
            if (g32->tiles) MosaicTiles32(Whole(), *g32, g32, 16, 16, 1);
            else MosaicTiles8(Whole(), *g8, g8, 16, 16, 1);
        },
        []([[maybe_unused]] void* in) -> void* {
#ifdef SORVEL_HAVE_VIPS
            VipsImage *small = nullptr, *out = nullptr;
            vips_shrink(static_cast<VipsImage*>(in), &small, 16.0, 16.0, nullptr);
            if (small) vips_zoom(small, &out, 16, 16, nullptr);
            if (small) g_object_unref(small);
            return out;
#else
            return nullptr;
#endif
        },
        false);
}
void BM_Mosaic32(benchmark::State& s) { Mosaic(s, true); }
void BM_Mosaic8(benchmark::State& s) { Mosaic(s, false); }

// Motion blur at distance 50 along 0 degrees beside libvips's convolution with a box of the same
// reach (101 pixels in one row), both sides on the given number of threads. Arguments: bits, threads.
void BM_Motion50(benchmark::State& s) {
    const bool colour = s.range(0) == 32;
    Compare(
        s, colour,
        [](CImageTile32* g32, CImageTile8* g8) {
            if (g32->tiles) MotionBlurTiles32(Whole(), g32, 50, 0);
            else MotionBlurTiles8(Whole(), g8, 50, 0);
        },
        []([[maybe_unused]] void* in) -> void* {
#ifdef SORVEL_HAVE_VIPS
            VipsImage* mask = vips_image_new_matrix(101, 1);
            for (int i = 0; i < 101; ++i) *VIPS_MATRIX(mask, i, 0) = 1;
            vips_image_set_double(mask, "scale", 101);
            VipsImage* out = nullptr;
            vips_conv(static_cast<VipsImage*>(in), &out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
            g_object_unref(mask);
            return out;
#else
            return nullptr;
#endif
        },
        true, int32_t(s.range(1)));
}

// Ours beside a memcpy of the page.
void AgainstFloor(benchmark::State& state, bool colour,
                  const std::function<void(CImageTile32*, CImageTile8*)>& ours) {
    double mine = 1e9;
    for (auto _ : state) mine = BestOnCopies(colour, ours);
    const double floor = benchtools::BestMemcpySeconds(size_t(kPageW) * kPageH * (colour ? 4 : 1));
    state.counters["ours_ms"] = mine * 1e3;
    state.counters["memcpy_ms"] = floor * 1e3;
    state.counters["ratio"] = mine / floor;
}

// Radial blur at the dialog's first strength, 25, around the page's centre.
void BM_Radial25_32(benchmark::State& s) {
    AgainstFloor(s, true,
                 [](CImageTile32* g, CImageTile8*) { RadialBlurTiles32(Whole(), g, 25, kPageW / 2, kPageH / 2); });
}
void BM_Radial25_8(benchmark::State& s) {
    AgainstFloor(s, false,
                 [](CImageTile32*, CImageTile8* g) { RadialBlurTiles8(Whole(), g, 25, kPageW / 2, kPageH / 2); });
}
// Colour noise and 8-bit noise at the dialog's first amount, 32.
void BM_Noise32(benchmark::State& s) {
    AgainstFloor(s, true, [](CImageTile32* g, CImageTile8*) { NoiseTiles32(Whole(), g, 32, 0); });
}
void BM_Noise8(benchmark::State& s) {
    AgainstFloor(s, false, [](CImageTile32*, CImageTile8* g) { NoiseTiles8(Whole(), g, 32); });
}

BENCHMARK(BM_Motion50)
    ->ArgNames({"bits", "threads"})
    ->ArgsProduct({{32, 8}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Radial25_32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Radial25_8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Noise32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Noise8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Gauss5_32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Gauss20_32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Gauss5_8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Gauss20_8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Levels32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Levels8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Hsv32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Poster32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Poster8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MedianCut32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Mosaic32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Mosaic8)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
