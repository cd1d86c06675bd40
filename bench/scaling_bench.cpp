// Scaling and turning an A4 page at 600 dpi (4961 x 7016) side by side with pixman, one core:
// bilinear TransformFrom against pixman's bilinear scale of the same plain page, the page turned
// (plain images and a tile grid into another) against pixman's affine bilinear turn, nearest
// BltTilesScaled32 from a tile grid against pixman's nearest scale, and the reduced levels of a full
// 32-bit layer against as many pixman bilinear halvings. Each iteration runs ours and pixman's back to back;
// "ratio" is our time over pixman's (below 1 means ours is faster), taken from the fastest run of
// each, since other processes on the machine only ever add time. The *Threads benchmarks show how
// the mipmap rebuild, the whole-page scaling and the turned grid spread over 1, 2, 4 and 8 threads.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "commands/tile_transform.h"
#include "image/blt_info.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "image/parallel_for.h"
#include "image/tile_stretch.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;

// Varied colours, a quarter of them partly transparent, so no run of pixels is uniform.
uint32_t PagePixel(uint32_t* state, int64_t i) {
    *state = *state * 22695477u + 1u;
    const uint32_t v = *state >> 8;
    const uint32_t alpha = (i & 96) ? 0xFF : (v & 0xFF);
    return (alpha << 24) | (v & 0xFFFFFF);
}

// The page once as a plain image, once premultiplied for pixman and once as a tile grid.
struct TPage {
    CImage32 plain{kPageW, kPageH};
    std::vector<uint32_t> premultiplied;
    CImageTile32 tiles;
    pixman_image_t* pixman = nullptr;

    TPage() {
        uint32_t state = 12345;
        const int64_t n = int64_t(kPageW) * kPageH;
        for (int64_t i = 0; i < n; ++i) plain.pixels[i] = PagePixel(&state, i);
        premultiplied.resize(size_t(n));
        for (int64_t i = 0; i < n; ++i) {
            const uint32_t p = plain.pixels[i], a = p >> 24;
            uint32_t q = a << 24;
            for (int shift = 0; shift < 24; shift += 8) q |= (((p >> shift) & 255) * a / 255) << shift;
            premultiplied[size_t(i)] = q;
        }
        pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, premultiplied.data(), kPageW * 4);
        tiles.Resize(kPageW, kPageH);
        for (int32_t y = 0; y < kPageH; ++y)
            for (int32_t x = 0; x < kPageW; ++x) tiles.SetPixel(x, y, plain.pixels[int64_t(y) * kPageW + x]);
    }
    ~TPage() { pixman_image_unref(pixman); }
};

TPage& Page() {
    static TPage page;
    return page;
}

// A destination of w x h pixels for both sides.
struct TTarget {
    CImage32 ours;
    std::vector<uint32_t> theirs;
    pixman_image_t* pixman = nullptr;

    TTarget(int32_t w, int32_t h) : ours(w, h), theirs(size_t(w) * h) {
        ours.Fill(0xFFFFFFFFu);
        std::fill(theirs.begin(), theirs.end(), 0xFFFFFFFFu);
        pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, theirs.data(), w * 4);
    }
    ~TTarget() { pixman_image_unref(pixman); }
};

// A reduction shows the whole page in a destination of the scaled size; an enlargement shows the
// middle of the scaled page in a page-sized destination.
void TargetSize(double scale, int32_t* w, int32_t* h) {
    *w = scale < 1 ? int32_t(kPageW * scale) : kPageW;
    *h = scale < 1 ? int32_t(kPageH * scale) : kPageH;
}

// Sets pixman's source to sample the page scaled by `scale` about the middles of both images.
void SetPixmanScale(pixman_image_t* source, double scale, int32_t w, int32_t h, pixman_filter_t filter) {
    const double inv = 1 / scale;
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(inv), pixman_double_to_fixed(inv));
    t.matrix[0][2] = pixman_double_to_fixed(kPageW / 2.0 - w / 2.0 * inv);
    t.matrix[1][2] = pixman_double_to_fixed(kPageH / 2.0 - h / 2.0 * inv);
    pixman_image_set_transform(source, &t);
    pixman_image_set_filter(source, filter, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
}

double Seconds(const std::function<void()>& run) {
    const auto t0 = Clock::now();
    run();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs both once per iteration, each after `reset` (untimed) when one is given, and reports the
// times of the fastest runs and their ratio.
void RunSideBySide(benchmark::State& state, const std::function<void()>& ours,
                   const std::function<void()>& theirs, double pixels,
                   const std::function<void()>& reset = {}) {
    SetWorkerThreadCount(1);
    double oursBest = 1e9, theirsBest = 1e9;
    for (auto _ : state) {
        if (reset) reset();
        const double a = Seconds(ours), b = Seconds(theirs);
        oursBest = std::min(oursBest, a);
        theirsBest = std::min(theirsBest, b);
        state.SetIterationTime(a);
    }
    state.counters["ours_ms"] = oursBest * 1e3;
    state.counters["pixman_ms"] = theirsBest * 1e3;
    state.counters["ratio"] = oursBest / theirsBest;
    state.counters["ours_Mpx/s"] = pixels / oursBest / 1e6;
}

// The source rectangle of BltTilesScaled32 that pixman's transform shows.
void ScaledSourceRect(double scale, int32_t w, int32_t h, double* sx, double* sy, double* sw, double* sh) {
    *sw = w / scale;
    *sh = h / scale;
    *sx = (kPageW - *sw) / 2;
    *sy = (kPageH - *sh) / 2;
}

// The page scaled by the first argument (in percent) into targets of the scaled size, by us and
// by pixman with the filter and operator given.
void RunScaledVsPixman(benchmark::State& state, pixman_filter_t filter, pixman_op_t op,
                       const std::function<void(CImage32*, double)>& ours) {
    TPage& page = Page();
    const double scale = double(state.range(0)) / 100;
    int32_t w, h;
    TargetSize(scale, &w, &h);
    TTarget target(w, h);
    SetPixmanScale(page.pixman, scale, w, h, filter);
    RunSideBySide(
        state, [&] { ours(&target.ours, scale); },
        [&] { pixman_image_composite32(op, page.pixman, nullptr, target.pixman, 0, 0, 0, 0, 0, 0, w, h); },
        double(w) * h);
}

void BM_TransformBilinearVsPixman(benchmark::State& state) {
    RunScaledVsPixman(state, PIXMAN_FILTER_BILINEAR, PIXMAN_OP_SRC, [](CImage32* target, double scale) {
        target->TransformFrom(Page().plain, 0, scale, 1, nullptr, kPageW / 2, kPageH / 2);
    });
}
BENCHMARK(BM_TransformBilinearVsPixman)
    ->ArgName("percent")
    ->Arg(25)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

constexpr double kTurn = 30 * 3.14159265358979323846 / 180;

// Sets pixman's source to sample the page turned by the angle about the middles of both images,
// bilinear: destination (x, y) samples the source at the point turned back.
void SetPixmanTurn(pixman_image_t* source, double angle) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-kPageW / 2.0),
                               pixman_double_to_fixed(-kPageH / 2.0));
    pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(angle)),
                            pixman_double_to_fixed(std::sin(angle)));
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(kPageW / 2.0),
                               pixman_double_to_fixed(kPageH / 2.0));
    pixman_image_set_transform(source, &t);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
}

// The page turned by 30 degrees about its middle into a page-sized target, bilinear: TransformFrom
// and DrawRotated (which mixes colours without weighing them by alpha) against pixman's affine
// bilinear SRC of the same turn.
void RunTurnedVsPixman(benchmark::State& state, const std::function<void(CImage32*, double)>& ours) {
    TPage& page = Page();
    const double angle = kTurn;
    TTarget target(kPageW, kPageH);
    SetPixmanTurn(page.pixman, angle);
    RunSideBySide(
        state, [&] { ours(&target.ours, angle); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_SRC, page.pixman, nullptr, target.pixman, 0, 0, 0, 0, 0, 0, kPageW,
                                     kPageH);
        },
        double(kPageW) * kPageH);
}

void BM_TransformTurnedVsPixman(benchmark::State& state) {
    RunTurnedVsPixman(state, [](CImage32* target, double angle) {
        target->TransformFrom(Page().plain, angle, 1, 1, nullptr, kPageW / 2, kPageH / 2);
    });
}
BENCHMARK(BM_TransformTurnedVsPixman)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_DrawRotatedVsPixman(benchmark::State& state) {
    RunTurnedVsPixman(state, [](CImage32* target, double angle) {
        target->DrawRotated(Page().plain, angle, 1, 1, nullptr, kPageW / 2, kPageH / 2);
    });
}
BENCHMARK(BM_DrawRotatedVsPixman)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

// The page's tile grid turned by 30 degrees about its middle into an empty grid of the page's size,
// bilinear, as a layer is turned by an angle (RotateFrom; the layer transform draws through the
// same kernel): each tile is made as its samples land, none where the turned page does not reach.
// Against pixman's affine bilinear SRC of the same turn into a page-sized image; emptying the
// grid between runs is not timed.
void RunTurnedGridVsPixman(benchmark::State& state, const std::function<void(CImageTile32*)>& ours) {
    TPage& page = Page();
    TTarget target(kPageW, kPageH);
    CImageTile32 grid;
    grid.Resize(kPageW, kPageH);
    SetPixmanTurn(page.pixman, kTurn);
    RunSideBySide(
        state, [&] { ours(&grid); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_SRC, page.pixman, nullptr, target.pixman, 0, 0, 0, 0, 0, 0,
                                     kPageW, kPageH);
        },
        double(kPageW) * kPageH, [&] { grid.DeleteTiles(); });
}

void BM_TurnedGridVsPixman(benchmark::State& state) {
    RunTurnedGridVsPixman(state, [](CImageTile32* grid) {
        grid->RotateFrom(Page().tiles, kTurn, 1.0, true, nullptr, kPageW / 2, kPageH / 2, nullptr);
    });
}
BENCHMARK(BM_TurnedGridVsPixman)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

// The layer transform's drawing of the same turn (a quad the page's size, filtered).
void BM_TransformedGridVsPixman(benchmark::State& state) {
    RunTurnedGridVsPixman(state, [](CImageTile32* grid) {
        TTransformDrawInfo info;
        info.filtering = 1;
        TransformTiles32(grid, kPageW / 2, kPageH / 2, kTurn, 1.0, 1.0, Page().tiles, info);
    });
}
BENCHMARK(BM_TransformedGridVsPixman)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

// Mode 0 (copy) against pixman's SRC, mode 25 (normal onto a destination that may be transparent)
// against OVER.
void BM_BltTilesScaledVsPixman(benchmark::State& state) {
    TBltInfo32 info;
    info.mode = int8_t(state.range(1));
    RunScaledVsPixman(state, PIXMAN_FILTER_NEAREST, info.mode == 0 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER,
                      [&](CImage32* target, double scale) {
                          double sx, sy, sw, sh;
                          ScaledSourceRect(scale, target->width, target->height, &sx, &sy, &sw, &sh);
                          BltTilesScaled32(info, target, 0, 0, target->width, target->height, &Page().tiles,
                                           sx, sy, sw, sh);
                      });
}
BENCHMARK(BM_BltTilesScaledVsPixman)
    ->ArgNames({"percent", "mode"})
    ->ArgsProduct({{25, 50, 200}, {0, 25}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// pixman's side of the mipmap: seven bilinear halvings, each from the one before, down to the
// sizes of the reduced levels.
struct TPixmanLevels {
    std::vector<std::vector<uint32_t>> bits;
    std::vector<pixman_image_t*> images;

    explicit TPixmanLevels(pixman_image_t* level0) {
        images.push_back(pixman_image_ref(level0));
        for (int i = 1; i <= 7; ++i) {
            const int32_t w = MipLevelExtent(kPageW, i), h = MipLevelExtent(kPageH, i);
            bits.emplace_back(size_t(w) * h, 0u);
            images.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits.back().data(), w * 4));
        }
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_int_to_fixed(2), pixman_int_to_fixed(2));
        for (int i = 0; i < 7; ++i) {
            pixman_image_set_transform(images[size_t(i)], &t);
            pixman_image_set_filter(images[size_t(i)], PIXMAN_FILTER_BILINEAR, nullptr, 0);
        }
    }
    ~TPixmanLevels() {
        for (pixman_image_t* image : images) pixman_image_unref(image);
    }
    void Run() {
        for (size_t i = 1; i < images.size(); ++i)
            pixman_image_composite32(PIXMAN_OP_SRC, images[i - 1], nullptr, images[i], 0, 0, 0, 0, 0, 0,
                                     pixman_image_get_width(images[i]), pixman_image_get_height(images[i]));
    }
};

void BM_MipmapRebuildVsPixman(benchmark::State& state) {
    TPage& page = Page();
    CMangaMipmap32 mip;
    mip.SetLevel0(&page.tiles);
    mip.ResizeLevels();
    mip.RebuildLevels();  // the levels' tiles exist from here on, as in a layer being edited
    TPixmanLevels levels(page.pixman);
    RunSideBySide(
        state, [&] { mip.RebuildLevels(); }, [&] { levels.Run(); }, double(kPageW) * kPageH);
}
BENCHMARK(BM_MipmapRebuildVsPixman)->Unit(benchmark::kMillisecond)->UseManualTime();

// Thread scaling: the same work at 1, 2, 4 and 8 threads; time per rebuild or scaling.
template <class TRun>
void RunThreads(benchmark::State& state, TRun run) {
    SetWorkerThreadCount(int32_t(state.range(0)));
    run();
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
    SetWorkerThreadCount(1);
}

void ThreadArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_MipmapRebuildThreads(benchmark::State& state) {
    TPage& page = Page();
    CMangaMipmap32 mip;
    mip.SetLevel0(&page.tiles);
    mip.ResizeLevels();
    RunThreads(state, [&] { mip.RebuildLevels(); });
}
BENCHMARK(BM_MipmapRebuildThreads)->Apply(ThreadArgs);

// The turned grid, emptied before each turn (the emptying, small beside the turn, is timed too).
void BM_TurnedGridThreads(benchmark::State& state) {
    CImageTile32 grid;
    grid.Resize(kPageW, kPageH);
    RunThreads(state, [&] {
        grid.DeleteTiles();
        grid.RotateFrom(Page().tiles, kTurn, 1.0, true, nullptr, kPageW / 2, kPageH / 2, nullptr);
    });
}
BENCHMARK(BM_TurnedGridThreads)->Apply(ThreadArgs);

// Whole-page scaling into a target of the scaled size (the second argument, in percent).
void RunPageScaling(benchmark::State& state, const std::function<void(CImage32*, double)>& draw) {
    const double scale = double(state.range(1)) / 100;
    int32_t w, h;
    TargetSize(scale, &w, &h);
    CImage32 target(w, h);
    RunThreads(state, [&] { draw(&target, scale); });
}

void PageScalingArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"threads", "percent"})
        ->ArgsProduct({{1, 2, 4, 8}, {50, 200}})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void BM_TransformBilinearThreads(benchmark::State& state) {
    RunPageScaling(state, [](CImage32* target, double scale) {
        target->TransformFrom(Page().plain, 0, scale, 1, nullptr, kPageW / 2, kPageH / 2);
    });
}
BENCHMARK(BM_TransformBilinearThreads)->Apply(PageScalingArgs);

void BM_BltTilesScaledThreads(benchmark::State& state) {
    RunPageScaling(state, [](CImage32* target, double scale) {
        double sx, sy, sw, sh;
        ScaledSourceRect(scale, target->width, target->height, &sx, &sy, &sw, &sh);
        BltTilesScaled32(TBltInfo32(), target, 0, 0, target->width, target->height, &Page().tiles, sx, sy, sw,
                         sh);
    });
}
BENCHMARK(BM_BltTilesScaledThreads)->Apply(PageScalingArgs);

}  // namespace
