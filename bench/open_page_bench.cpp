// Opening an A4 page at 600 dpi (4961 x 7016) as the user does, from the open call to the page
// shown: the program's open front end (the one behind File > Open, the recent lists and dropped
// files) reads the file, builds the document and its window, and the window's first paint is
// processed; beside it, libvips decoding the same file into memory (vips_image_new_from_file and
// vips_image_write_to_memory; a PSD goes through libvips's ImageMagick loader). The page is an
// inked comic page, saved by the program itself as PNG (RGBA), JPEG (quality 90), TIFF (RGB) and
// PSD (one layer, PackBits). Each iteration opens with both in turn; the times are the fastest of
// each, and "ratio" is ours over libvips's. Both sides use their default threads; libvips keeps no
// cache of what it decoded. The window presents into Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "bench/comic_page.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_write.h"
#include "formats/images/tiff_file.h"
#include "formats/native/document_open.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kWidth = 4961, kHeight = 7016;

// The main window with its tool windows, made once, its settings in a folder of its own.
TMainForm* MainWindow() {
    static TMainForm* main = [] {
        platform::EnsureTestApp();
        const std::string folder = platform::GetPrivateTempFolder() + "open_bench_settings/";
        std::system(("mkdir -p '" + folder + "'").c_str());
        std::ofstream(folder + "config.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Sorvel/>";
        TMainForm::SetProgramFolderForTesting(folder);
        InstallProgressWindow();
        TMainForm* form = CreateStartForms();
        form->SetBounds(0, 0, 1600, 1000);
        form->Show();
        platform::test::Pump();
        return form;
    }();
    return main;
}

// The page's files, written once.
struct TFiles {
    std::string png, jpeg, tiff, psd;
    TFiles() {
        const std::string folder = platform::GetPrivateTempFolder();
        CImageTile32 plane;
        plane.Resize(kWidth, kHeight);
        CImage32 image(kWidth, kHeight);
        std::vector<uint32_t> row(size_t(plane.RowBufferBytes()) / 4 + 1, 0);
        uint32_t seed = 1;
        for (int32_t y = 0; y < kHeight; ++y) {
            uint32_t* out = image.GetPixelPtr(0, y);
            for (int32_t x = 0; x < kWidth; ++x) {
                seed = seed * 22695477u + 1;
                row[size_t(x)] = out[x] = bench::ComicPagePixel(x, y, seed >> 16, kWidth, kHeight);
            }
            plane.WriteRowSpan(row.data(), 0, y, kWidth);
        }
        png = folder + "open_page.png";
        jpeg = folder + "open_page.jpg";
        tiff = folder + "open_page.tif";
        psd = folder + "open_page.psd";
        SavePngTiles32(png, plane, nullptr);
        SaveJpegFile(&image, jpeg, 90);
        SaveTiffTiles24(plane, 600, tiff, nullptr);
        CMangaEngine document(nullptr, nullptr);
        if (document.NewFromTiles32(plane)) {
            TPsdSaveOptions options;
            options.packBits = 1;
            SavePsdFile(psd, &document, options, nullptr, nullptr, nullptr, nullptr);
        }
    }
};

TFiles& Files() {
    static TFiles files;
    return files;
}

// Ours: the open front end, then the events that show the new window; the window is closed after.
bool OpenAndShow(const std::string& path) {
    TMainForm* main = MainWindow();
    if (!OpenDocument(main, path, false)) return false;
    platform::test::Pump();
    return main->GetActiveChild() != nullptr;
}

void CloseWindows() {
    TMainForm* main = MainWindow();
    while (TMDIChild* child = main->GetActiveChild()) {
        child->document->modified = false;
        child->Close();
        platform::test::Pump();
        if (main->GetActiveChild() == child) break;
    }
}

bool VipsDecode(const std::string& path) {
    // libvips keeps what it loaded for the next load of the same file; every open here decodes.
    static const bool started = VIPS_INIT("sorvel_bench") == 0 && (vips_cache_set_max(0), true);
    if (!started) return false;
    VipsImage* image = vips_image_new_from_file(path.c_str(), nullptr);
    if (!image) return false;
    size_t size = 0;
    void* pixels = vips_image_write_to_memory(image, &size);
    g_object_unref(image);
    g_free(pixels);
    return pixels != nullptr;
}

void OpenBeside(benchmark::State& state, const std::string& path) {
    MainWindow();
    double oursBest = 1e30, theirsBest = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool opened = OpenAndShow(path);
        const auto t1 = Clock::now();
        CloseWindows();
        const auto t2 = Clock::now();
        const bool decoded = VipsDecode(path);
        const auto t3 = Clock::now();
        if (!opened) state.SkipWithError("the program did not open the page");
        if (!decoded) state.SkipWithError("libvips did not decode the page");
        oursBest = std::min(oursBest, std::chrono::duration<double>(t1 - t0).count());
        theirsBest = std::min(theirsBest, std::chrono::duration<double>(t3 - t2).count());
    }
    state.counters["our_ms"] = oursBest * 1e3;
    state.counters["vips_ms"] = theirsBest * 1e3;
    state.counters["ratio"] = oursBest / theirsBest;
}

void BM_OpenPagePng(benchmark::State& state) { OpenBeside(state, Files().png); }
void BM_OpenPageJpeg(benchmark::State& state) { OpenBeside(state, Files().jpeg); }
void BM_OpenPageTiff(benchmark::State& state) { OpenBeside(state, Files().tiff); }
void BM_OpenPagePsd(benchmark::State& state) { OpenBeside(state, Files().psd); }

BENCHMARK(BM_OpenPagePng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenPageJpeg)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenPageTiff)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenPagePsd)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
