// Saving and opening an A4 page at 600 dpi (4961 x 7016) of ten 32-bit layers as a layered PSD file
// with PackBits, beside ImageMagick (MagickCore, one thread, as ours runs) writing the same layers
// and merged image with its RLE and reading our file back. Each layer holds a quarter page of painted
// colour (smooth with noise in the low bits) at its own place. Counter "x_magick" is our processor
// time over ImageMagick's: below 1 we are faster. Without ImageMagick's development files only our side runs.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/magick_peer.h"
#include "document/manga_engine.h"
#include "formats/images/psd_layered.h"
#include "formats/images/psd_write.h"
#include "support/file_services.h"

namespace {

using tavu::CMangaEngine;

constexpr int32_t kWidth = 4961, kHeight = 7016, kLayers = 10;
constexpr int32_t kPartW = kWidth / 2, kPartH = kHeight / 2;

int32_t PartLeft(int32_t l) { return (l * 421) % (kWidth - kPartW); }
int32_t PartTop(int32_t l) { return (l * 977) % (kHeight - kPartH); }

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
        for (int32_t y = 0; y < kPartH; ++y) {
            for (int32_t x = 0; x < kPartW; ++x) {
                seed = seed * 22695477u + 1;
                const uint32_t v = uint32_t((x + y + l * 31) >> 3) & 0xff;
                layer->tiles32.SetPixel(PartLeft(l) + x, PartTop(l) + y,
                                        0xff000000u | (v << 16) | ((v ^ 0x55) << 8) | ((seed >> 29) + v / 2));
            }
        }
    }
    return doc.get();
}

std::string OurPath() { return tavu::GetTempFolder() + "bench_page.psd"; }

#ifdef SORVEL_HAVE_MAGICK
std::string MagickPath() { return tavu::GetTempFolder() + "bench_page_magick.psd"; }

// The merged page and the ten layers as ImageMagick images, the layers placed by their offsets. The
// caller destroys the list: held on, its gigabyte would starve the reading that follows.
Image* MagickLayers() {
    tavu::bench::EnsureMagick();
    CMangaEngine* doc = Page();
    ExceptionInfo* e = AcquireExceptionInfo();
    tavu::CImage32 merged(kWidth, kHeight);
    tavu::TCompositeOptions options;
    options.background = 0;
    doc->CompositeToImage(&merged, options, nullptr);
    Image* list = ConstituteImage(kWidth, kHeight, "BGRA", CharPixel, merged.pixels, e);
    std::vector<uint32_t> part(size_t(kPartW) * kPartH);
    for (int32_t l = 0; l < kLayers; ++l) {
        const tavu::CImageTile32& grid = doc->GetLayerAt(l)->tiles32;
        for (int32_t y = 0; y < kPartH; ++y)
            for (int32_t x = 0; x < kPartW; ++x)
                part[size_t(y) * kPartW + size_t(x)] = grid.GetPixel(PartLeft(l) + x, PartTop(l) + y);
        Image* layer = ConstituteImage(kPartW, kPartH, "BGRA", CharPixel, part.data(), e);
        layer->page.x = PartLeft(l);
        layer->page.y = PartTop(l);
        layer->page.width = kWidth;
        layer->page.height = kHeight;
        AppendImageToList(&list, layer);
    }
    DestroyExceptionInfo(e);
    return list;
}

bool MagickSave(Image* list, const std::string& path) {
    ImageInfo* info = AcquireImageInfo();
    info->compression = RLECompression;
    ExceptionInfo* e = AcquireExceptionInfo();
    const bool ok = WriteImages(info, list, path.c_str(), e) == MagickTrue;
    DestroyExceptionInfo(e);
    DestroyImageInfo(info);
    return ok;
}

bool MagickOpen(const std::string& path) {
    tavu::bench::EnsureMagick();
    ImageInfo* info = AcquireImageInfo();
    std::strncpy(info->filename, path.c_str(), MaxTextExtent - 1);
    ExceptionInfo* e = AcquireExceptionInfo();
    Image* images = ReadImage(info, e);
    const bool ok = images && GetImageListLength(images) == size_t(kLayers) + 1;
    if (images) DestroyImageList(images);
    DestroyExceptionInfo(e);
    DestroyImageInfo(info);
    return ok;
}

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor seconds of one run of the peer, measured once, as ours are counted.
double MagickSeconds(bool open) {
    static double seconds[2] = {0, 0};
    if (seconds[open] > 0) return seconds[open];
    bool ok;
    double start;
    if (open) {
        if (!tavu::SavePsdFile(OurPath(), Page(), {}, nullptr, nullptr, nullptr)) return 0;
        start = CpuSeconds();
        ok = MagickOpen(OurPath());
    } else {
        Image* list = MagickLayers();
        start = CpuSeconds();
        ok = MagickSave(list, MagickPath());
        DestroyImageList(list);
        std::remove(MagickPath().c_str());
    }
    seconds[open] = ok ? CpuSeconds() - start : 0;
    return seconds[open];
}
#endif

void Report(benchmark::State& state, [[maybe_unused]] bool open) {
#ifdef SORVEL_HAVE_MAGICK
    const double peer = MagickSeconds(open);
    state.counters["magick_s"] = peer;
    if (peer > 0)
        state.counters["x_magick"] = benchmark::Counter(double(state.iterations()) * peer,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
#else
    (void)state;
#endif
}

void BM_SavePsd(benchmark::State& state) {
    CMangaEngine* doc = Page();
    for (auto _ : state)
        if (!tavu::SavePsdFile(OurPath(), doc, {}, nullptr, nullptr, nullptr)) state.SkipWithError("save failed");
    Report(state, false);
}

void BM_OpenPsd(benchmark::State& state) {
    if (!tavu::SavePsdFile(OurPath(), Page(), {}, nullptr, nullptr, nullptr)) state.SkipWithError("save failed");
    for (auto _ : state) {
        CMangaEngine back(nullptr, nullptr);
        if (!tavu::LoadPsdLayered(OurPath(), &back, true, false, nullptr)) state.SkipWithError("open failed");
    }
    Report(state, true);
}

#ifdef SORVEL_HAVE_MAGICK
void BM_MagickSavePsd(benchmark::State& state) {
    Image* list = MagickLayers();
    for (auto _ : state)
        if (!MagickSave(list, MagickPath())) state.SkipWithError("ImageMagick could not write");
    DestroyImageList(list);
    std::remove(MagickPath().c_str());
}

void BM_MagickOpenPsd(benchmark::State& state) {
    if (!tavu::SavePsdFile(OurPath(), Page(), {}, nullptr, nullptr, nullptr)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!MagickOpen(OurPath())) state.SkipWithError("ImageMagick could not read");
}
BENCHMARK(BM_MagickSavePsd)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_MagickOpenPsd)->Unit(benchmark::kSecond)->Iterations(1);
#endif

}  // namespace

BENCHMARK(BM_SavePsd)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_OpenPsd)->Unit(benchmark::kSecond)->Iterations(2);
