// The canvas view drawing a 1920 x 1080 window over an A4 page at 600 dpi (4961 x 7016) of 10
// layers (32-bit paper and colour, 8-bit ink and tone, 1-bit line art, a clipping group with a
// mask, a vector layer of panel frames), in both display modes: a full redraw at zoom 1, at zoom
// 0.3 and turned by 30 degrees; the rectangle redraw of a 64-pixel stroke segment; a scroll step.
//
// Beside each, the physical floor measured in the same iteration: one memcpy of the window's
// pixels (1920 x 1080 x 4 bytes). "ratio" is the view's best time over the best memcpy time, as
// other processes on the machine only ever add time. The view presents into a real window of the
// platform layer (under Qt's offscreen platform), so the blit to the window is part of its time.
// The full redraws run on one thread and on the worker threads the program starts (one for each
// processor it may run on, at most eight), at the processor level the program detects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "document/document_test_util.h"
#include "image/parallel_for.h"
#include "image/runtime_info.h"
#include "platform/forms_form.h"
#include "platform/test_app.h"
#include "document/manga_engine.h"
#include "support/manga_system.h"
#include "view/manga_view.h"

namespace {

using namespace tavu;

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;
constexpr int32_t kWindowW = 1920;
constexpr int32_t kWindowH = 1080;

uint32_t Step(uint32_t* state) {
    *state = *state * 22695477u + 1u;
    return *state >> 8;
}

// Tiles of the grid where `keep` holds, filled with varied pixels.
template <class TGrid, class TKeep>
void Paint(TGrid* grid, uint32_t seed, TKeep keep) {
    uint32_t state = seed;
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c) {
            if (!keep(c, r)) continue;
            auto* tile = grid->GetOrCreateTile(c, r);
            if constexpr (TGrid::kIs32) {
                for (size_t i = 0; i < 128 * 128; ++i)
                    tile->pixels[i] = ((i & 64) ? 0xFF000000u : 0x60000000u) | (Step(&state) & 0xFFFFFF);
            } else {
                uint8_t* bytes = reinterpret_cast<uint8_t*>(tile->pixels);
                for (size_t i = 0; i < TGrid::kTileBytes; ++i) bytes[i] = uint8_t((i & 24) ? Step(&state) : 0);
            }
        }
}

std::unique_ptr<CMangaEngine> MakeBook(CMangaSystem* settings) {
    auto doc = std::make_unique<CMangaEngine>(nullptr, settings);
    doc->NewDocument(kPageW, kPageH, CMangaLayer::kKind32);
    auto all = [](int32_t, int32_t) { return true; };
    Paint(&doc->GetActiveLayer()->tiles32, 1, all);
    CMangaLayer* ink = testing_util::AddLayer(doc.get(), CMangaLayer::kKind8);
    Paint(&ink->tiles8, 2, [](int32_t c, int32_t r) { return (c + 2 * r) % 3 != 0; });
    CMangaLayer* lines = testing_util::AddLayer(doc.get(), CMangaLayer::kKind1);
    Paint(&lines->tiles1, 3, all);
    CMangaLayer* tone = testing_util::AddLayer(doc.get(), CMangaLayer::kKind8);
    tone->prop.alpha = 160;
    Paint(&tone->tiles8, 4, [](int32_t, int32_t r) { return r % 4 != 1; });
    CMangaLayer* shade = testing_util::AddLayer(doc.get(), CMangaLayer::kKind32);
    shade->prop.mode = 1;
    Paint(&shade->tiles32, 5, [](int32_t c, int32_t r) { return (c * 3 + r) % 4 != 0; });
    CMangaLayer* colour = testing_util::AddLayer(doc.get(), CMangaLayer::kKind32);
    colour->prop.clipping = true;
    Paint(&colour->tiles32, 6, all);
    CMangaLayer* mask = testing_util::AddLayer(doc.get(), CMangaLayer::kKind8);
    mask->prop.masking = true;
    Paint(&mask->tiles8, 7, [](int32_t c, int32_t) { return c % 2 == 0; });
    CMangaLayer* frames = testing_util::AddLayer(doc.get(), CMangaLayer::kKindVector);
    for (int32_t k = 0; k < 12; ++k) {
        CMangaVector* v = doc->InsertVectorObject(frames, k);
        v->prop.kind = 1;
        v->prop.color = 0xFF202020u;
        v->rect = NRECT(200 + (k % 3) * 1550, 250 + (k / 3) * 1650, 1450, 1550);
    }
    CMangaLayer* light = testing_util::AddLayer(doc.get(), CMangaLayer::kKind32);
    light->prop.mode = 2;
    light->prop.alpha = 128;
    Paint(&light->tiles32, 8, [](int32_t c, int32_t r) { return c > 10 && r < 30; });
    CMangaLayer* accents = testing_util::AddLayer(doc.get(), CMangaLayer::kKind1);
    Paint(&accents->tiles1, 9, [](int32_t c, int32_t r) { return (c + r) % 5 == 0; });
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) doc->GetLayerAt(i)->UpdateMipmapRect(0, 0, kPageW, kPageH);
    doc->SetActiveLayer(0);
    return doc;
}

struct TBook {
    CMangaSystem settings;
    std::unique_ptr<CMangaEngine> doc;
    TBook() {
        settings.rulerShow = 1;
        doc = MakeBook(&settings);
    }
};

TBook& Book() {
    static TBook book;
    return book;
}

platform::HWND Window() {
    static std::unique_ptr<platform::TForm> form = [] {
        DetectCpuLevel(&GetRuntimeInfo().cpuLevel);
        platform::EnsureTestApp();
        auto f = std::make_unique<platform::TForm>("TFormViewBench");
        f->SetClientSize(kWindowW, kWindowH);
        f->Show();
        return f;
    }();
    return form.get();
}

// The view of one display mode over the page, at a zoom and turn, centred on the page.
std::unique_ptr<CMangaView> MakeView(uint8_t mode, double zoom, double angleDegrees) {
    Window();
    TBook& book = Book();
    book.settings.newView = mode;
    auto view = std::make_unique<CMangaView>();
    view->SetDocument(book.doc.get());
    view->info->zoom = zoom;
    view->info->SetRotation(angleDegrees * 3.14159265358979323846 / 180);
    view->SetViewSize(kWindowW, kWindowH);
    view->CenterOn(kPageW * 0.4, kPageH * 0.4);
    view->RefreshViewCaches(true, false, -1);
    view->Redraw(Window(), true, false, false);
    return view;
}

// Runs `work` and a memcpy of the window's pixels in turn and reports the best of each.
template <class TWork>
void MeasureAgainstMemcpy(benchmark::State& state, TWork work) {
    std::vector<uint32_t> from(size_t(kWindowW) * kWindowH, 0x12345678u), to(from.size());
    double oursBest = 1e9, copyBest = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        oursBest = std::min(oursBest, std::chrono::duration<double>(t1 - t0).count());
        copyBest = std::min(copyBest, std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["view_ms"] = oursBest * 1e3;
    state.counters["memcpy_ms"] = copyBest * 1e3;
    state.counters["ratio"] = oursBest / copyBest;
}

// Arguments: display mode (0 vector-priority, 1 bitmap-priority), zoom x 100, turn in degrees,
// threads (0: the program's count).
void BM_ViewFullRedraw(benchmark::State& state) {
    const uint8_t mode = uint8_t(state.range(0));
    auto view = MakeView(mode, state.range(1) / 100.0, double(state.range(2)));
    SetWorkerThreadCount(state.range(3) > 0 ? int32_t(state.range(3)) : ProgramWorkerThreadCount());
    MeasureAgainstMemcpy(state, [&] { view->Redraw(Window(), true, false, false); });
    SetWorkerThreadCount(1);
    Book().settings.newView = 0;
}
BENCHMARK(BM_ViewFullRedraw)
    ->ArgNames({"bitmap", "zoom%", "deg", "threads"})
    ->ArgsProduct({{0, 1}, {100, 30}, {0}, {1, 0}})
    ->ArgsProduct({{0, 1}, {100}, {30}, {1, 0}})
    // Zoomed out on two worker threads, as on a machine of few cores.
    ->ArgsProduct({{0, 1}, {30}, {0}, {2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

// The rectangle a 64-pixel stroke segment of a 16-pixel brush changes, at zoom 1.
void BM_ViewSegmentRedraw(benchmark::State& state) {
    const uint8_t mode = uint8_t(state.range(0));
    auto view = MakeView(mode, 1.0, 0);
    double cx, cy;
    view->GetCenterCanvasPoint(&cx, &cy);
    int32_t k = 0;
    MeasureAgainstMemcpy(state, [&] {
        const int32_t x = int32_t(cx) - 200 + (k++ % 8) * 40;
        view->RedrawCanvasRect(Window(), x, int32_t(cy), 64 + 16, 16);
    });
    Book().settings.newView = 0;
}
BENCHMARK(BM_ViewSegmentRedraw)->ArgNames({"bitmap"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(64)->UseRealTime();

// A hand-scroll step of 12 window pixels, back and forth within the margin picture.
void BM_ViewScrollStep(benchmark::State& state) {
    const uint8_t mode = uint8_t(state.range(0));
    auto view = MakeView(mode, 1.0, 0);
    view->Redraw(Window(), true, true, true);
    int32_t k = 0;
    MeasureAgainstMemcpy(state, [&] {
        view->info->ScrollBy((k++ & 8) ? -12 : 12, 0);
        view->Redraw(Window(), true, true, false);
    });
    Book().settings.newView = 0;
}
BENCHMARK(BM_ViewScrollStep)->ArgNames({"bitmap"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(64)->UseRealTime();

}  // namespace
