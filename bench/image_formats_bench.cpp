// Saving and opening an A4 page at 600 dpi (4961 x 7016) as PNG (8-bit RGBA) and as JPEG (quality 90),
// beside libvips in the same run: vips_pngsave / vips_pngload and vips_jpegsave / vips_jpegload of the
// same pixels. Both PNG writers use libvips's defaults (zlib level 6, no row filter); both JPEG
// writers use 4:2:0 chroma subsampling. The page is inked like a comic page: white paper, grey and
// colour panels with gradients, lines and a screen-tone area. Each iteration runs ours and theirs
// in turn; the times are the fastest of each, and "ratio" is ours over libvips's. Our save includes
// what makes it safe (the temporary file flushed to the disk and renamed over the target); libvips's
// file is flushed to the disk too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <vips/vips.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/comic_page.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/png_file.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "platform/test_tools.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kWidth = 4961, kHeight = 7016;

struct TPage {
    tavu::CImageTile32 plane;
    tavu::CImage32 image;
    std::vector<uint8_t> rgba, rgb;  // the same pixels for libvips
    tavu::testtools::ScratchFolder dir;
    TPage() {
        plane.Resize(kWidth, kHeight);
        image.Resize(kWidth, kHeight);
        rgba.resize(size_t(kWidth) * kHeight * 4);
        rgb.resize(size_t(kWidth) * kHeight * 3);
        uint32_t seed = 1;
        std::vector<uint32_t> row(size_t(plane.RowBufferBytes()) / 4 + 1, 0);
        for (int32_t y = 0; y < kHeight; ++y) {
            uint32_t* out = image.GetPixelPtr(0, y);
            for (int32_t x = 0; x < kWidth; ++x) {
                seed = seed * 22695477u + 1;
                const uint32_t c = tavu::bench::ComicPagePixel(x, y, seed >> 16, kWidth, kHeight);
                row[size_t(x)] = out[x] = c;
                const size_t i = size_t(y) * kWidth + size_t(x);
                rgba[i * 4] = rgb[i * 3] = uint8_t(c >> 16);
                rgba[i * 4 + 1] = rgb[i * 3 + 1] = uint8_t(c >> 8);
                rgba[i * 4 + 2] = rgb[i * 3 + 2] = uint8_t(c);
                rgba[i * 4 + 3] = uint8_t(c >> 24);
            }
            plane.WriteRowSpan(row.data(), 0, y, kWidth);
        }
    }
};

TPage& Page() {
    static TPage page;
    return page;
}

void Report(benchmark::State& state, double ours, double theirs) {
    state.counters["our_ms"] = ours * 1e3;
    state.counters["vips_ms"] = theirs * 1e3;
    state.counters["ratio"] = ours / theirs;
}

template <class Ours, class Theirs>
void Race(benchmark::State& state, Ours ours, Theirs theirs) {
    double oursBest = 1e30, theirsBest = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!ours()) state.SkipWithError("our side failed");
        const auto t1 = Clock::now();
        if (!theirs()) state.SkipWithError("libvips failed");
        const auto t2 = Clock::now();
        oursBest = std::min(oursBest, std::chrono::duration<double>(t1 - t0).count());
        theirsBest = std::min(theirsBest, std::chrono::duration<double>(t2 - t1).count());
    }
    Report(state, oursBest, theirsBest);
}

// The program does all its work on one thread; libvips runs on one too unless VIPS_CONCURRENCY asks
// for more.
bool VipsReady() {
    static const bool ready = [] {
        if (VIPS_INIT("sorvel_bench") != 0) return false;
        if (!std::getenv("VIPS_CONCURRENCY")) vips_concurrency_set(1);
        return true;
    }();
    return ready;
}

bool VipsSave(bool png) {
    TPage& page = Page();
    VipsImage* image = png ? vips_image_new_from_memory(page.rgba.data(), page.rgba.size(), kWidth, kHeight, 4,
                                                        VIPS_FORMAT_UCHAR)
                           : vips_image_new_from_memory(page.rgb.data(), page.rgb.size(), kWidth, kHeight, 3,
                                                        VIPS_FORMAT_UCHAR);
    if (!image) return false;
    const std::string path = page.dir.Path() + (png ? "/vips.png" : "/vips.jpg");
    const int failed = png ? vips_pngsave(image, path.c_str(), nullptr)
                           : vips_jpegsave(image, path.c_str(), "Q", 90, "subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON,
                                           nullptr);
    g_object_unref(image);
    if (failed != 0) return false;
    // Our saves end with the file flushed to the disk; so does theirs here.
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool VipsLoad(const std::string& path, bool png) {
    VipsImage* image = nullptr;
    if ((png ? vips_pngload(path.c_str(), &image, nullptr) : vips_jpegload(path.c_str(), &image, nullptr)) != 0)
        return false;
    size_t size = 0;
    void* pixels = vips_image_write_to_memory(image, &size);
    g_object_unref(image);
    g_free(pixels);
    return pixels != nullptr;
}

void BM_PngSave(benchmark::State& state) {
    if (!VipsReady()) return state.SkipWithError("libvips did not start");
    TPage& page = Page();
    Race(state, [&] { return tavu::SavePngTiles32(page.dir.Path() + "/ours.png", page.plane, nullptr); },
         [] { return VipsSave(true); });
}

void BM_PngOpen(benchmark::State& state) {
    if (!VipsReady()) return state.SkipWithError("libvips did not start");
    TPage& page = Page();
    const std::string path = page.dir.Path() + "/open.png";
    if (!tavu::SavePngTiles32(path, page.plane, nullptr)) return state.SkipWithError("no file");
    Race(
        state,
        [&] {
            tavu::CPngDecoder decoder;
            tavu::CImageTile32 plane;
            return decoder.Open(path) && tavu::ReadPngTiles32(decoder, &plane, nullptr);
        },
        [&] { return VipsLoad(path, true); });
}

void BM_JpegSave(benchmark::State& state) {
    if (!VipsReady()) return state.SkipWithError("libvips did not start");
    TPage& page = Page();
    Race(state, [&] { return tavu::SaveJpegFile(&page.image, page.dir.Path() + "/ours.jpg", 90); },
         [] { return VipsSave(false); });
}

void BM_JpegOpen(benchmark::State& state) {
    if (!VipsReady()) return state.SkipWithError("libvips did not start");
    TPage& page = Page();
    const std::string path = page.dir.Path() + "/open.jpg";
    if (!tavu::SaveJpegFile(&page.image, path, 90)) return state.SkipWithError("no file");
    Race(
        state,
        [&] {
            tavu::CImage32 image;
            return tavu::LoadJpegFile(image, path);
        },
        [&] { return VipsLoad(path, false); });
}

BENCHMARK(BM_PngSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PngOpen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_JpegSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_JpegOpen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
