// What opening a hostile native document costs: small files whose layers, objects and thumbnails
// name far more memory than they hold (formats/native/hostile_documents_test_util.h), each opened
// as File > Open opens it, in a child process of its own that reports how far its resident memory
// rose ("peak_MB", the file read from the disk included) and how long the open took ("seconds").
// A refused document costs about its own bytes; "answer" is 1 where the reader opened the file, 0
// where it refused it. The last case is a valid page of 8000 x 8000 pixels with every tile real,
// to show what a document that fits takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "formats/native/hostile_documents_test_util.h"
#include "formats/native/svk_container.h"
#include "image/child_memory_test_util.h"
#include "image/image32.h"

namespace {

using namespace tavu;
using namespace tavu::hostile_documents;

struct TCase {
    const char* name;
    TDocument (*make)();
    bool thumbnail;
};

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"svk_ten_32760_layers_one_chunk", TenLayersOnOneChunk, false},
        {"svk_32760_layer_every_tile_tiny_zlib", EveryTileATinyStream, false},
        {"svk_3000_layers_one_chunk", ThreeThousandLayersOnOneChunk, false},
        {"svk_32760_rows_in_one_zlib_chunk", RowsInOneZlibChunk, false},
        {"svk_40_picture_objects_of_rows", PictureObjectsOfRows, false},
        {"svk_thumbnail_100mb_preview", ThumbnailBomb, true},
        {"svk_valid_8000_page_open",
         [] { return SharedChunkDocument(8000, 1, 8000, 8000, TileRecords(63 * 63, 63, RealTile32(), 0)); }, false},
    };
    return cases;
}

void BM_HostileDocumentPeakMemory(benchmark::State& state) {
    const TCase& c = Cases()[size_t(state.range(0))];
    state.SetLabel(c.name);
    testtools::ScratchFolder dir;
    const std::string path = WriteDocument(dir.Path(), "a", c.make(), true);
    if (path.empty()) return state.SkipWithError("the file cannot be written");
    TChildRun run;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run = RunInChildMeasured([&] {
            if (c.thumbnail) {
                CImage32 image;
                int32_t w = 0, h = 0;
                return LoadSvkThumbnail(&image, path, &w, &h);
            }
            CMangaEngine document(nullptr, nullptr);
            return LoadSvk(&document, path, nullptr, nullptr);
        });
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!run.ran) return state.SkipWithError("the child did not report");
    state.counters["peak_MB"] = run.peakGrowthMb;
    state.counters["seconds"] = seconds;
    state.counters["answer"] = run.result ? 1 : 0;
}
BENCHMARK(BM_HostileDocumentPeakMemory)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
