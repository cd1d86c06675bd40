// The input controller's share of a live brush stroke: one pointer move (event in, pixels in the
// window's picture out) against rendering the same segment's dabs alone, for the pen at radius 10
// and 100 on a 600 dpi A4 page of 10 layers; and the commit of a long stroke (undo step, shadow
// copy, reduced levels). "ratio" is the controller's time over the renderer's alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "brush/manga_brush.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/tool_state.h"
#include "input/manga_event.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kPageW = 4961, kPageH = 7016;
constexpr int32_t kViewW = 1280, kViewH = 960;

struct TPage {
    CMangaSystem settings;
    CMangaAlign align;
    CMangaEngine doc{&align, &settings};
    CMangaView view;
    CMangaUndo undo;
    CMangaControl control;
    TToolState tool;
    CMangaEvent ev;

    explicit TPage(double radius) {
        settings.rulerShow = 0;
        doc.NewDocument(kPageW, kPageH, CMangaLayer::kKind32);
        int32_t index = 0;
        for (int i = 1; i < 10; ++i) doc.AddLayer32(&index);
        view.SetDocument(&doc);
        view.SetViewSize(kViewW, kViewH);
        ev.Attach(&view, &tool, &undo, &control, nullptr, nullptr);
        control.brushes[0].size = 2 * radius;
    }
};

// Seconds of one pointer move of 3 pixels during a stroke, averaged over a row of moves.
double ControllerSegment(TPage& p, int32_t moves) {
    int32_t x = 200, y = 300;
    p.ev.MouseMove(nullptr, 0, x, y);
    p.ev.MouseDown(nullptr, 0, x, y);
    for (int i = 0; i < 10; ++i) p.ev.MouseMove(nullptr, 0, x += 3, y);
    const auto t0 = Clock::now();
    for (int i = 0; i < moves; ++i) p.ev.MouseMove(nullptr, 0, x += 3, y + (i & 1));
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    p.ev.MouseUp(nullptr, 0, x, y);
    p.undo.Clear();
    return s / moves;
}

// The same segments rendered by the renderer alone into a layer of the page's size.
double RendererSegment(double radius, int32_t moves) {
    CImageTile32 layer, backup, mix, blur;
    CImageTile8 a, b;
    for (CImageTile32* g : {&layer, &backup, &mix, &blur}) g->Resize(kPageW, kPageH);
    a.Resize(kPageW, kPageH);
    b.Resize(kPageW, kPageH);
    CBrushInfo brush;
    CBrushStroke stroke;
    stroke.SetBrushInfo(&brush);
    stroke.minInterval = 25;
    stroke.minDistance = 1.0;
    stroke.keepDuplicates = true;
    TBrushDrawInfo info;
    info.width = 2 * radius;
    CMangaBrush renderer;
    renderer.SetKind(CMangaBrush::kKindPen);
    renderer.SetTarget32(&layer, &backup, &a, &b, &mix, nullptr, &blur);
    double x = 200, y = 300;
    auto add = [&](double px, double py) {
        TStrokePoint p;
        p.pos = CVector2<double>(px, py);
        p.pressure = 1.0;
        stroke.AddPoint(p, 1.0, false, false);
        NRECT changed;
        renderer.DrawLatestSegment(stroke, changed, info, true);
    };
    add(x, y);
    for (int i = 0; i < 10; ++i) add(x += 3, y);
    const auto t0 = Clock::now();
    for (int i = 0; i < moves; ++i) add(x += 3, y + (i & 1));
    return std::chrono::duration<double>(Clock::now() - t0).count() / moves;
}

void BM_LiveSegment(benchmark::State& state) {
    const double radius = double(state.range(0));
    TPage page(radius);
    double ours = 1e9, alone = 1e9;
    for (auto _ : state) {
        ours = std::min(ours, ControllerSegment(page, 200));
        alone = std::min(alone, RendererSegment(radius, 200));
    }
    state.counters["controller_us"] = ours * 1e6;
    state.counters["renderer_us"] = alone * 1e6;
    state.counters["ratio"] = ours / alone;
}
BENCHMARK(BM_LiveSegment)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CommitLongStroke(benchmark::State& state) {
    TPage page(10);
    double best = 1e9;
    for (auto _ : state) {
        int32_t x = 100, y = 100;
        page.ev.MouseMove(nullptr, 0, x, y);
        page.ev.MouseDown(nullptr, 0, x, y);
        for (int i = 0; i < 350; ++i) page.ev.MouseMove(nullptr, 0, x += 3, y += (i % 60 < 30 ? 2 : -2));
        const auto t0 = Clock::now();
        page.ev.MouseUp(nullptr, 0, x, y);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        page.undo.Clear();
    }
    state.counters["commit_ms"] = best * 1e3;
}
BENCHMARK(BM_CommitLongStroke)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
