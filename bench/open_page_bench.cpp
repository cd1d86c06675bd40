// Opening an A4 page at 600 dpi (4961 x 7016) as the user does, from the open call to the page
// shown: the program's open front end (the one behind File > Open, the recent lists and dropped
// files) reads the file, builds the document and its window, and the window's first paint is
// processed; beside it, libvips decoding the same file into memory (vips_image_new_from_file with
// sequential access and vips_image_write_to_memory; a PSD goes through libvips's ImageMagick loader).
//
// Four pages, as PNG, JPEG (quality 90), TIFF and PSD:
//   page 0, an inked comic page (bench/comic_page.h): RGBA PNG, RGB TIFF, one 32-bit layer in PSD;
//   page 1, a grey pencil scan with paper grain (bench/dense_pages.h): grey PNG, TIFF and PSD, which
//           open as an 8-bit layer, and an RGB JPEG;
//   page 2, a page painted in full colour (bench/dense_pages.h), saved as the comic page is;
//   pages 0 to 2 are saved by the program itself (PSD with PackBits);
//   page 3, a photograph-like page (a sky over ground, soft patches of colour, texture and the grain
//           of a sensor in every channel) made and saved as RGB PNG, JPEG and TIFF by Pillow, and
//           turned into a PSD (one layer, RLE) by ImageMagick.
// The threads argument is 1 for one thread on both sides, 0 for both sides' defaults (the program's
// count as it sets it at start, libvips's own). "file_MB" is the file's size.
//
// BM_FirstOpenPage*: what a person meets. Every open is the first of a process of its own (this
// program started again with --open-side, bench/open_side.h), which runs with the program's own
// memory settings (not those bench_main.cpp sets for the benchmarks in this process) and whose main
// window is shown before the open is timed; libvips likewise decodes in a process of its own, after
// its start. Each iteration is a round of one open on each side, the side that goes first taking
// turns; the times are the medians ("our_ms", "vips_ms"), and "ratio" is ours over libvips's.
// "peak_MB" is the median of how far our process's resident memory rose during the open, and
// "peak_ratio" that over the page's raw pixels as the layer holds them (4 bytes a pixel, 1 for the
// 8-bit layer of the pencil scan). BM_FirstOpenSmall opens a picture of 256 x 256 the same way: its
// time is the fixed cost of an open.
//
// BM_WarmOpenPage*: the same opens again and again in this process, which keeps what memory it
// freed (bench_main.cpp): each iteration opens with both sides in turn, and the times are the
// fastest of each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "bench/bench_main_window.h"
#include "bench/comic_page.h"
#include "bench/dense_pages.h"
#include "bench/open_side.h"
#include "bench/self_process.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_write.h"
#include "formats/images/tiff_file.h"
#include "formats/native/document_open.h"
#include "image/child_memory_test_util.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/parallel_for.h"
#include "image/runtime_info.h"
#include "platform/fs_file.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"
#include "widgets/engine_hooks.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kWidth = 4961, kHeight = 7016;
constexpr int32_t kSmallSide = 256;
// The answer to the greyscale PSD question: the colours are kept.
constexpr int kAnswerNo = 4;
constexpr int kAnswerOk = 1;

enum EPage { kComic = 0, kPencil = 1, kPainted = 2, kPhoto = 3, kPages };
enum EFormat { kPng = 0, kJpeg = 1, kTiff = 2, kPsd = 3 };

// The main window with its tool windows, made once, its settings in a folder of its own.
TMainForm* MainWindow() {
    static TMainForm* main = tavu::bench::MakeBenchMainWindow("open_bench_settings");
    return main;
}

// The photograph-like page, made by Pillow (Debian's python3-pil) at the size given, saved beside
// the stem as .png, .jpg (quality 90) and .tif (uncompressed).
constexpr const char* kPhotoScript = R"(import sys
from PIL import Image, ImageChops, ImageFilter
W, H, stem = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def noise(w, h, sigma):
    return Image.effect_noise((w, h), sigma)
def ramp(top, bottom):
    return Image.linear_gradient("L").resize((W, H), Image.BILINEAR).point(lambda v: top + (bottom - top) * v // 255)
sky = Image.merge("RGB", [ramp(90, 200), ramp(140, 210), ramp(220, 235)])
ground = Image.merge("RGB", [ramp(120, 60), ramp(130, 80), ramp(70, 40)])
mask = Image.new("L", (W, H), 0)
mask.paste(255, (0, H * 11 // 20, W, H))
scene = Image.composite(ground, sky, mask.filter(ImageFilter.BoxBlur(40)))
patches = Image.merge("RGB", [noise(W // 80 + 2, H // 80 + 2, 45) for _ in range(3)])
scene = ImageChops.add(scene, patches.filter(ImageFilter.GaussianBlur(1)).resize((W, H), Image.BICUBIC), 1.0, -128)
texture = noise(W // 3 + 1, H // 3 + 1, 16).resize((W, H), Image.BILINEAR)
scene = ImageChops.add(scene, Image.merge("RGB", [texture] * 3), 1.0, -128)
grain = Image.merge("RGB", [noise(W, H, 4) for _ in range(3)])
page = ImageChops.add(scene, grain, 1.0, -128)
page.save(stem + ".png")
page.save(stem + ".jpg", quality=90)
page.save(stem + ".tif")
)";

// Debian's Python, which carries Pillow, before whatever python3 the path finds first.
std::string PythonWithPillow() {
    return testtools::CommandWorks("/usr/bin/python3 -c 'import PIL'") ? "/usr/bin/python3" : "python3";
}

// A page's four files, written once.
struct TPageFiles {
    std::string path[4];
    bool grey = false;
    bool made = true;

    TPageFiles(EPage page, int32_t width, int32_t height, const std::string& name) {
        const std::string stem = platform::GetPrivateTempFolder() + "open_page_" + name;
        for (int f = 0; f < 4; ++f) path[f] = stem + (f == kPng ? ".png" : f == kJpeg ? ".jpg" : f == kTiff ? ".tif" : ".psd");
        grey = page == kPencil;
        if (page == kPhoto) {
            const std::string script = stem + ".py";
            std::ofstream(script) << kPhotoScript;
            std::string command = PythonWithPillow();
            command.append(" '").append(script).append("' ").append(std::to_string(width));
            command.append(" ").append(std::to_string(height)).append(" '").append(stem).append("'");
            made = testtools::CommandWorks(command) &&
                   testtools::CommandWorks("/usr/bin/convert '" + path[kPng] + "' -depth 8 -compress RLE '" +
                                           path[kPsd] + "'");
            return;
        }
        const bench::TPageWaves waves(width, height);
        CImage32 image(width, height);
        CImageTile32 plane32;
        CImageTile8 plane8;
        if (grey) plane8.Resize(width, height);
        else plane32.Resize(width, height);
        std::vector<uint32_t> row32(size_t(plane32.RowBufferBytes()) / 4 + 1, 0);
        std::vector<uint8_t> row8(size_t(plane8.RowBufferBytes()) + 1, 0);
        uint32_t seed = 1;
        for (int32_t y = 0; y < height; ++y) {
            uint32_t* out = image.GetPixelPtr(0, y);
            for (int32_t x = 0; x < width; ++x) {
                seed = seed * 22695477u + 1;
                const uint32_t noise = seed >> 16;
                if (page == kComic) {
                    row32[size_t(x)] = out[x] = bench::ComicPagePixel(x, y, noise, width, height);
                } else if (page == kPainted) {
                    row32[size_t(x)] = out[x] = bench::PaintedPagePixel(x, y, noise, width, height, waves);
                } else {
                    const uint8_t light = bench::PencilScanLight(x, y, noise, width, height, waves);
                    out[x] = 0xFF000000u | light * 0x010101u;
                    row8[size_t(x)] = uint8_t(255 - light);  // the 8-bit layer holds ink
                }
            }
            if (grey) plane8.WriteRowSpan(row8.data(), 0, y, width);
            else plane32.WriteRowSpan(row32.data(), 0, y, width);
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
    static std::unique_ptr<TPageFiles> files[kPages];
    static const char* kNames[] = {"comic", "pencil", "painted", "photo"};
    if (!files[page]) files[page] = std::make_unique<TPageFiles>(page, kWidth, kHeight, kNames[page]);
    return *files[page];
}

// The small picture of the fixed cost: the comic page's pixels at 256 x 256.
const std::string& SmallFile() {
    static const TPageFiles files(kComic, kSmallSide, kSmallSide, "small");
    return files.path[kPng];
}

// Ours: the open front end, then the events that show the new window; the window is closed after.
// A greyscale PSD asks whether to drop its colours first; the answer keeps them. A refusal's
// message is answered, so that the open ends.
bool OpenAndShow(const std::string& path, bool askedAboutGrey) {
    TMainForm* main = MainWindow();
    if (askedAboutGrey) platform::PushScriptedMessageBoxAnswer(kAnswerNo);
    platform::PushScriptedMessageBoxAnswer(kAnswerOk);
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

// What a side's process reports of its open.
struct TSideOpen {
    bool ran = false;
    double ms = 0;
    double peakMb = 0;
};

TSideOpen OpenInFreshProcess(const char* side, bool oneThread, bool askedAboutGrey, const std::string& path) {
    TSideOpen open;
    const std::string out = bench::RunSelfWith(std::string("--open-side=") + side + "," + (oneThread ? "1" : "0") +
                                               "," + (askedAboutGrey ? "1" : "0") + "," + path);
    long peakKb = 0;
    open.ran = std::sscanf(out.c_str(), "%lf %ld", &open.ms, &peakKb) == 2;
    open.peakMb = double(peakKb) / 1024.0;
    return open;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void FileCounter(benchmark::State& state, const std::string& path) {
    platform::PathInfo info;
    if (platform::StatPath(path, &info)) state.counters["file_MB"] = double(info.size) / 1e6;
}

// Rounds of one fresh open on each side, the first side taking turns.
void FirstOpens(benchmark::State& state, const std::string& path, bool oneThread, bool askedAboutGrey, double rawMb) {
    std::vector<double> ours, theirs, peaks;
    bool oursFirst = true;
    for (auto _ : state) {
        TSideOpen mine, vips;
        if (oursFirst) mine = OpenInFreshProcess("ours", oneThread, askedAboutGrey, path);
        vips = OpenInFreshProcess("vips", oneThread, false, path);
        if (!oursFirst) mine = OpenInFreshProcess("ours", oneThread, askedAboutGrey, path);
        oursFirst = !oursFirst;
        if (!mine.ran) return state.SkipWithError("the program did not open the page");
        if (!vips.ran) return state.SkipWithError("libvips did not decode the page");
        ours.push_back(mine.ms);
        theirs.push_back(vips.ms);
        peaks.push_back(mine.peakMb);
    }
    state.counters["our_ms"] = Median(ours);
    state.counters["vips_ms"] = Median(theirs);
    state.counters["ratio"] = Median(ours) / Median(theirs);
    state.counters["peak_MB"] = Median(peaks);
    if (rawMb > 0) state.counters["peak_ratio"] = Median(peaks) / rawMb;
    FileCounter(state, path);
}

// Arguments: the page, one thread (1) or the defaults (0).
void FirstOpenBeside(benchmark::State& state, EFormat format) {
    const EPage page = EPage(state.range(0));
    if (!Files(page).made) return state.SkipWithError("the page could not be made");
    const double raw = double(kWidth) * kHeight * (Files(page).grey && format != kJpeg ? 1 : 4) / (1 << 20);
    FirstOpens(state, Files(page).path[format], state.range(1) == 1, format == kPsd && Files(page).grey, raw);
}

void BM_FirstOpenPagePng(benchmark::State& state) { FirstOpenBeside(state, kPng); }
void BM_FirstOpenPageJpeg(benchmark::State& state) { FirstOpenBeside(state, kJpeg); }
void BM_FirstOpenPageTiff(benchmark::State& state) { FirstOpenBeside(state, kTiff); }
void BM_FirstOpenPagePsd(benchmark::State& state) { FirstOpenBeside(state, kPsd); }

void BM_FirstOpenSmall(benchmark::State& state) { FirstOpens(state, SmallFile(), state.range(0) == 1, false, 0); }

void FirstOpenArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"page", "threads"})->ArgsProduct({{kComic, kPencil, kPainted, kPhoto}, {1, 0}});
    b->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

BENCHMARK(BM_FirstOpenPagePng)->Apply(FirstOpenArgs);
BENCHMARK(BM_FirstOpenPageJpeg)->Apply(FirstOpenArgs);
BENCHMARK(BM_FirstOpenPageTiff)->Apply(FirstOpenArgs);
BENCHMARK(BM_FirstOpenPagePsd)->Apply(FirstOpenArgs);
BENCHMARK(BM_FirstOpenSmall)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Arguments: the page, one thread (1) or the defaults (0).
void WarmOpenBeside(benchmark::State& state, EFormat format) {
    const EPage page = EPage(state.range(0));
    if (!Files(page).made) return state.SkipWithError("the page could not be made");
    const bool oneThread = state.range(1) == 1;
    const std::string& path = Files(page).path[format];
    const bool askedAboutGrey = format == kPsd && Files(page).grey;
    MainWindow();
    const int vipsThreads = VipsDefaultThreads();
    SetWorkerThreadCount(oneThread ? 1 : ProgramWorkerThreadCount());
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
    FileCounter(state, path);
}

void BM_WarmOpenPagePng(benchmark::State& state) { WarmOpenBeside(state, kPng); }
void BM_WarmOpenPageJpeg(benchmark::State& state) { WarmOpenBeside(state, kJpeg); }
void BM_WarmOpenPageTiff(benchmark::State& state) { WarmOpenBeside(state, kTiff); }
void BM_WarmOpenPagePsd(benchmark::State& state) { WarmOpenBeside(state, kPsd); }

void WarmOpenArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"page", "threads"})->ArgsProduct({{kComic, kPencil, kPainted, kPhoto}, {1, 0}});
    b->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();
}

BENCHMARK(BM_WarmOpenPagePng)->Apply(WarmOpenArgs);
BENCHMARK(BM_WarmOpenPageJpeg)->Apply(WarmOpenArgs);
BENCHMARK(BM_WarmOpenPageTiff)->Apply(WarmOpenArgs);
BENCHMARK(BM_WarmOpenPagePsd)->Apply(WarmOpenArgs);

}  // namespace

namespace tavu::bench {

int RunOpenSide(const std::string& order) {
    std::istringstream in(order);
    std::string side, threads, grey, path;
    if (!std::getline(in, side, ',') || !std::getline(in, threads, ',') || !std::getline(in, grey, ',') ||
        !std::getline(in, path))
        return 2;
    const bool oneThread = threads == "1";
    const bool ours = side == "ours";
    if (!ours && side != "vips") return 2;
    // What each side does before a person opens anything: the program's start, libvips's.
    if (ours) {
        DetectCpuLevel(&GetRuntimeInfo().cpuLevel);
        SetWorkerThreadCount(oneThread ? 1 : ProgramWorkerThreadCount());
        MainWindow();
    } else {
        if (!StartVips()) return 1;
        if (oneThread) vips_concurrency_set(1);
    }
    // The high-water mark starts again from what the process holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = ResidentKilobytes("VmRSS");
    rusage usageBefore{};
    getrusage(RUSAGE_SELF, &usageBefore);
    const auto start = Clock::now();
    const bool opened = ours ? OpenAndShow(path, grey == "1") : VipsDecode(path);
    const auto end = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    // For a profiler recording the process against the same clock (perf record -k CLOCK_MONOTONIC):
    // the span of the open, to cut the record to, and the page faults the open took.
    if (std::getenv("SORVEL_OPEN_SPAN")) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
        const auto ms = [](const timeval& a, const timeval& b) {
            return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_usec - a.tv_usec) / 1e3;
        };
        std::fprintf(stderr, "open span %.6f,%.6f faults %ld user %.1f system %.1f\n", seconds(start), seconds(end),
                     usage.ru_minflt - usageBefore.ru_minflt, ms(usageBefore.ru_utime, usage.ru_utime),
                     ms(usageBefore.ru_stime, usage.ru_stime));
    }
    const long peak = ResidentKilobytes("VmHWM") - before;
    if (!opened) return 1;
    std::printf("%.3f %ld\n", ms, peak);
    return 0;
}

}  // namespace tavu::bench
