// Opening an A4 page at 600 dpi (4961 x 7016) as the user does, from the open call to the page
// shown: the program's open front end (the one behind File > Open, the recent lists and dropped
// files) reads the file, builds the document and its window, and the window's first paint is
// processed; beside it, libvips decoding the same file into memory (vips_image_new_from_file with
// sequential access and vips_image_write_to_memory; a PSD goes through libvips's ImageMagick loader).
//
// Three pages, each saved by the program itself as PNG, JPEG (quality 90), TIFF and PSD (PackBits):
//   page 0, an inked comic page (bench/comic_page.h): RGBA PNG, RGB TIFF, one 32-bit layer in PSD;
//   page 1, a grey pencil scan with paper grain (bench/dense_pages.h): grey PNG, TIFF and PSD, which
//           open as an 8-bit layer, and an RGB JPEG;
//   page 2, a page painted in full colour (bench/dense_pages.h), saved as the comic page is.
// The threads argument is 1 for one thread on both sides, 0 for both sides' defaults (the program's
// count as it sets it at start, libvips's own). Each iteration opens with both in turn; the times
// are the fastest of each, and "ratio" is ours over libvips's; "file_MB" is the file's size. libvips
// keeps no cache of what it decoded. The window presents into Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "bench/comic_page.h"
#include "bench/dense_pages.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_write.h"
#include "formats/images/tiff_file.h"
#include "formats/native/document_open.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/parallel_for.h"
#include "platform/fs_file.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kWidth = 4961, kHeight = 7016;
// The answer to the greyscale PSD question: the colours are kept.
constexpr int kAnswerNo = 4;

enum EPage { kComic = 0, kPencil = 1, kPainted = 2 };
enum EFormat { kPng = 0, kJpeg = 1, kTiff = 2, kPsd = 3 };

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

// A page's four files, written once.
struct TPageFiles {
    std::string path[4];
    bool grey = false;

    explicit TPageFiles(EPage page) {
        static const char* kNames[] = {"comic", "pencil", "painted"};
        const std::string stem = platform::GetPrivateTempFolder() + "open_page_" + kNames[page];
        for (int f = 0; f < 4; ++f) path[f] = stem + (f == kPng ? ".png" : f == kJpeg ? ".jpg" : f == kTiff ? ".tif" : ".psd");
        grey = page == kPencil;
        const bench::TPageWaves waves(kWidth, kHeight);
        CImage32 image(kWidth, kHeight);
        CImageTile32 plane32;
        CImageTile8 plane8;
        if (grey) plane8.Resize(kWidth, kHeight);
        else plane32.Resize(kWidth, kHeight);
        std::vector<uint32_t> row32(size_t(plane32.RowBufferBytes()) / 4 + 1, 0);
        std::vector<uint8_t> row8(size_t(plane8.RowBufferBytes()) + 1, 0);
        uint32_t seed = 1;
        for (int32_t y = 0; y < kHeight; ++y) {
            uint32_t* out = image.GetPixelPtr(0, y);
            for (int32_t x = 0; x < kWidth; ++x) {
                seed = seed * 22695477u + 1;
                const uint32_t noise = seed >> 16;
                if (page == kComic) {
                    row32[size_t(x)] = out[x] = bench::ComicPagePixel(x, y, noise, kWidth, kHeight);
                } else if (page == kPainted) {
                    row32[size_t(x)] = out[x] = bench::PaintedPagePixel(x, y, noise, kWidth, kHeight, waves);
                } else {
                    const uint8_t light = bench::PencilScanLight(x, y, noise, kWidth, kHeight, waves);
                    out[x] = 0xFF000000u | light * 0x010101u;
                    row8[size_t(x)] = uint8_t(255 - light);  // the 8-bit layer holds ink
                }
            }
            if (grey) plane8.WriteRowSpan(row8.data(), 0, y, kWidth);
            else plane32.WriteRowSpan(row32.data(), 0, y, kWidth);
        }
        SaveJpegFile(&image, path[kJpeg], 90);
        image.Resize(1, 1);
        CMangaEngine document(nullptr, nullptr);
        TPsdSaveOptions options;
        options.packBits = 1;
        if (grey) {
            SavePngTiles8(path[kPng], plane8, nullptr);
            SaveTiffTiles8(plane8, 600, path[kTiff], nullptr);
            if (document.NewFromTiles8(std::move(plane8)))
                SavePsdFile(path[kPsd], &document, options, nullptr, nullptr, nullptr, nullptr);
        } else {
            SavePngTiles32(path[kPng], plane32, nullptr);
            SaveTiffTiles24(plane32, 600, path[kTiff], nullptr);
            if (document.NewFromTiles32(std::move(plane32)))
                SavePsdFile(path[kPsd], &document, options, nullptr, nullptr, nullptr, nullptr);
        }
    }
};

TPageFiles& Files(EPage page) {
    static std::unique_ptr<TPageFiles> files[3];
    if (!files[page]) files[page] = std::make_unique<TPageFiles>(page);
    return *files[page];
}

// Ours: the open front end, then the events that show the new window; the window is closed after.
// A greyscale PSD asks whether to drop its colours first; the answer keeps them.
bool OpenAndShow(const std::string& path, bool askedAboutGrey) {
    TMainForm* main = MainWindow();
    if (askedAboutGrey) platform::PushScriptedMessageBoxAnswer(kAnswerNo);
    const bool opened = OpenDocument(main, path, false);
    platform::ClearScriptedMessageBoxAnswers();
    if (!opened) return false;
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

bool StartVips() {
    // libvips keeps what it loaded for the next load of the same file; every open here decodes.
    static const bool started = VIPS_INIT("sorvel_bench") == 0 && (vips_cache_set_max(0), true);
    return started;
}

// libvips's own count of threads, read before anything changes it.
int VipsDefaultThreads() {
    static const int count = StartVips() ? vips_concurrency_get() : 1;
    return count;
}

bool VipsDecode(const std::string& path) {
    if (!StartVips()) return false;
    // Read once from top to bottom, as a decode into memory is: a page this large would otherwise
    // first be decoded into a temporary file.
    VipsImage* image = vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    if (!image) return false;
    size_t size = 0;
    void* pixels = vips_image_write_to_memory(image, &size);
    g_object_unref(image);
    g_free(pixels);
    return pixels != nullptr;
}

// The program's count of worker threads as it sets it at start.
int32_t ProgramThreads() { return std::clamp(int32_t(std::thread::hardware_concurrency()), 1, 8); }

// Arguments: the page, one thread (1) or the defaults (0).
void OpenBeside(benchmark::State& state, EFormat format) {
    const EPage page = EPage(state.range(0));
    const bool oneThread = state.range(1) == 1;
    const std::string& path = Files(page).path[format];
    const bool askedAboutGrey = format == kPsd && Files(page).grey;
    MainWindow();
    const int vipsThreads = VipsDefaultThreads();
    SetWorkerThreadCount(oneThread ? 1 : ProgramThreads());
    vips_concurrency_set(oneThread ? 1 : vipsThreads);
    double oursBest = 1e30, theirsBest = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool opened = OpenAndShow(path, askedAboutGrey);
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
    SetWorkerThreadCount(1);
    vips_concurrency_set(vipsThreads);
    state.counters["our_ms"] = oursBest * 1e3;
    state.counters["vips_ms"] = theirsBest * 1e3;
    state.counters["ratio"] = oursBest / theirsBest;
    platform::PathInfo info;
    if (platform::StatPath(path, &info)) state.counters["file_MB"] = double(info.size) / 1e6;
}

void BM_OpenPagePng(benchmark::State& state) { OpenBeside(state, kPng); }
void BM_OpenPageJpeg(benchmark::State& state) { OpenBeside(state, kJpeg); }
void BM_OpenPageTiff(benchmark::State& state) { OpenBeside(state, kTiff); }
void BM_OpenPagePsd(benchmark::State& state) { OpenBeside(state, kPsd); }

void PageArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"page", "threads"})->ArgsProduct({{kComic, kPencil, kPainted}, {1, 0}});
    b->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();
}

BENCHMARK(BM_OpenPagePng)->Apply(PageArgs);
BENCHMARK(BM_OpenPageJpeg)->Apply(PageArgs);
BENCHMARK(BM_OpenPageTiff)->Apply(PageArgs);
BENCHMARK(BM_OpenPagePsd)->Apply(PageArgs);

}  // namespace
