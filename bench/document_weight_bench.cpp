// What an open weighs beside what it then holds, for documents a person makes: B4 pages at 600 dpi
// (6071 x 8598) of painted 32-bit, 8-bit (screen on and off) and 1-bit layers, saved as ".svk", as
// ".svl" with its ".svlbin" and as a layered PSD, each opened as the first thing of a fresh process
// (this program started again with --weigh-side=<path>) through the open front end, to its window
// shown. "weighed_MB" is what the open weighed before it made anything, "peak_MB" how far the
// process's resident memory rose meanwhile, and "ratio" the first over the second: at least 1 (an
// open that passed its weighing does not run out of memory) and not far above it (a document the
// machine can hold is not refused).
//
// BM_GrowB4Page grows a B4 page as a person does, a new layer and Edit > Fill at a time, until the
// program refuses the next layer for the memory the machine has: "layers" is how many the page then
// holds, "held_MB" what they hold. BM_LargestB4PageReopens then saves that page in one form, lets it
// go and opens the file as the first thing of a fresh process: "reopened" is 1 when it opened, with
// what that open weighed and how far it rose.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "bench/bench_main_window.h"
#include "bench/self_process.h"
#include "bench/weigh_side.h"
#include "commands/layer_commands.h"
#include "document/document_growth.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "formats/images/psd_write.h"
#include "formats/native/document_open.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "image/child_memory_test_util.h"
#include "image/image_tile.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/memory_budget.h"
#include "widgets/engine_hooks.h"

namespace tavu::bench {

namespace {

constexpr int32_t kB4Width = 6071, kB4Height = 8598;

TMainForm* WeighMainWindow() {
    static TMainForm* main = tavu::bench::MakeBenchMainWindow("weigh_bench_settings");
    return main;
}

// Every row of the layer painted: smooth colour with a little noise, as a painted page compresses.
void Paint(CMangaLayer* layer, uint32_t seed) {
    const int32_t w = layer->GetWidth(), h = layer->GetHeight();
    // Rows as the grids take them: whole tiles wide.
    const size_t tiles = size_t(w + 127) / 128;
    std::vector<uint32_t> row32(tiles * 128, 0);
    std::vector<uint8_t> row8(tiles * 128, 0);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            seed = seed * 22695477u + 1;
            const uint32_t v = uint32_t((x + y) >> 4) & 0xff;
            row32[size_t(x)] = 0xff000000u | (v << 16) | ((v ^ 0x55) << 8) | ((seed >> 30) + v / 2);
            row8[size_t(x)] = uint8_t(v | 1);
        }
        if (layer->kind == CMangaLayer::kKind32) {
            layer->tiles32.WriteRowSpan(row32.data(), 0, y, w);
        } else if (layer->kind == CMangaLayer::kKind8) {
            layer->tiles8.WriteRowSpan(row8.data(), 0, y, w);
        } else {
            std::vector<uint8_t> packed(tiles * 16, 0);
            for (int32_t x = 0; x < w; ++x)
                if (row8[size_t(x)] & 0x20) packed[size_t(x) >> 3] |= uint8_t(1u << (x & 7));
            layer->tiles1.WriteRowSpan(packed.data(), 0, y, w);
        }
    }
    layer->UpdatePreviews();
}

struct TPage {
    const char* name;
    uint8_t kind;
    int32_t layers;
    bool halftone;
    int32_t width = kB4Width;
    int32_t height = kB4Height;
};

const TPage kPages[] = {
    {"32-bit x 6", CMangaLayer::kKind32, 6, false},
    {"8-bit x 12", CMangaLayer::kKind8, 12, false},
    {"8-bit screened x 8", CMangaLayer::kKind8, 8, true},
    {"1-bit x 16", CMangaLayer::kKind1, 16, false},
    // A small page, where what every open holds whatever the page shows most.
    {"A6 300 dpi 32-bit x 2", CMangaLayer::kKind32, 2, false, 1240, 1748},
};

const char* const kForms[] = {".svk", ".svl", ".psd"};

// The document saved at path in the form its extension names.
bool SaveInForm(CMangaEngine* doc, const std::string& path, const std::string& form) {
    return form == ".svk"   ? SaveSvk(doc, path, nullptr)
           : form == ".svl" ? SaveSvl(doc, path, nullptr)
                            : SavePsdFile(path, doc, {}, nullptr, nullptr, nullptr);
}

// The file opened as the first thing of a fresh process: what the open weighed and how far the
// resident memory rose, in MB; false when it did not open.
bool OpenInFreshProcess(const std::string& path, double* weighed, double* peak) {
    const std::string out = RunSelfWith("--weigh-side=" + path);
    long long weighedBytes = 0;
    long peakKb = 0;
    if (std::sscanf(out.c_str(), "%lld %ld", &weighedBytes, &peakKb) != 2) return false;
    *weighed = double(weighedBytes) / 1048576.0;
    *peak = double(peakKb) / 1024.0;
    return true;
}

// A B4 page grown as a person does, a new layer at a time, each painted, until the program refuses
// the next one for the memory the machine has.
void GrowB4PageToTheRoom(CMangaEngine* doc, uint8_t kind) {
    doc->NewDocument(kB4Width, kB4Height, kind);
    Paint(doc->GetActiveLayer(), 1);
    while (AddLayerCommand(doc, nullptr, nullptr, kind) != 0) Paint(doc->GetActiveLayer(), 7);
}

// The page, saved in the three forms; answers the stem, empty when a save failed.
std::string SavePage(const TPage& page) {
    const std::string stem = platform::GetPrivateTempFolder() + "weigh_bench_page";
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(page.width, page.height, page.kind);
    for (int32_t i = 0; i < page.layers; ++i) {
        CMangaLayer* layer = doc.GetActiveLayer();
        if (i > 0) {
            int32_t index = 0;
            layer = page.kind == CMangaLayer::kKind32  ? doc.AddLayer32(&index)
                    : page.kind == CMangaLayer::kKind8 ? doc.AddLayer8(&index)
                                                       : doc.AddLayer1(&index);
        }
        if (page.halftone) layer->SetHalftone(1, 60, true);
        Paint(layer, uint32_t(i + 1));
    }
    for (const char* form : kForms)
        if (!SaveInForm(&doc, stem + form, form)) return std::string();
    return stem;
}

void BM_OpenWeighing(benchmark::State& state) {
    const TPage& page = kPages[state.range(0)];
    const char* form = kForms[state.range(1)];
    state.SetLabel(std::string(page.name) + " " + form);
    const std::string stem = SavePage(page);
    if (stem.empty()) {
        state.SkipWithError("the page could not be saved");
        return;
    }
    double weighed = 0, peak = 0;
    for (auto _ : state) {
        if (!OpenInFreshProcess(stem + form, &weighed, &peak)) {
            state.SkipWithError("the page did not open");
            return;
        }
    }
    state.counters["weighed_MB"] = weighed;
    state.counters["peak_MB"] = peak;
    state.counters["ratio"] = peak > 0 ? weighed / peak : 0;
}
BENCHMARK(BM_OpenWeighing)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GrowB4Page(benchmark::State& state) {
    const uint8_t kind = state.range(0) == 32 ? CMangaLayer::kKind32 : CMangaLayer::kKind8;
    int32_t layers = 0;
    double held = 0;
    for (auto _ : state) {
        CMangaEngine doc(nullptr, nullptr);
        GrowB4PageToTheRoom(&doc, kind);
        layers = doc.GetLayerCount();
        held = double(DocumentHeldBytes(doc)) / 1048576.0;
    }
    state.counters["layers"] = layers;
    state.counters["held_MB"] = held;
}
BENCHMARK(BM_GrowB4Page)->Arg(32)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargestB4PageReopens(benchmark::State& state) {
    const uint8_t kind = state.range(0) == 32 ? CMangaLayer::kKind32 : CMangaLayer::kKind8;
    const char* form = kForms[state.range(1)];
    state.SetLabel(std::string(state.range(0) == 32 ? "32-bit" : "8-bit") + " " + form);
    const std::string path = platform::GetPrivateTempFolder() + "largest_b4_page" + form;
    int32_t layers = 0;
    double held = 0, weighed = 0, peak = 0;
    bool saved = false, reopened = false;
    for (auto _ : state) {
        {
            CMangaEngine doc(nullptr, nullptr);
            GrowB4PageToTheRoom(&doc, kind);
            layers = doc.GetLayerCount();
            held = double(DocumentHeldBytes(doc)) / 1048576.0;
            saved = SaveInForm(&doc, path, form);
        }
        reopened = saved && OpenInFreshProcess(path, &weighed, &peak);
        std::remove(path.c_str());
        std::remove((path + "bin").c_str());
    }
    state.counters["layers"] = layers;
    state.counters["held_MB"] = held;
    state.counters["saved"] = saved;
    state.counters["reopened"] = reopened;
    state.counters["weighed_MB"] = weighed;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_LargestB4PageReopens)
    ->ArgsProduct({{32, 8}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int RunWeighSide(const std::string& path) {
    TMainForm* main = WeighMainWindow();
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = ResidentKilobytes("VmRSS");
    ResetOpenWeighing();
    platform::PushScriptedMessageBoxAnswer(1);  // OK to whatever the open says
    const bool opened = OpenDocument(main, path, false);
    platform::ClearScriptedMessageBoxAnswers();
    platform::test::Pump();
    const long peak = ResidentKilobytes("VmHWM") - before;
    if (!opened || !main->GetActiveChild()) return 1;
    std::printf("%lld %ld\n", static_cast<long long>(LargestOpenWeighing()), peak);
    return 0;
}

}  // namespace tavu::bench
