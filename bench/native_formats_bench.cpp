// Saving and opening an A4 page at 600 dpi (4961 x 7016) of ten half-painted 32-bit layers in the
// single-file (.svk) and two-file (.svl) formats, beside the floor: the same allocated tiles deflated
// and inflated as zlib streams at the default level, one per tile, without any file. Counters: MB/s
// of raw pixels (allocated tiles) and the ratio of our time to the zlib floor.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "document/manga_engine.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "support/file_services.h"

namespace {

using tavu::CImageTile32;
using tavu::CMangaEngine;

constexpr int32_t kWidth = 4961, kHeight = 7016, kLayers = 10;

// Painted like a page being inked: smooth colour with a little noise in the low bits, over the top
// half of each layer; the rest has no tiles.
CMangaEngine* Page() {
    static std::unique_ptr<CMangaEngine> doc;
    if (doc) return doc.get();
    doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(kWidth, kHeight, tavu::CMangaLayer::kKind32);
    uint32_t seed = 1;
    for (int32_t l = 0; l < kLayers; ++l) {
        tavu::CMangaLayer* layer = l == 0 ? doc->GetActiveLayer() : nullptr;
        int32_t index = 0;
        if (!layer) layer = doc->AddLayer32(&index);
        CImageTile32& grid = layer->tiles32;
        for (int32_t y = 0; y < kHeight / 2; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                seed = seed * 22695477u + 1;
                const uint32_t v = uint32_t((x + y + l * 31) >> 3) & 0xff;
                grid.SetPixel(x, y, 0xff000000u | (v << 16) | ((v ^ 0x55) << 8) | ((seed >> 29) + v / 2));
            }
        }
    }
    return doc.get();
}

double RawMegabytes(CMangaEngine* doc) {
    int64_t tiles = 0;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) tiles += doc->GetLayerAt(i)->tiles32.CountTiles();
    return double(tiles) * 65536.0 / 1e6;
}

// Seconds of deflating (or inflating) every allocated tile once at the default level.
double ZlibFloor(bool inflate) {
    static double seconds[2] = {0, 0};
    if (seconds[inflate] > 0) return seconds[inflate];
    CMangaEngine* doc = Page();
    std::vector<std::vector<uint8_t>> packed;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CImageTile32& grid = doc->GetLayerAt(i)->tiles32;
        for (int32_t t = 0; t < grid.tileSlots; ++t) {
            if (!grid.tiles[t]) continue;
            std::vector<uint8_t> out(compressBound(65536));
            uLongf n = out.size();
            compress2(out.data(), &n, reinterpret_cast<const Bytef*>(grid.tiles[t]->pixels), 65536,
                      Z_DEFAULT_COMPRESSION);
            out.resize(n);
            packed.push_back(std::move(out));
        }
    }
    const auto packedAt = std::chrono::steady_clock::now();
    std::vector<uint8_t> raw(65536);
    for (const auto& p : packed) {
        uLongf n = raw.size();
        uncompress(raw.data(), &n, p.data(), p.size());
    }
    const auto end = std::chrono::steady_clock::now();
    seconds[0] = std::chrono::duration<double>(packedAt - start).count();
    seconds[1] = std::chrono::duration<double>(end - packedAt).count();
    return seconds[inflate];
}

void Report(benchmark::State& state, CMangaEngine* doc, double floorSeconds) {
    const double mb = RawMegabytes(doc);
    state.counters["MB/s"] = benchmark::Counter(mb * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["floor_s"] = floorSeconds;
    state.counters["x_zlib"] = benchmark::Counter(double(state.iterations()) * floorSeconds,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::string Path(bool svk) { return tavu::GetTempFolder() + (svk ? "bench_page.svk" : "bench_page.svl"); }

void BM_SaveNative(benchmark::State& state) {
    const bool svk = state.range(0) == 1;
    CMangaEngine* doc = Page();
    for (auto _ : state) {
        const bool ok = svk ? tavu::SaveSvk(doc, Path(svk), nullptr) : tavu::SaveSvl(doc, Path(svk), nullptr);
        if (!ok) state.SkipWithError("save failed");
    }
    Report(state, doc, ZlibFloor(false));
}

void BM_OpenNative(benchmark::State& state) {
    const bool svk = state.range(0) == 1;
    CMangaEngine* doc = Page();
    if (!(svk ? tavu::SaveSvk(doc, Path(svk), nullptr) : tavu::SaveSvl(doc, Path(svk), nullptr)))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        CMangaEngine back(nullptr, nullptr);
        const bool ok = svk ? tavu::LoadSvk(&back, Path(svk), nullptr, nullptr)
                            : tavu::LoadSvl(&back, Path(svk), nullptr, nullptr);
        if (!ok) state.SkipWithError("open failed");
    }
    Report(state, doc, ZlibFloor(true));
    std::remove(Path(svk).c_str());
    if (!svk) std::remove(tavu::SvlBinaryPath(Path(svk)).c_str());
}

void BM_ZlibFloor(benchmark::State& state) {
    const bool inflate = state.range(0) == 1;
    for (auto _ : state) benchmark::DoNotOptimize(ZlibFloor(inflate));
    state.counters["floor_s"] = ZlibFloor(inflate);
    state.counters["MB/s"] = RawMegabytes(Page()) / ZlibFloor(inflate);
}

}  // namespace

// Argument 1: .svk, 0: .svl; for the floor 0 deflate, 1 inflate.
BENCHMARK(BM_SaveNative)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_OpenNative)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_ZlibFloor)->Arg(0)->Arg(1)->Iterations(1);
