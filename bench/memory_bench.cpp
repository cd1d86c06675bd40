// Peak memory of an A4 page at 600 dpi (4961 x 7016) holding ten 32-bit layers painted over their
// top halves, against ten pixman images of the page painted alike. Each side runs in a fresh
// process of its own (this program started again with --memory-side), which reports how far its
// resident memory rose above where it started: the high-water mark less the resident size before
// the work. "ratio" is ours over pixman's. Our side is the document as painting leaves it: the
// layers' tiles, their reduced levels and the active layer's private copy.
//
// The arguments say what our side builds, so that the share of each part shows: 0 the layers as
// painted (the document as the program keeps it), 1 the tiles alone (levels and copy left out).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/memory_side.h"
#include "bench/self_process.h"
#include "document/manga_engine.h"
#include "image/child_memory_test_util.h"

namespace {

using namespace tavu;

constexpr int32_t kPageW = 4961, kPageH = 7016, kLayers = 10, kPainted = kPageH / 2;

// Painted like a page being inked: smooth colour with a little noise in the low bits.
uint32_t PagePixel(uint32_t* seed, int32_t x, int32_t y, int32_t layer) {
    *seed = *seed * 22695477u + 1;
    const uint32_t v = uint32_t((x + y + layer * 31) >> 3) & 0xff;
    return 0xff000000u | (v << 16) | ((v ^ 0x55) << 8) | ((*seed >> 29) + v / 2);
}

void OurPage(bool tilesOnly) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(kPageW, kPageH, CMangaLayer::kKind32);
    uint32_t seed = 1;
    for (int32_t l = 0; l < kLayers; ++l) {
        CMangaLayer* layer = l == 0 ? doc.GetActiveLayer() : nullptr;
        int32_t index = 0;
        if (!layer) layer = doc.AddLayer32(&index);
        CImageTile32& grid = layer->tiles32;
        for (int32_t y = 0; y < kPainted; ++y)
            for (int32_t x = 0; x < kPageW; ++x) grid.SetPixel(x, y, PagePixel(&seed, x, y, l));
        // What every painting command does after its change: the reduced levels, the thumbnails
        // and the active layer's copy follow.
        if (!tilesOnly) NotifyLayerRectChanged(&doc, layer, 0, 0, kPageW, kPainted);
    }
    if (tilesOnly) {
        doc.ActiveCopy32().DeleteTiles();
        for (int32_t l = 0; l < kLayers; ++l) doc.GetLayerAt(l)->mipmap32.ClearLevels();
    }
    benchmark::DoNotOptimize(doc.GetLayerAt(0)->tiles32.tiles);
}

void PixmanPage() {
    pixman_image_t* images[kLayers];
    uint32_t seed = 1;
    for (int32_t l = 0; l < kLayers; ++l) {
        images[l] = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, nullptr, 0);
        uint32_t* bits = pixman_image_get_data(images[l]);
        const int32_t stride = pixman_image_get_stride(images[l]) / 4;
        for (int32_t y = 0; y < kPainted; ++y)
            for (int32_t x = 0; x < kPageW; ++x) bits[int64_t(y) * stride + x] = PagePixel(&seed, x, y, l);
    }
    for (pixman_image_t* image : images) pixman_image_unref(image);
}

// The growth of a fresh process running one side, in megabytes; -1 when it could not be measured.
double SidePeakMb(const std::string& side) {
    const std::string out = bench::RunSelfWith("--memory-side=" + side);
    return out.empty() ? -1 : std::atof(out.c_str()) / 1024.0;
}

void BM_PeakMemoryTenLayersVersusPixman(benchmark::State& state) {
    const bool tilesOnly = state.range(0) == 1;
    double ours = -1, theirs = -1;
    for (auto _ : state) {
        ours = SidePeakMb(tilesOnly ? "tiles" : "ours");
        theirs = SidePeakMb("pixman");
    }
    if (ours < 0 || theirs < 0) {
        state.SkipWithError("a side could not be measured");
        return;
    }
    state.counters["ours_MB"] = ours;
    state.counters["pixman_MB"] = theirs;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_PeakMemoryTenLayersVersusPixman)
    ->ArgName("tiles_only")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

namespace tavu::bench {

int RunMemorySide(const std::string& side) {
    const long before = ResidentKilobytes("VmRSS");
    if (side == "ours" || side == "tiles")
        OurPage(side == "tiles");
    else if (side == "pixman")
        PixmanPage();
    else
        return 2;
    std::printf("%ld\n", ResidentKilobytes("VmHWM") - before);
    return 0;
}

}  // namespace tavu::bench
