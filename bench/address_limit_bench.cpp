// Opens under a limit on the address space (ulimit -v): an A4 page at 600 dpi (4961 x 7016) of twelve
// full 32-bit layers, saved as ".svk" and as a layered PSD, opened as the first thing of a fresh
// process (this program started again with --address-side=<path>, its address space limited before
// it starts, as `ulimit -v` limits a program) at limits from well below what the open needs to well
// above it. At every limit the open must either succeed or be refused at once with its sizes: an
// open that the weighing lets through and that then fails part way is what this looks for.
//
// Each limit prints a line: the limit in KB, what happened ("opened", "refused" by the weighing
// before any tile was made, "FAILED" part way), the seconds it took, what the open weighed, the address space the process
// had before it and the most it rose by, and the message shown. The counters count the limits of
// each outcome; "failed" must be 0. SORVEL_ADDRESS_LIMITS (KB, separated by commas) adds limits of
// its own to those tried.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "bench/address_side.h"
#include "bench/bench_main_window.h"
#include "bench/dense_pages.h"
#include "bench/self_process.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "formats/images/psd_write.h"
#include "formats/native/document_open.h"
#include "formats/native/svk_container.h"
#include "image/child_memory_test_util.h"
#include "image/parallel_for.h"
#include "platform/memory_room.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "support/memory_budget.h"
#include "support/memory_refusal_texts.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu::bench {

namespace {

constexpr int32_t kA4Width = 4961, kA4Height = 7016;
constexpr int32_t kLayers = 12;
constexpr int64_t kMB = int64_t(1) << 20;

// The page saved at path in the form its extension names; false when it could not be.
bool SaveA4Page(const std::string& path) {
    CMangaEngine doc(nullptr, nullptr);
    if (!doc.NewDocument(kA4Width, kA4Height, CMangaLayer::kKind32)) return false;
    const TPageWaves waves(kA4Width, kA4Height);
    std::vector<uint32_t> row(size_t(kA4Width + 127) / 128 * 128);
    uint32_t noise = 1;
    for (int32_t i = 0; i < kLayers; ++i) {
        int32_t index = 0;
        CMangaLayer* layer = i == 0 ? doc.GetActiveLayer() : doc.AddLayer32(&index);
        if (!layer) return false;
        for (int32_t y = 0; y < kA4Height; ++y) {
            for (int32_t x = 0; x < kA4Width; ++x) {
                noise = noise * 22695477u + 1;
                row[size_t(x)] = PaintedPagePixel((x + 97 * i) % kA4Width, y, noise >> 16, kA4Width, kA4Height, waves);
            }
            layer->tiles32.WriteRowSpan(row.data(), 0, y, kA4Width);
        }
        layer->UpdatePreviews();
    }
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".svk") == 0
               ? SaveSvk(&doc, path, nullptr)
               : SavePsdFile(path, &doc, {}, nullptr, nullptr, nullptr);
}

struct TAddressRun {
    bool ran = false, opened = false;
    double seconds = 0;
    int64_t weighed = 0;
    long beforeKb = 0, roseKb = 0;
    std::string message;
};

TAddressRun OpenUnderLimit(const std::string& path, int64_t limit) {
    TAddressRun run;
    const std::string out = RunSelfWith("--address-side=" + path, limit);
    int opened = 0;
    long long weighed = 0;
    if (std::sscanf(out.c_str(), "%d %lf %lld %ld %ld", &opened, &run.seconds, &weighed, &run.beforeKb,
                    &run.roseKb) != 5)
        return run;
    run.ran = true;
    run.opened = opened != 0;
    run.weighed = weighed;
    const size_t line = out.find('\n');
    if (line != std::string::npos) run.message = out.substr(line + 1);
    while (!run.message.empty() && run.message.back() == '\n') run.message.pop_back();
    return run;
}

// Whether the message is the one of an open that ran out of memory after its weighing let it through.
bool TellsOfRunningOutPartWay(const std::string& message) {
    for (const char8_t* text : {kOpenRanOutText.japanese, kOpenRanOutText.english}) {
        const std::string sentence(reinterpret_cast<const char*>(text));
        if (message.find(sentence.substr(0, sentence.find('%'))) != std::string::npos) return true;
    }
    return false;
}

// The limits tried, in KB: around what the open needs, every 4 MB from 96 MB below it to 96 MB above,
// and those asked for.
std::vector<int64_t> LimitsAround(int64_t needKb) {
    std::vector<int64_t> limits;
    for (int64_t kb = needKb - 96 * 1024; kb <= needKb + 96 * 1024; kb += 4 * 1024) limits.push_back(kb);
    if (const char* asked = std::getenv("SORVEL_ADDRESS_LIMITS"))
        for (const char* p = asked; *p;) {
            char* end = nullptr;
            const long long kb = std::strtoll(p, &end, 10);
            if (end == p) break;
            limits.push_back(kb);
            p = *end == ',' ? end + 1 : end;
        }
    return limits;
}

void BM_OpenUnderAddressLimit(benchmark::State& state) {
    const char* form = state.range(0) == 0 ? ".svk" : ".psd";
    state.SetLabel(std::string("A4 600 dpi, 12 x 32-bit ") + form);
    const std::string path = platform::GetPrivateTempFolder() + "address_limit_page" + form;
    int opened = 0, refused = 0, failed = 0, other = 0;
    for (auto _ : state) {
        if (!SaveA4Page(path)) {
            state.SkipWithError("the page could not be saved");
            return;
        }
        // Under a limit far above what it needs (a limit keeps the heap to fewer arenas): what the open
        // weighs and needs of the address space.
        const TAddressRun roomy = OpenUnderLimit(path, int64_t(16) << 30);
        if (!roomy.ran || !roomy.opened) {
            state.SkipWithError("the page did not open under a roomy limit");
            return;
        }
        std::printf("%s: weighed %lld MB, address space %ld MB before the open, rose by %ld MB\n", form,
                    static_cast<long long>(roomy.weighed / kMB), roomy.beforeKb / 1024, roomy.roseKb / 1024);
        for (const int64_t kb : LimitsAround(roomy.beforeKb + roomy.weighed / 1024)) {
            const TAddressRun run = OpenUnderLimit(path, kb * 1024);
            // A refusal comes from the weighing, before the first tile is made, with its sizes (a PSD
            // is scanned first, its layers read to find the depth each is kept at); anything else that
            // did not open, the sentence of an open that ran out part way among them, failed part way.
            const bool atOnce = !run.opened && run.message.find(" MB / ") != std::string::npos &&
                                run.message.find("Not enough memory") != std::string::npos &&
                                !TellsOfRunningOutPartWay(run.message);
            const char* what = !run.ran ? "did not start" : run.opened ? "opened" : atOnce ? "refused" : "FAILED";
            std::printf("%9lld KB %-13s %6.2f s weighed %5lld MB, before %5ld MB, rose %5ld MB  %s\n",
                        static_cast<long long>(kb), what, run.seconds, static_cast<long long>(run.weighed / kMB),
                        run.beforeKb / 1024, run.roseKb / 1024, run.message.c_str());
            std::fflush(stdout);
            if (!run.ran) ++other;
            else if (run.opened) ++opened;
            else if (atOnce) ++refused;
            else ++failed;
        }
        std::remove(path.c_str());
    }
    state.counters["opened"] = opened;
    state.counters["refused"] = refused;
    state.counters["failed"] = failed;
    state.counters["did_not_start"] = other;
}
BENCHMARK(BM_OpenUnderAddressLimit)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int RunAddressSide(const std::string& path) {
    // As the program starts with a document named (app/main.cpp): the document is read before the
    // main window shows.
    platform::KeepHeapWithinAddressLimit();
    SetWorkerThreadCount(ProgramWorkerThreadCount());
    TMainForm* main = MakeBenchMainWindow("address_bench_settings", false);
    for (int i = 0; i < 8; ++i) platform::PushScriptedMessageBoxAnswer(1);  // OK to whatever the open says
    platform::ClearShownMessageBoxes();
    ResetOpenWeighing();
    // The process is fresh: the most its address space came to is what the open took it to.
    const long before = ResidentKilobytes("VmSize");
    const auto start = std::chrono::steady_clock::now();
    const bool opened = OpenDocument(main, path, false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = ResidentKilobytes("VmPeak");
    std::string shown;
    for (const platform::TShownMessageBox& box : platform::ShownMessageBoxes()) {
        std::string text = SjisToUtf8(box.text);
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 3))
            text.replace(at, text.compare(at, 2, "\n\n") == 0 ? 2 : 1, " / ");
        shown += (shown.empty() ? "" : " | ") + text;
    }
    std::printf("%d %.3f %lld %ld %ld\n%s\n", opened ? 1 : 0, seconds, static_cast<long long>(LargestOpenWeighing()),
                before, peak - before, shown.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace tavu::bench
