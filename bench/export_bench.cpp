// The picture and PSD exports of an A4 page at 600 dpi (4961 x 7016) of three kinds (line art,
// photo, noise: bench/export_pages.h), beside libvips and ImageMagick writing the same pixels in the
// same run, at 2 and 8 worker threads (ours, libvips's VIPS_CONCURRENCY and ImageMagick's thread
// resource alike).
//   - PNG: RGBA as the export keeps transparency; libvips and ImageMagick at zlib level 6 without a
//     row filter (libvips's defaults, ImageMagick's quality 60).
//   - TIFF and BMP: 24-bit RGB, uncompressed; libvips has no BMP writer.
//   - TGA: 32-bit run-length; libvips has no TGA writer.
//   - JPEG: quality 90, 4:2:0 chroma.
//   - PSD: a document of four 32-bit layers of the page's kind, each over the whole page, with
//     PackBits, beside ImageMagick writing the same layers and merged picture with its RLE; libvips
//     has no PSD writer.
// Our pictures are written from the flattened page as the export holds it (a tile grid for PNG,
// TIFF and BMP, one picture for TGA and JPEG). Every side ends with its file flushed to the disk, as
// our saves do. Each iteration runs ours and the peers in turn; the times are the fastest of each.
// Counters: seconds of each side, ratios ours / peer (x_vips, x_magick: below 1 we are faster) and
// the MB of each file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/export_pages.h"
#include "bench/magick_peer.h"
#include "document/manga_engine.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_write.h"
#include "formats/images/tiff_file.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/parallel_for.h"
#include "platform/test_tools.h"

namespace {

using Clock = std::chrono::steady_clock;
using tavu::bench::EExportPage;

constexpr int32_t kWidth = 4961, kHeight = 7016, kDpi = 600, kPsdLayers = 4;

enum class EFormat { kPng, kTiff, kBmp, kTga, kJpeg, kPsd };

bool FlushToDisk(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

double FileMegabytes(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? double(st.st_size) / (1 << 20) : 0;
}

// One page held at a time, in every form the sides take: the grid and picture for ours, the bytes
// for libvips and ImageMagick's images (made once, outside the timing).
struct TPicturePage {
    EExportPage kind;
    tavu::CImageTile32 plane;
    tavu::CImage32 image;
    std::vector<uint8_t> rgba, rgb;
    tavu::testtools::ScratchFolder dir;
#ifdef SORVEL_HAVE_MAGICK
    Image* magickRgba = nullptr;
    Image* magickRgb = nullptr;
#endif

    explicit TPicturePage(EExportPage k) : kind(k) {
        plane.Resize(kWidth, kHeight);
        image.Resize(kWidth, kHeight);
        rgba.resize(size_t(kWidth) * kHeight * 4);
        rgb.resize(size_t(kWidth) * kHeight * 3);
        const tavu::bench::TPageWaves waves(kWidth, kHeight);
        // Row spans pass whole tile rows: the buffer holds the grid's row.
        std::vector<uint32_t> row(size_t(plane.RowBufferBytes()) / 4 + 1, 0);
        uint32_t seed = 1;
        for (int32_t y = 0; y < kHeight; ++y) {
            uint32_t* out = image.GetPixelPtr(0, y);
            for (int32_t x = 0; x < kWidth; ++x) {
                seed = seed * 22695477u + 1;
                const uint32_t c = tavu::bench::ExportPagePixel(kind, x, y, seed >> 8, kWidth, kHeight, waves);
                out[x] = row[size_t(x)] = c;
                const size_t i = size_t(y) * kWidth + size_t(x);
                rgba[i * 4] = rgb[i * 3] = uint8_t(c >> 16);
                rgba[i * 4 + 1] = rgb[i * 3 + 1] = uint8_t(c >> 8);
                rgba[i * 4 + 2] = rgb[i * 3 + 2] = uint8_t(c);
                rgba[i * 4 + 3] = uint8_t(c >> 24);
            }
            plane.WriteRowSpan(row.data(), 0, y, kWidth);
        }
#ifdef SORVEL_HAVE_MAGICK
        tavu::bench::EnsureMagick();
        ExceptionInfo* e = AcquireExceptionInfo();
        magickRgba = ConstituteImage(kWidth, kHeight, "RGBA", CharPixel, rgba.data(), e);
        magickRgb = ConstituteImage(kWidth, kHeight, "RGB", CharPixel, rgb.data(), e);
        DestroyExceptionInfo(e);
#endif
    }
    ~TPicturePage() {
#ifdef SORVEL_HAVE_MAGICK
        if (magickRgba) DestroyImage(magickRgba);
        if (magickRgb) DestroyImage(magickRgb);
#endif
    }
};

// A document of four 32-bit layers of the page's kind (each of its own seed, shifted along the
// page, the upper ones partly transparent so that the merged picture blends them), and the same
// layers and merged picture as ImageMagick's list.
struct TPsdPage {
    EExportPage kind;
    std::unique_ptr<tavu::CMangaEngine> doc;
    tavu::testtools::ScratchFolder dir;
#ifdef SORVEL_HAVE_MAGICK
    Image* magickList = nullptr;
#endif

    explicit TPsdPage(EExportPage k) : kind(k) {
        doc = std::make_unique<tavu::CMangaEngine>(nullptr, nullptr);
        doc->NewDocument(kWidth, kHeight, tavu::CMangaLayer::kKind32);
        const tavu::bench::TPageWaves waves(kWidth, kHeight);
        std::vector<uint32_t> row(size_t(doc->GetLayerAt(0)->tiles32.RowBufferBytes()) / 4 + 1, 0);
        uint32_t seed = 5;
        for (int32_t l = 0; l < kPsdLayers; ++l) {
            int32_t index = 0;
            tavu::CMangaLayer* layer = l == 0 ? doc->GetActiveLayer() : doc->AddLayer32(&index);
            const uint32_t alpha = l == 0 ? 0xFF000000u : uint32_t(255 - l * 40) << 24;
            for (int32_t y = 0; y < kHeight; ++y) {
                for (int32_t x = 0; x < kWidth; ++x) {
                    seed = seed * 22695477u + 1;
                    const int32_t sx = (x + l * 211) % kWidth;
                    const uint32_t c =
                        tavu::bench::ExportPagePixel(kind, sx, y, seed >> 8, kWidth, kHeight, waves);
                    row[size_t(x)] = (c & 0xFFFFFFu) | alpha;
                }
                layer->tiles32.WriteRowSpan(row.data(), 0, y, kWidth);
            }
        }
#ifdef SORVEL_HAVE_MAGICK
        tavu::bench::EnsureMagick();
        ExceptionInfo* e = AcquireExceptionInfo();
        tavu::CImage32 merged(kWidth, kHeight);
        tavu::TCompositeOptions options;
        options.background = 0;
        doc->CompositeToImage(&merged, options, nullptr);
        magickList = ConstituteImage(kWidth, kHeight, "BGRA", CharPixel, merged.pixels, e);
        std::vector<uint32_t> layerPixels(size_t(kWidth) * kHeight);
        for (int32_t l = 0; l < kPsdLayers; ++l) {
            const tavu::CImageTile32& grid = doc->GetLayerAt(l)->tiles32;
            for (int32_t y = 0; y < kHeight; ++y) {
                grid.ReadRowSpan(row.data(), 0, y, kWidth);
                std::copy(row.begin(), row.begin() + kWidth, layerPixels.begin() + ptrdiff_t(y) * kWidth);
            }
            Image* layer = ConstituteImage(kWidth, kHeight, "BGRA", CharPixel, layerPixels.data(), e);
            layer->page.width = kWidth;
            layer->page.height = kHeight;
            AppendImageToList(&magickList, layer);
        }
        DestroyExceptionInfo(e);
#endif
    }
    ~TPsdPage() {
#ifdef SORVEL_HAVE_MAGICK
        if (magickList) DestroyImageList(magickList);
#endif
    }
};

// The page the running benchmark needs; the other is let go first, so that two pages are never held.
std::unique_ptr<TPicturePage> gPicture;
std::unique_ptr<TPsdPage> gPsd;

TPicturePage& PicturePage(EExportPage kind) {
    if (!gPicture || gPicture->kind != kind) {
        gPsd.reset();
        gPicture.reset();
        gPicture = std::make_unique<TPicturePage>(kind);
    }
    return *gPicture;
}

TPsdPage& PsdPage(EExportPage kind) {
    if (!gPsd || gPsd->kind != kind) {
        gPicture.reset();
        gPsd.reset();
        gPsd = std::make_unique<TPsdPage>(kind);
    }
    return *gPsd;
}

bool VipsReady() {
    static const bool ready = VIPS_INIT("sorvel_bench") == 0;
    return ready;
}

// libvips's writer of the format, from the page's bytes; false where it has none.
bool VipsSave(EFormat format, TPicturePage& page, const std::string& path) {
    const bool alpha = format == EFormat::kPng;
    std::vector<uint8_t>& bytes = alpha ? page.rgba : page.rgb;
    VipsImage* image =
        vips_image_new_from_memory(bytes.data(), bytes.size(), kWidth, kHeight, alpha ? 4 : 3, VIPS_FORMAT_UCHAR);
    if (!image) return false;
    int failed = 1;
    if (format == EFormat::kPng) failed = vips_pngsave(image, path.c_str(), "compression", 6, nullptr);
    if (format == EFormat::kTiff) failed = vips_tiffsave(image, path.c_str(), nullptr);
    if (format == EFormat::kJpeg)
        failed = vips_jpegsave(image, path.c_str(), "Q", 90, "subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON, nullptr);
    g_object_unref(image);
    return failed == 0 && FlushToDisk(path);
}

#ifdef SORVEL_HAVE_MAGICK
bool MagickWrite(Image* images, const std::string& path, CompressionType compression, size_t quality,
                 const char* sampling) {
    ImageInfo* info = AcquireImageInfo();
    info->compression = compression;
    if (quality) info->quality = quality;
    if (sampling) info->sampling_factor = AcquireString(sampling);
    ExceptionInfo* e = AcquireExceptionInfo();
    const bool ok = WriteImages(info, images, path.c_str(), e) == MagickTrue;
    DestroyExceptionInfo(e);
    DestroyImageInfo(info);
    return ok && FlushToDisk(path.substr(path.find(':') + 1));
}

bool MagickSave(EFormat format, TPicturePage& page, const std::string& path) {
    switch (format) {
        case EFormat::kPng: return MagickWrite(page.magickRgba, "PNG32:" + path, UndefinedCompression, 60, nullptr);
        case EFormat::kTiff: return MagickWrite(page.magickRgb, path, NoCompression, 0, nullptr);
        case EFormat::kBmp: return MagickWrite(page.magickRgb, "BMP3:" + path, NoCompression, 0, nullptr);
        case EFormat::kTga: return MagickWrite(page.magickRgba, path, RLECompression, 0, nullptr);
        case EFormat::kJpeg: return MagickWrite(page.magickRgb, path, JPEGCompression, 90, "2x2,1x1,1x1");
        default: return false;
    }
}
#endif

bool OurSave(EFormat format, TPicturePage& page, const std::string& path) {
    switch (format) {
        case EFormat::kPng: return tavu::SavePngTiles32(path, page.plane, nullptr);
        case EFormat::kTiff: return tavu::SaveTiffTiles24(page.plane, kDpi, path, nullptr);
        case EFormat::kBmp: return tavu::SaveBmpTiles24(page.plane, path, kDpi, nullptr);
        case EFormat::kTga: return page.image.SaveTga(path);
        case EFormat::kJpeg: return tavu::SaveJpegFile(&page.image, path, 90);
        default: return false;
    }
}

const char* Extension(EFormat format) {
    static const char* kNames[] = {".png", ".tif", ".bmp", ".tga", ".jpg", ".psd"};
    return kNames[int(format)];
}

struct TSide {
    const char* name;
    std::function<bool(const std::string&)> save;
    double best = 1e30;
    double megabytes = 0;
};

// Runs every side once per iteration, at the thread count of the benchmark's argument.
void Race(benchmark::State& state, const std::string& folder, EFormat format, std::vector<TSide> sides) {
    const int32_t threads = int32_t(state.range(1));
    tavu::SetWorkerThreadCount(threads);
    vips_concurrency_set(threads);
#ifdef SORVEL_HAVE_MAGICK
    SetMagickResourceLimit(ThreadResource, MagickSizeType(threads));
#endif
    for (auto _ : state) {
        for (TSide& side : sides) {
            const std::string path = folder + "/" + side.name + Extension(format);
            const auto t0 = Clock::now();
            const bool saved = side.save(path);
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            if (!saved) {
                state.SkipWithError((std::string(side.name) + " failed").c_str());
                break;
            }
            side.best = std::min(side.best, seconds);
            side.megabytes = FileMegabytes(path);
            std::remove(path.c_str());
        }
    }
    tavu::SetWorkerThreadCount(1);
#ifdef SORVEL_HAVE_MAGICK
    SetMagickResourceLimit(ThreadResource, 1);
#endif
    const TSide& ours = sides.front();
    state.counters["our_s"] = ours.best;
    state.counters["our_MB"] = ours.megabytes;
    for (size_t i = 1; i < sides.size(); ++i) {
        const std::string name = sides[i].name;
        state.counters[name + "_s"] = sides[i].best;
        state.counters[name + "_MB"] = sides[i].megabytes;
        state.counters["x_" + name] = ours.best / sides[i].best;
    }
}

// range(0): the page; range(1): the worker threads.
template <EFormat kFormat>
void BM_Export(benchmark::State& state) {
    if (!VipsReady()) return state.SkipWithError("libvips did not start");
    const EExportPage kind = EExportPage(state.range(0));
    state.SetLabel(tavu::bench::ExportPageName(kind));
    TPicturePage& page = PicturePage(kind);
    std::vector<TSide> sides;
    sides.push_back({"ours", [&](const std::string& p) { return OurSave(kFormat, page, p); }});
    if (kFormat == EFormat::kPng || kFormat == EFormat::kTiff || kFormat == EFormat::kJpeg)
        sides.push_back({"vips", [&](const std::string& p) { return VipsSave(kFormat, page, p); }});
#ifdef SORVEL_HAVE_MAGICK
    sides.push_back({"magick", [&](const std::string& p) { return MagickSave(kFormat, page, p); }});
#endif
    Race(state, page.dir.Path(), kFormat, std::move(sides));
}

void BM_ExportPsd(benchmark::State& state) {
    if (!VipsReady()) return state.SkipWithError("libvips did not start");
    const EExportPage kind = EExportPage(state.range(0));
    state.SetLabel(tavu::bench::ExportPageName(kind));
    TPsdPage& page = PsdPage(kind);
    std::vector<TSide> sides;
    sides.push_back({"ours", [&](const std::string& p) {
                         return tavu::SavePsdFile(p, page.doc.get(), {}, nullptr, nullptr, nullptr);
                     }});
#ifdef SORVEL_HAVE_MAGICK
    sides.push_back({"magick", [&](const std::string& p) {
                         return MagickWrite(page.magickList, p, RLECompression, 0, nullptr);
                     }});
#endif
    Race(state, page.dir.Path(), EFormat::kPsd, std::move(sides));
}

void Pages(benchmark::internal::Benchmark* b) {
    for (int64_t page = 0; page < 3; ++page)
        for (int64_t threads : {2, 8}) b->Args({page, threads});
}

BENCHMARK_TEMPLATE(BM_Export, EFormat::kPng)->Apply(Pages)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Export, EFormat::kTiff)->Apply(Pages)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Export, EFormat::kBmp)->Apply(Pages)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Export, EFormat::kTga)->Apply(Pages)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Export, EFormat::kJpeg)->Apply(Pages)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ExportPsd)->Apply(Pages)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace
