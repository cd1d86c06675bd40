// Fills and selections on an A4 page at 600 dpi (4961 x 7016): the bucket filling the gutter of a
// page of panels (one connected region over most of the page), Select Extend and Shrink by 100
// pixels of a selection of many blobs, and the magic wand on the same page. Each runs beside
// ImageMagick (MagickCore, one thread, as ours runs) doing the same on the same pixels: its flood
// fill paint and its morphology with the same square (as a row and a column pass, its fastest
// form for a square this large). "ratio" is ImageMagick's time over ours: above 1 we are faster.
// Without ImageMagick's development files only our side runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "commands/command_test_util.h"
#include "image/mask_morphology.h"

#ifdef SORVEL_HAVE_MAGICK
#include "bench/magick_peer.h"
#endif

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;
constexpr int32_t kRadius = 100;
constexpr uint32_t kWhite = 0xffffffff, kBlack = 0xff000000;

uint32_t Next(uint32_t* state) {
    *state = *state * 22695477u + 1u;
    return *state >> 8;
}

// White paper with 3 x 4 panels framed in black, and scribbles of ink inside the panels.
void DrawPage(CImageTile32* grid) {
    grid->Resize(kPageW, kPageH);
    grid->Fill(kWhite);
    const int32_t margin = 300, gutter = 120;
    const int32_t pw = (kPageW - 2 * margin - 2 * gutter) / 3, ph = (kPageH - 2 * margin - 3 * gutter) / 4;
    uint32_t seed = 9;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t x0 = margin + c * (pw + gutter), y0 = margin + r * (ph + gutter);
            for (int32_t t = 0; t < 8; ++t) {
                for (int32_t x = x0; x < x0 + pw; ++x) {
                    grid->SetPixel(x, y0 + t, kBlack);
                    grid->SetPixel(x, y0 + ph - 1 - t, kBlack);
                }
                for (int32_t y = y0; y < y0 + ph; ++y) {
                    grid->SetPixel(x0 + t, y, kBlack);
                    grid->SetPixel(x0 + pw - 1 - t, y, kBlack);
                }
            }
            for (int32_t s = 0; s < 40; ++s) {
                int32_t x = x0 + 50 + int32_t(Next(&seed) % uint32_t(pw - 100));
                int32_t y = y0 + 50 + int32_t(Next(&seed) % uint32_t(ph - 100));
                for (int32_t k = 0; k < 400; ++k) {
                    x = std::clamp(x + int32_t(Next(&seed) % 5) - 2, x0 + 20, x0 + pw - 20);
                    y = std::clamp(y + int32_t(Next(&seed) % 5) - 2, y0 + 20, y0 + ph - 20);
                    for (int32_t d = 0; d < 4; ++d) grid->SetPixel(x + d, y, kBlack);
                }
            }
        }
}

// A selection of 300 blobs of varied size over the page.
void DrawBlobs(CImageTile8* mask) {
    mask->Resize(kPageW, kPageH);
    uint32_t seed = 17;
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t cx = int32_t(Next(&seed) % kPageW), cy = int32_t(Next(&seed) % kPageH);
        const int32_t rx = 20 + int32_t(Next(&seed) % 300), ry = 20 + int32_t(Next(&seed) % 300);
        for (int32_t y = std::max(0, cy - ry); y < std::min(kPageH, cy + ry); ++y)
            for (int32_t x = std::max(0, cx - rx); x < std::min(kPageW, cx + rx); ++x) {
                const double u = double(x - cx) / rx, v = double(y - cy) / ry;
                if (u * u + v * v < 1 && ((x ^ y) & 63) != 0) mask->SetPixel(x, y, 255);
            }
    }
}

struct TBench : testing_util::TCommandBench {
    TBench() : TCommandBench(kPageW, kPageH, CMangaLayer::kKind32) { DrawPage(&Layer()->tiles32); }
};

// A gutter point: between the first two panel rows, left of the page centre.
constexpr int32_t kSeedX = 400, kSeedY = 200;

#ifdef SORVEL_HAVE_MAGICK

Image* ToMagick32(const CImageTile32& grid) {
    bench::EnsureMagick();
    std::vector<uint32_t> pixels(size_t(kPageW) * kPageH);
    for (int32_t y = 0; y < kPageH; ++y)
        for (int32_t x = 0; x < kPageW; ++x) pixels[size_t(y) * kPageW + x] = grid.GetPixel(x, y);
    ExceptionInfo* e = AcquireExceptionInfo();
    Image* image = ConstituteImage(kPageW, kPageH, "BGRA", CharPixel, pixels.data(), e);
    DestroyExceptionInfo(e);
    return image;
}

Image* ToMagick8(const CImageTile8& grid) {
    bench::EnsureMagick();
    std::vector<uint8_t> pixels(size_t(kPageW) * kPageH);
    for (int32_t y = 0; y < kPageH; ++y)
        for (int32_t x = 0; x < kPageW; ++x) pixels[size_t(y) * kPageW + x] = grid.GetPixel(x, y);
    ExceptionInfo* e = AcquireExceptionInfo();
    Image* image = ConstituteImage(kPageW, kPageH, "I", CharPixel, pixels.data(), e);
    DestroyExceptionInfo(e);
    return image;
}

// FloodfillPaintImage of the seed's colour (exact) with red, on a fresh copy; seconds.
double MagickFlood(Image* page) {
    ExceptionInfo* e = AcquireExceptionInfo();
    Image* copy = CloneImage(page, 0, 0, MagickTrue, e);
    DrawInfo* draw = AcquireDrawInfo();
    QueryColorDatabase("red", &draw->fill, e);
    MagickPixelPacket target;
    GetMagickPixelPacket(copy, &target);
    GetOneVirtualMagickPixel(copy, kSeedX, kSeedY, &target, e);
    const auto t0 = Clock::now();
    FloodfillPaintImage(copy, DefaultChannels, draw, &target, kSeedX, kSeedY, MagickFalse);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    DestroyDrawInfo(draw);
    DestroyImage(copy);
    DestroyExceptionInfo(e);
    return s;
}

// Dilation or erosion by the square of radius r on the grey channel: a row pass, then a column
// pass; seconds.
double MagickMorph(Image* mask, MorphologyMethod method) {
    ExceptionInfo* e = AcquireExceptionInfo();
    const std::string side = std::to_string(2 * kRadius + 1);
    KernelInfo* row = AcquireKernelInfo(("Rectangle:" + side + "x1").c_str());
    KernelInfo* column = AcquireKernelInfo(("Rectangle:1x" + side).c_str());
    const auto t0 = Clock::now();
    Image* a = MorphologyImageChannel(mask, RedChannel, method, 1, row, e);
    Image* b = MorphologyImageChannel(a, RedChannel, method, 1, column, e);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    DestroyImage(a);
    DestroyImage(b);
    DestroyKernelInfo(row);
    DestroyKernelInfo(column);
    DestroyExceptionInfo(e);
    return s;
}
#endif

void Report(benchmark::State& state, double ours, double theirs) {
    state.counters["ours_ms"] = ours * 1e3;
    if (theirs > 0) {
        state.counters["magick_ms"] = theirs * 1e3;
        state.counters["ratio"] = theirs / ours;
    }
}

// The whole bucket command: the fill, the paint and the undo step of the touched tiles.
void BM_BucketGutter(benchmark::State& state) {
    TBench b;
    b.control.FillBucketType = 1;
#ifdef SORVEL_HAVE_MAGICK
    Image* page = ToMagick32(b.Layer()->tiles32);
#endif
    double ours = 1e9, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DrawPage(&b.Layer()->tiles32);
        b.undo.Clear();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        b.ev.CmdFillBucket(kSeedX, kSeedY, 0xffff0000, 0, nullptr);
        ours = std::min(ours, std::chrono::duration<double>(Clock::now() - t0).count());
#ifdef SORVEL_HAVE_MAGICK
        const double t = MagickFlood(page);
        theirs = theirs > 0 ? std::min(theirs, t) : t;
#endif
    }
#ifdef SORVEL_HAVE_MAGICK
    DestroyImage(page);
#endif
    Report(state, ours, theirs);
}
BENCHMARK(BM_BucketGutter)->Unit(benchmark::kMillisecond)->Iterations(2);

void Morph(benchmark::State& state, bool grow) {
    CImageTile8 blobs, work;
    DrawBlobs(&blobs);
#ifdef SORVEL_HAVE_MAGICK
    Image* mask = ToMagick8(blobs);
#endif
    double ours = 1e9, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        work.Copy(blobs);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        if (grow)
            DilateMask(&work, kRadius, nullptr);
        else
            ErodeMask(&work, kRadius, nullptr);
        ours = std::min(ours, std::chrono::duration<double>(Clock::now() - t0).count());
#ifdef SORVEL_HAVE_MAGICK
        const double t = MagickMorph(mask, grow ? DilateMorphology : ErodeMorphology);
        theirs = theirs > 0 ? std::min(theirs, t) : t;
#endif
    }
#ifdef SORVEL_HAVE_MAGICK
    DestroyImage(mask);
#endif
    Report(state, ours, theirs);
}

// The mask operations of Select (Extend) and Select (Shrink) at radius 100.
void BM_SelectExtend100(benchmark::State& state) {
    Morph(state, true);
}
BENCHMARK(BM_SelectExtend100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SelectShrink100(benchmark::State& state) {
    Morph(state, false);
}
BENCHMARK(BM_SelectShrink100)->Unit(benchmark::kMillisecond)->Iterations(1);

// Our extension's time at radius 1 and 100: the cost does not grow with the radius.
void BM_SelectExtendByRadius(benchmark::State& state) {
    CImageTile8 blobs, work;
    DrawBlobs(&blobs);
    for (auto _ : state) {
        state.PauseTiming();
        work.Copy(blobs);
        state.ResumeTiming();
        DilateMask(&work, int32_t(state.range(0)), nullptr);
    }
}
BENCHMARK(BM_SelectExtendByRadius)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

// The magic wand on the combined image at the gutter: composite bands, fill, selection and undo.
void BM_MagicWandGutter(benchmark::State& state) {
    TBench b;
    b.control.SelectWandType = 0;
#ifdef SORVEL_HAVE_MAGICK
    Image* page = ToMagick32(b.Layer()->tiles32);
#endif
    double ours = 1e9, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.undo.Clear();
        b.Select()->Clear();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        b.ev.CmdSelectAuto(nullptr, kSeedX, kSeedY, 0, 0, nullptr);
        ours = std::min(ours, std::chrono::duration<double>(Clock::now() - t0).count());
#ifdef SORVEL_HAVE_MAGICK
        const double t = MagickFlood(page);
        theirs = theirs > 0 ? std::min(theirs, t) : t;
#endif
    }
#ifdef SORVEL_HAVE_MAGICK
    DestroyImage(page);
#endif
    Report(state, ours, theirs);
}
BENCHMARK(BM_MagicWandGutter)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
