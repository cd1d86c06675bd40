// The 3D line renderer on an A4 page at 600 dpi (4961 x 7016): a mesh of 100,000 triangles (a
// rolling terrain of 224 x 224 cells, two triangles each, less a few) seen from the default camera
// over the whole page, drawn as the callers draw it: the line image cleared to white and the shadow
// image to the key colour, the scene rendered into both. Measured beside a memcpy of the page's
// bytes (BM_MemcpyPage of tiles_bench.cpp runs it alone); ratio_to_memcpy is our time over
// memcpy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/memcpy_floor.h"
#include "bench/terrain_mesh3d.h"
#include "image/image32.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/render_scene3d.h"

namespace {

using namespace tavu;
using Clock = std::chrono::steady_clock;

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;
constexpr size_t kPageBytes = size_t(kPageW) * kPageH * 4;
constexpr int32_t kCells = 224;
constexpr int32_t kFaces = 100000;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct TTerrain {
    CObjects3DList list;
    CScene3D scene;
    TTerrain() {
        CVertices3D vertices;
        CMesh3D faces;
        benchtools::BuildTerrainMesh(kCells, kFaces, &vertices, &faces);
        CObject3D* mesh = list.AddObject(nullptr);
        mesh->SetMesh(vertices, faces, 500, 40, 500);
        scene.SetObjectList(&list);
    }
};

void BM_MeshLineArtOnA4(benchmark::State& state) {
    // Made once, so that the page's memory is already mapped when the timing starts.
    static TTerrain terrain;
    static CImage32 lines(kPageW, kPageH), shadows(kPageW, kPageH);
    const double memcpyTime = benchtools::BestMemcpySeconds(kPageBytes);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        lines.Fill(0xffffffff);
        shadows.Fill(0xffff0000);
        RenderScene3D(terrain.scene, lines, shadows, NRECT(0, 0, kPageW, kPageH));
        benchmark::DoNotOptimize(lines.pixels);
        const double t = Seconds(t0, Clock::now());
        total += t;
        state.SetIterationTime(t);
    }
    state.counters["faces"] = kFaces;
    state.counters["ratio_to_memcpy"] = (total / double(state.iterations())) / memcpyTime;
}
BENCHMARK(BM_MeshLineArtOnA4)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
