// Vector object rendering on an A4 page at 600 dpi (4961 x 7016): a comic page guide and 1,000
// objects of mixed kinds and sizes (plain and turned rectangles, ellipses, sharp and rounded
// polygons, thick lines, panel frames of both kinds, pressure strokes of 24 points and placed
// images at several zooms), anti-aliased where they allow it, some with opacity. Measured: the
// whole page drawn into empty tile grids of 32, 8 and 1 bits, and into the layer preview size
// (1/8 scale) as a plain image.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/manga_engine.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "vector/manga_vector.h"
#include "vector/render_params.h"
#include "vector/render_to_tiles.h"

namespace {

using namespace tavu;
using K = TMangaVectorProp;
using P = CVector2<double>;

// Times drawing one fixed page of mixed vector objects into tile grids of three pixel depths and
// into a small preview image. The page is built once from a seeded generator and shared read-only,
// so the benchmarks draw the same objects in the same order. The tile benchmarks hand the whole
// list to one render call, while the preview draws object by object at 1/8 scale.
constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;
constexpr int32_t kObjects = 1000;

// A linear congruential generator; the shift drops the lowest 8 bits, which repeat after short
// periods when the modulus is a power of two.
struct TRandom {
    uint32_t state;
    uint32_t Next() {
        state = state * 22695477u + 1u;
        return state >> 8;
    }
    // Takes 16 bits, so both ends can occur: 0 gives lo and 65535 gives hi.
    double Real(double lo, double hi) { return lo + (hi - lo) * (Next() & 0xFFFF) / 65535.0; }
};

// The objects are owned by one vector and borrowed by the list. The document is declared first and
// so destroyed last, after the objects that were given its address.
struct TPage {
    CMangaEngine document{nullptr, nullptr};
    std::vector<std::unique_ptr<CMangaVector>> objects;
    std::vector<const CMangaVector*> list;

    TPage() {
        document.SetCanvasSize(kPageW, kPageH);
        TRandom rnd{12345};
        CImage32 picture(320, 240);
        for (int32_t y = 0; y < 240; ++y)
            for (int32_t x = 0; x < 320; ++x) picture.SetPixel(x, y, 0xFF000000u | (rnd.Next() & 0xFFFFFF));

        // The returned reference stays valid as more objects are added, because the vector moves
        // only the pointers. About a quarter of the objects get alpha 160, and about half are
        // anti-aliased.
        auto add = [&]() -> CMangaVector& {
            objects.push_back(std::make_unique<CMangaVector>());
            CMangaVector& v = *objects.back();
            v.SetOwner(&document);
            v.prop.color = 0xFF000000u | (rnd.Next() & 0xFFFFFF);
            v.prop.alpha = (rnd.Next() & 3) ? 255 : 160;
            v.prop.aa = (rnd.Next() & 1) != 0;
            return v;
        };
        // The guide comes on top of the kObjects, so the list holds 1001 entries and the guide is
        // its first.
        add().InitComicPage("page");
        for (int32_t i = 0; i < kObjects; ++i) {
            // The 400 pixel margin matches the largest size, so an unturned box of w by h stays on
            // the page.
            const double x = rnd.Real(0, kPageW - 400), y = rnd.Real(0, kPageH - 400);
            const double w = rnd.Real(20, 400), h = rnd.Real(20, 400);
            CMangaVector& v = add();
            // The last digit of i picks the kind, giving 100 objects for each of the ten cases,
            // interleaved through the drawing order.
            switch (i % 10) {
                case 0:
                    v.SetRect(x, y, w, h);
                    break;
                case 1:
                    v.SetRect(x, y, w, h);
                    v.rot = rnd.Real(-1, 1);
                    break;
                case 2:
                    v.SetEllipse(x, y, w, h);
                    break;
                case 3:
                case 4: {
                    std::vector<P> points;
                    for (int k = 0; k < 6; ++k) points.emplace_back(x + rnd.Real(0, w), y + rnd.Real(0, h));
                    v.SetPolygon(points, i % 10 == 4, 1.0);
                    break;
                }
                case 5: {
                    std::vector<P> points;
                    for (int k = 0; k < 5; ++k) points.emplace_back(x + rnd.Real(0, w), y + rnd.Real(0, h));
                    v.SetLine(points, false, 1.0, rnd.Real(2, 12));
                    break;
                }
                case 6:
                    // The right-hand corners are shifted by up to 30 pixels, so this frame is
                    // generally not a rectangle, unlike the next case.
                    v.SetFrame({P(x, y), P(x + w, y + rnd.Real(0, 30)), P(x + w - rnd.Real(0, 30), y + h),
                                P(x, y + h)},
                               rnd.Real(3, 8));
                    break;
                case 7:
                    v.SetFrameRect(x, y, w, h, rnd.Real(3, 8));
                    break;
                case 8: {
                    std::vector<CStrokePoint> points;
                    double px = x, py = y;
                    for (int k = 0; k < 24; ++k) {
                        // Steps average 7.5 pixels on each axis, so a stroke drifts down and right
                        // by about 180 pixels over its 24 points.
                        px += rnd.Real(-10, 25);
                        py += rnd.Real(-10, 25);
                        points.push_back({px, py, rnd.Real(0.2, 1.0)});
                    }
                    v.SetStroke(points, rnd.Real(4, 20), 0.1, true);
                    break;
                }
                default:
                    v.SetImage32(picture, K::kImage);
                    v.SetPosition(int32_t(x), int32_t(y));
                    // Here i is 9, 19, 29 and so on, so i / 10 counts the images: every third one,
                    // from the first, is placed at zoom 1.
                    v.prop.zoomx = v.prop.zoomy = (i / 10) % 3 == 0 ? 1.0 : rnd.Real(0.3, 1.2);
                    break;
            }
        }
        // The renderers take a span of plain const pointers, which the vector of unique_ptr cannot
        // supply directly.
        for (const auto& v : objects) list.push_back(v.get());
    }
};

const TPage& Page() {
    // Built on the first call, which the benchmarks make before their timed loops, so construction
    // isn't measured.
    static const TPage page;
    return page;
}

// The renderer is a template argument, so each registration pairs a grid type with the function
// that accepts it.
template <class TGrid, bool (*Render)(std::span<const CMangaVector* const>, TGrid*, const TRenderParams&)>
void BM_PageIntoTiles(benchmark::State& state) {
    const TPage& page = Page();
    TGrid grid;
    for (auto _ : state) {
        // Runs inside the timed loop, so its cost is part of the result.
        grid.Resize(kPageW, kPageH);
        Render(page.list, &grid, TRenderParams());
        benchmark::DoNotOptimize(grid.tiles);
    }
    state.counters["tiles"] = grid.CountTiles();
    state.SetItemsProcessed(state.iterations() * int64_t(page.list.size()));
}
BENCHMARK_TEMPLATE(BM_PageIntoTiles, CImageTile32, RenderObjectsToTiles32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PageIntoTiles, CImageTile8, RenderObjectsToTiles8)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PageIntoTiles, CImageTile1, RenderObjectsToTiles1)->Unit(benchmark::kMillisecond);

void BM_PageIntoPreview(benchmark::State& state) {
    const TPage& page = Page();
    // Integer division gives 620 x 877, while the scaled page is 620.125 wide.
    CImage32 preview(kPageW / 8, kPageH / 8);
    TRenderParams params;
    params.scaleX = params.scaleY = 0.125;
    params.noGuides = true;
    for (auto _ : state) {
        // Clearing on each pass keeps translucent objects from building up over the previous pass;
        // it is timed too.
        preview.Fill(0);
        for (const CMangaVector* v : page.list) v->Render(&preview, params);
        benchmark::DoNotOptimize(preview.pixels);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(page.list.size()));
}
BENCHMARK(BM_PageIntoPreview)->Unit(benchmark::kMillisecond);

}  // namespace
