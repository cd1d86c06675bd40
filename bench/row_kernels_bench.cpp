// Row kernels on rows of 4096 pixels, in megapixels per second, and pixman's OVER composite of the
// same rows for comparison. BM_NormalBlendVersusPixmanOver times both side by side and reports
// ours / pixman as "ratio" (above 1 means the normal blend is faster).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/premultiplied.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"

namespace {

using namespace tavu;

constexpr int kRow = 4096;

// Random colours with alpha spread evenly over 0..255, so no kernel can skip whole groups.
std::vector<uint32_t> SourceRow() {
    std::mt19937 gen(1234);
    std::vector<uint32_t> row(kRow);
    for (auto& p : row) p = gen();
    return row;
}

std::vector<uint32_t> OpaqueRow() {
    std::mt19937 gen(99);
    std::vector<uint32_t> row(kRow);
    for (auto& p : row) p = gen() | 0xFF000000u;
    return row;
}

// A destination that is partly transparent everywhere: every pixel takes the "over" division.
std::vector<uint32_t> TranslucentRow() {
    std::mt19937 gen(77);
    std::vector<uint32_t> row(kRow);
    for (auto& p : row) p = (gen() & 0x00FFFFFFu) | (uint32_t(1 + gen() % 254) << 24);
    return row;
}

std::vector<uint8_t> CoverageRow() {
    std::mt19937 gen(4321);
    std::vector<uint8_t> row(kRow);
    for (auto& v : row) v = uint8_t(gen());
    return row;
}

void SetRate(benchmark::State& state) {
    state.counters["Mpix/s"] =
        benchmark::Counter(double(state.iterations()) * kRow / 1e6, benchmark::Counter::kIsRate);
}

void BM_BltSpan32(benchmark::State& state) {
    const auto src = SourceRow();
    auto dst = state.range(1) ? TranslucentRow() : OpaqueRow();
    const auto dst0 = dst;
    TBltInfo32 info;
    info.mode = int8_t(state.range(0));
    info.opacity = 230;
    for (auto _ : state) {
        BltSpan32(info, src.data(), 0, dst.data(), 0, kRow);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        // Mode 25 makes a translucent destination more opaque with every pass; start over.
        if (state.range(1)) {
            state.PauseTiming();
            dst = dst0;
            state.ResumeTiming();
        }
    }
    SetRate(state);
}
BENCHMARK(BM_BltSpan32)->ArgNames({"mode", "translucent_dst"})->Args({12, 0})->Args({25, 0})->Args({25, 1});

void BM_BltSpan8To32(benchmark::State& state) {
    const auto cov = CoverageRow();
    auto dst = OpaqueRow();
    TBltInfo32 info;
    info.mode = int8_t(state.range(0));
    info.opacity = 230;
    info.color = 0xFF204080;
    for (auto _ : state) {
        BltSpan8To32(info, cov.data(), 0, dst.data(), 0, kRow);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK(BM_BltSpan8To32)->ArgName("mode")->Arg(4)->Arg(12);

void BM_FillSpan32(benchmark::State& state) {
    auto dst = OpaqueRow();
    TFillInfo32 info;
    info.mode = int8_t(state.range(0));
    info.opacity = 200;
    info.color = 0xC0306090;
    for (auto _ : state) {
        FillSpan32(info, dst.data(), 0, kRow);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK(BM_FillSpan32)->ArgName("mode")->Arg(0)->Arg(1)->Arg(3);

void BM_FillSpan8(benchmark::State& state) {
    auto dst = CoverageRow();
    TFillInfo8 info;
    info.mode = int8_t(state.range(0));
    info.opacity = 200;
    info.value = 90;
    for (auto _ : state) {
        FillSpan8(info, dst.data(), 0, kRow);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK(BM_FillSpan8)->ArgName("mode")->Arg(0)->Arg(1);

struct TPixmanRows {
    std::vector<uint32_t> src = Premultiplied(SourceRow());
    std::vector<uint32_t> dst = OpaqueRow();
    pixman_image_t* srcImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, kRow, 1, src.data(), kRow * 4);
    pixman_image_t* dstImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, kRow, 1, dst.data(), kRow * 4);
    ~TPixmanRows() {
        pixman_image_unref(srcImage);
        pixman_image_unref(dstImage);
    }
    void Over() {
        pixman_image_composite32(PIXMAN_OP_OVER, srcImage, nullptr, dstImage, 0, 0, 0, 0, 0, 0, kRow, 1);
    }
};

void BM_PixmanOver(benchmark::State& state) {
    TPixmanRows rows;
    for (auto _ : state) {
        rows.Over();
        benchmark::DoNotOptimize(rows.dst.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK(BM_PixmanOver);

// Both on the same rows, alternating in batches, so the ratio does not depend on which ran first.
// The rates come from the fastest batch of each: other processes on the machine only ever add time.
void BM_NormalBlendVersusPixmanOver(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto src = SourceRow();
    auto dst = OpaqueRow();
    TBltInfo32 info;
    info.mode = 12;
    info.opacity = 255;
    TPixmanRows rows;
    constexpr int kReps = 16;
    double oursBest = 1e9, theirsBest = 1e9, oursTotal = 0, theirsTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int r = 0; r < kReps; ++r) {
            BltSpan32(info, src.data(), 0, dst.data(), 0, kRow);
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (int r = 0; r < kReps; ++r) {
            rows.Over();
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        const double ours = std::chrono::duration<double>(t1 - t0).count();
        const double theirs = std::chrono::duration<double>(t2 - t1).count();
        oursBest = std::min(oursBest, ours);
        theirsBest = std::min(theirsBest, theirs);
        oursTotal += ours;
        theirsTotal += theirs;
    }
    const double pixels = double(kReps) * kRow;
    state.counters["ours_Mpix/s"] = pixels / oursBest / 1e6;
    state.counters["pixman_Mpix/s"] = pixels / theirsBest / 1e6;
    state.counters["ratio"] = theirsBest / oursBest;
    state.counters["ratio_of_totals"] = theirsTotal / oursTotal;
}
BENCHMARK(BM_NormalBlendVersusPixmanOver);

}  // namespace
