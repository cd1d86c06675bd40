// The layer compositor on an A4 page at 600 dpi (4961 x 7016) with 10 layers of mixed kinds: a
// full paper layer, ink and screen-tone layers of 8 bits (one shown through its halftone tiles),
// 1-bit line art, a multiply shading with a clipped colour layer, a masking layer, a vector layer
// of panel rectangles, an add layer at half opacity and an inverse layer. Measured: the whole page
// into a plain image, the whole page flattened into tiles, and one band of 256 rows.
//
// Beside them, the plain case a peer library can do: ten full 32-bit "normal" layers of painted
// pixels composited into an image, against a white fill and ten pixman OVER composites of the same
// layers (premultiplied copies made outside the timing), and the same composite on 1, 2, 4 and 8
// worker threads.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/parallel_for.h"

namespace {

using namespace tavu;
using testing_util::AddLayer;

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;

uint32_t Next(uint32_t* state) {
    *state = *state * 22695477u + 1u;
    return *state >> 8;
}

// Tiles of the grid whose position passes the test, each full of varied values.
template <class TGrid, class TKeep>
void FillTiles(TGrid* grid, uint32_t seed, TKeep keep) {
    uint32_t state = seed;
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c) {
            if (!keep(c, r)) continue;
            auto* tile = grid->GetOrCreateTile(c, r);
            uint8_t* bytes = reinterpret_cast<uint8_t*>(tile->pixels);
            const size_t n = TGrid::kTileBytes;
            if constexpr (TGrid::kIs32) {
                uint32_t* p = tile->pixels;
                for (size_t i = 0; i < n / 4; ++i) {
                    const uint32_t v = Next(&state);
                    const uint32_t alpha = (i & 96) ? 0xFF : (v & 0xFF);
                    p[i] = (alpha << 24) | (v & 0xFFFFFF);
                }
            } else {
                for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t((i & 48) ? Next(&state) : 0);
            }
        }
}

std::unique_ptr<CMangaEngine> MakePage() {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(kPageW, kPageH, CMangaLayer::kKind32);
    auto all = [](int32_t, int32_t) { return true; };

    // 1 paper: every tile.
    FillTiles(&doc->GetActiveLayer()->tiles32, 1, all);
    // 2 ink, 8 bits: about half the tiles.
    CMangaLayer* ink = AddLayer(doc.get(), CMangaLayer::kKind8);
    FillTiles(&ink->tiles8, 2, [](int32_t c, int32_t r) { return (c + r) % 2 == 0; });
    // 3 line art, 1 bit: two thirds of the tiles.
    CMangaLayer* lines = AddLayer(doc.get(), CMangaLayer::kKind1);
    FillTiles(&lines->tiles1, 3, [](int32_t c, int32_t) { return c % 3 != 0; });
    // 4 screen tone, 8 bits shown through its halftone tiles: the lower half of the page.
    CMangaLayer* tone = AddLayer(doc.get(), CMangaLayer::kKind8);
    tone->prop.halftoneType = 1;
    tone->tiles1.Resize(kPageW, kPageH);
    FillTiles(&tone->tiles8, 4, [](int32_t, int32_t r) { return r >= 28; });
    FillTiles(&tone->tiles1, 5, [](int32_t, int32_t r) { return r >= 28; });
    // 5 shading, multiply, and 6 a colour layer clipped to it.
    CMangaLayer* shade = AddLayer(doc.get(), CMangaLayer::kKind32);
    shade->prop.mode = 1;
    FillTiles(&shade->tiles32, 6, [](int32_t c, int32_t r) { return c < 24 && r > 5 && r < 45; });
    CMangaLayer* tint = AddLayer(doc.get(), CMangaLayer::kKind32);
    tint->prop.clipping = true;
    FillTiles(&tint->tiles32, 7, [](int32_t c, int32_t) { return c > 8; });
    // 7 a mask on that group.
    CMangaLayer* mask = AddLayer(doc.get(), CMangaLayer::kKind8);
    mask->prop.masking = true;
    FillTiles(&mask->tiles8, 8, [](int32_t c, int32_t r) { return (c * 7 + r) % 5 == 0; });
    // 8 panel frames as vector rectangles.
    CMangaLayer* frames = AddLayer(doc.get(), CMangaLayer::kKindVector);
    for (int32_t k = 0; k < 12; ++k) {
        CMangaVector* v = doc->InsertVectorObject(frames, k);
        v->prop.kind = 1;
        v->prop.color = 0xff202020;
        v->prop.alpha = 200;
        v->rect = NRECT(200 + (k % 3) * 1550, 250 + (k / 3) * 1650, 1450, 1550);
    }
    // 9 light, add at half opacity; 10 an inverse 1-bit layer.
    CMangaLayer* light = AddLayer(doc.get(), CMangaLayer::kKind32);
    light->prop.mode = 2;
    light->prop.alpha = 128;
    FillTiles(&light->tiles32, 9, [](int32_t c, int32_t r) { return c > 20 && r < 20; });
    CMangaLayer* invert = AddLayer(doc.get(), CMangaLayer::kKind1);
    invert->prop.mode = 3;
    FillTiles(&invert->tiles1, 10, [](int32_t c, int32_t r) { return c < 10 && r < 10; });
    return doc;
}

CMangaEngine* Page() {
    static std::unique_ptr<CMangaEngine> page = MakePage();
    return page.get();
}

void BM_CompositePageToImage(benchmark::State& state) {
    CMangaEngine* doc = Page();
    CImage32 image(kPageW, kPageH);
    for (auto _ : state) {
        doc->CompositeToImage(&image, TCompositeOptions(), nullptr);
        benchmark::DoNotOptimize(image.pixels);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * kPageW * kPageH * 4);
}
BENCHMARK(BM_CompositePageToImage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FlattenPageToTiles32(benchmark::State& state) {
    CMangaEngine* doc = Page();
    for (auto _ : state) {
        CImageTile32 flat;
        flat.Resize(kPageW, kPageH);
        doc->FlattenToTiles32(&flat, TCompositeOptions(), 0, kPageH, nullptr);
        benchmark::DoNotOptimize(flat.tiles);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlattenPageToTiles32)->Unit(benchmark::kMillisecond)->Iterations(3);

// One band of 256 rows across the page, in the middle where every layer has content.
void BM_CompositeBand256(benchmark::State& state) {
    CMangaEngine* doc = Page();
    CImage32 band(kPageW, 256);
    for (auto _ : state) {
        doc->Composite(&band, TCompositeOptions(), 12, 0);
        benchmark::DoNotOptimize(band.pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPageW * 256 * 4);
}
BENCHMARK(BM_CompositeBand256)->Unit(benchmark::kMillisecond);

// --- Ten painted layers against pixman ----------------------------------------------------------

constexpr int32_t kPaintedLayers = 10;

// A smooth wave of the given period in pixels, one value per position.
std::vector<int32_t> Wave(int32_t n, double period, double phase, double amplitude) {
    std::vector<int32_t> out(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        out[size_t(i)] = int32_t(amplitude * std::sin(i * 6.2832 / period + phase));
    return out;
}

// Painted pixels: broad areas that are clear, areas of solid paint and soft edges between them
// (about a third each), in slowly changing colours with a little grain.
void PaintLayer(CImageTile32* grid, int32_t index) {
    const auto ax = Wave(kPageW, 900.0 + 130 * index, index * 0.7, 24.0);
    const auto ay = Wave(kPageH, 1300.0 - 90 * index, index * 1.3, 24.0);
    const auto hue = Wave(kPageW, 2500.0 + 300 * index, index, 100.0);
    const auto shade = Wave(kPageH, 3100.0, index * 0.4, 100.0);
    uint32_t state = 77u + uint32_t(index);
    for (int32_t y = 0; y < kPageH; ++y)
        for (int32_t x = 0; x < kPageW; ++x) {
            const int32_t a = std::clamp(ax[size_t(x)] * ay[size_t(y)] + 128, 0, 255);
            const uint32_t grain = Next(&state) & 15;
            const uint32_t r = uint32_t(128 + hue[size_t(x)]) ^ grain;
            const uint32_t g = uint32_t(128 + shade[size_t(y)]);
            const uint32_t b = uint32_t(128 + (hue[size_t(x)] + shade[size_t(y)]) / 2) ^ grain;
            grid->SetPixel(x, y, (uint32_t(a) << 24) | (r << 16) | (g << 8) | b);
        }
    // SetPixel leaves a tile out where every pixel is 0; a full layer has every tile.
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c) grid->GetOrCreateTile(c, r);
}

std::unique_ptr<CMangaEngine> MakePaintedPage() {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(kPageW, kPageH, CMangaLayer::kKind32);
    PaintLayer(&doc->GetActiveLayer()->tiles32, 0);
    for (int32_t i = 1; i < kPaintedLayers; ++i)
        PaintLayer(&AddLayer(doc.get(), CMangaLayer::kKind32)->tiles32, i);
    return doc;
}

CMangaEngine* PaintedPage() {
    static std::unique_ptr<CMangaEngine> page = MakePaintedPage();
    return page.get();
}

// pixman's side: each layer as one premultiplied page image.
struct TPixmanPage {
    std::vector<std::vector<uint32_t>> layers;
    std::vector<pixman_image_t*> sources;
    std::vector<uint32_t> target = std::vector<uint32_t>(size_t(kPageW) * kPageH);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, target.data(), kPageW * 4);

    explicit TPixmanPage(const CMangaEngine& doc) {
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
            const CImageTile32& grid = doc.GetLayerAt(i)->tiles32;
            std::vector<uint32_t>& page = layers.emplace_back(size_t(kPageW) * kPageH);
            for (int32_t y = 0; y < kPageH; ++y)
                for (int32_t x = 0; x < kPageW; ++x) {
                    const uint32_t p = grid.GetPixel(x, y), a = p >> 24;
                    uint32_t out = a << 24;
                    for (int shift = 0; shift < 24; shift += 8)
                        out |= (((p >> shift) & 0xFFu) * a / 255) << shift;
                    page[size_t(y) * kPageW + x] = out;
                }
            sources.push_back(
                pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, page.data(), kPageW * 4));
        }
    }
    ~TPixmanPage() {
        for (pixman_image_t* s : sources) pixman_image_unref(s);
        pixman_image_unref(dst);
    }
    void Composite() {
        const pixman_color_t white = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        const pixman_rectangle16_t all = {0, 0, uint16_t(kPageW), uint16_t(kPageH)};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &white, 1, &all);
        for (pixman_image_t* s : sources)
            pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, dst, 0, 0, 0, 0, 0, 0, kPageW, kPageH);
    }
};

// Both in turn within each iteration; the rates come from the fastest run of each, as other
// processes on the machine only ever add time. "ratio" is our time over pixman's.
void BM_TenLayersVersusPixman(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    CMangaEngine* doc = PaintedPage();
    CImage32 image(kPageW, kPageH);
    image.Fill(0);  // its pages are mapped before the timing, as pixman's are by the copies
    TPixmanPage pixman(*doc);
    double oursBest = 1e9, theirsBest = 1e9;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        doc->CompositeToImage(&image, TCompositeOptions(), nullptr);
        benchmark::DoNotOptimize(image.pixels);
        const auto t1 = Clock::now();
        pixman.Composite();
        benchmark::DoNotOptimize(pixman.target.data());
        const auto t2 = Clock::now();
        oursBest = std::min(oursBest, std::chrono::duration<double>(t1 - t0).count());
        theirsBest = std::min(theirsBest, std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["ours_ms"] = oursBest * 1e3;
    state.counters["pixman_ms"] = theirsBest * 1e3;
    state.counters["ratio"] = oursBest / theirsBest;
}
BENCHMARK(BM_TenLayersVersusPixman)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// A whole page on the given number of worker threads (the calling thread included).
void CompositeOnThreads(benchmark::State& state, CMangaEngine* doc) {
    CImage32 image(kPageW, kPageH);
    image.Fill(0);  // its pages are mapped before the timing
    SetWorkerThreadCount(int32_t(state.range(0)));
    for (auto _ : state) {
        doc->CompositeToImage(&image, TCompositeOptions(), nullptr);
        benchmark::DoNotOptimize(image.pixels);
    }
    SetWorkerThreadCount(1);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPageW * kPageH * 4);
}

// 1, 2, 4 and 8 threads, timed by the clock: the calling thread's processor time shows only its
// own share.
void OnThreadCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The ten painted layers, composed in one pass over the page.
void BM_TenLayersThreads(benchmark::State& state) {
    CompositeOnThreads(state, PaintedPage());
}
BENCHMARK(BM_TenLayersThreads)->Apply(OnThreadCounts)->Iterations(4);

// The page of mixed layers, whose vector layer is drawn band by band on the calling thread.
void BM_MixedPageThreads(benchmark::State& state) {
    CompositeOnThreads(state, Page());
}
BENCHMARK(BM_MixedPageThreads)->Apply(OnThreadCounts)->Iterations(3);

}  // namespace
