// The layer compositor on an A4 page at 600 dpi (4961 x 7016) with 10 layers of mixed kinds: a
// full paper layer, ink and screen-tone layers of 8 bits (one shown through its halftone tiles),
// 1-bit line art, a multiply shading with a clipped colour layer, a masking layer, a vector layer
// of panel rectangles, an add layer at half opacity and an inverse layer. Measured: the whole page
// into a plain image, the whole page flattened into tiles, and one band of 256 rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/image32.h"
#include "image/image_tile.h"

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

}  // namespace
