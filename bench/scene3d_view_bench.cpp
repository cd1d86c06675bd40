// The 3D editor's interactive view redrawn at 1280 x 800 over a scene of the stage and a mesh of
// 100,000 triangles (the rolling terrain of scene3d_bench.cpp), the mesh current and the camera at
// its default place: what every step of a camera drag costs. One redraw is the checkerboard, the
// scene and shadow images cleared, the scene rendered, the shadows blended, the frame, and the
// picture presented in a window. Counters: frames per second, and the time over a memcpy of the
// screen picture's bytes (ratio_to_memcpy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/memcpy_floor.h"
#include "bench/terrain_mesh3d.h"
#include "panels/scene3d_editor/scene3d_view.h"
#include "platform/forms_form.h"
#include "platform/test_app.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"
#include "scene3d/scene3d_edit.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kScreenW = 1280;
constexpr int32_t kScreenH = 800;
constexpr int32_t kFaces = 100000;

struct TEditorScene {
    CObjects3DList list;
    CScene3D scene;
    std::unique_ptr<platform::TForm> window;
    std::unique_ptr<CScene3DView> view;
    TEditorScene() {
        platform::EnsureTestApp();
        window = std::make_unique<platform::TForm>("TFormScene3DViewBench");
        window->SetClientSize(kScreenW, kScreenH);
        window->Show();
        NewStageScene3D(list);
        CVertices3D vertices;
        CMesh3D faces;
        benchtools::BuildTerrainMesh(224, kFaces, &vertices, &faces);
        CObject3D* mesh = list.AddObject(nullptr);
        mesh->SetMesh(vertices, faces, 300, 20, 300);
        mesh->color = 0xff40ff40;
        scene.SetObjectList(&list);
        view = std::make_unique<CScene3DView>(&scene);
        view->Resize(window.get(), kScreenW, kScreenH);
    }
};

void BM_Scene3DViewRedraw(benchmark::State& state) {
    static TEditorScene editor;
    const double memcpyTime = benchtools::BestMemcpySeconds(size_t(kScreenW) * kScreenH * 4);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        editor.view->Redraw(editor.window.get());
        benchmark::DoNotOptimize(editor.view->screenImage->pixels);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        total += t;
        state.SetIterationTime(t);
    }
    const double mean = total / double(state.iterations());
    state.counters["faces"] = kFaces;
    state.counters["fps"] = 1 / mean;
    state.counters["ratio_to_memcpy"] = mean / memcpyTime;
}
BENCHMARK(BM_Scene3DViewRedraw)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
