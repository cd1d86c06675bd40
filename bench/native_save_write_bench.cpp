// Saving a large page in the program's own formats beside the floor of writing the same number of
// bytes with plain write() calls: the page of an A4 sheet at 600 dpi (4961 x 7016) with seven 32-bit
// layers of noise and a vector layer holding one picture object of noise as large as the page, which
// hardly compresses, so that the file is about as large as the page. Both sides end with the file
// forced to the disk, as a save does. Counters: MB of the file, seconds of each side and the ratio of
// our time to the floor (x_write).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <cstdio>
#include <memory>
#include <vector>

#include "document/manga_engine.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_companion.h"
#include "formats/native/svl_document.h"
#include "platform/control_group.h"
#include "platform/fs_file.h"
#include "support/file_services.h"

namespace {

using tavu::CImageTile32;
using tavu::CMangaEngine;

constexpr int32_t kWidth = 4961, kHeight = 7016, kNoiseLayers = 7;

void FillNoise(CImageTile32* grid, uint32_t* seed) {
    for (int32_t y = 0; y < int32_t(grid->height); ++y) {
        for (int32_t x = 0; x < int32_t(grid->width); ++x) {
            *seed = *seed * 22695477u + 1;
            grid->SetPixel(x, y, 0xff000000u | (*seed >> 8));
        }
    }
}

CMangaEngine* Page() {
    static std::unique_ptr<CMangaEngine> doc;
    if (doc) return doc.get();
    doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(kWidth, kHeight, tavu::CMangaLayer::kKind32);
    uint32_t seed = 7;
    for (int32_t l = 0; l < kNoiseLayers; ++l) {
        int32_t index = 0;
        tavu::CMangaLayer* layer = l == 0 ? doc->GetActiveLayer() : doc->AddLayer32(&index);
        FillNoise(&layer->tiles32, &seed);
    }
    int32_t index = 0;
    tavu::CMangaLayer* vectors = doc->AddVectorLayer(&index);
    int32_t at = 0;
    tavu::CMangaVector* object = vectors->objects.AddNew(&at);
    object->SetOwner(vectors->owner);
    CImageTile32 picture;
    picture.Resize(kWidth, kHeight);
    FillNoise(&picture, &seed);
    object->SetImageTiles32(picture, tavu::TMangaVectorProp::kImage);
    return doc.get();
}

std::string Path(bool svk) { return tavu::GetTempFolder() + (svk ? "save_write_bench.svk" : "save_write_bench.svl"); }

int64_t SizeOf(const std::string& path) {
    platform::PathInfo info;
    return platform::StatPath(path, &info) ? int64_t(info.size) : 0;
}

// Seconds of writing `bytes` bytes into a new file beside the saved one in blocks of 1 MB, forced to
// the disk at the end.
double PlainWriteSeconds(const std::string& besides, int64_t bytes) {
    const std::string path = besides + ".plain";
    std::vector<char> block(size_t(1) << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 0;
    for (int64_t left = bytes; left > 0;) {
        const ssize_t n = write(fd, block.data(), size_t(std::min<int64_t>(left, int64_t(block.size()))));
        if (n <= 0) break;
        left -= n;
    }
    fsync(fd);
    close(fd);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(path.c_str());
    return seconds;
}

int64_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks + info.hblkhd);
}

// The statistics of the memory group the benchmark runs in; empty without one.
std::string GroupStat() {
    platform::TControlGroup group;
    return platform::FindControlGroup("/", "memory", &group) ? group.folder + "/memory.stat" : std::string();
}

// Bytes the group holds written and not yet on the disk.
int64_t Unwritten(const std::string& stat) {
    std::ifstream in(stat);
    std::string key;
    int64_t value = 0, sum = 0;
    while (in >> key >> value)
        if (key == "dirty" || key == "writeback" || key == "file_dirty" || key == "file_writeback") sum += value;
    return sum;
}

// The most the heap held beyond what it held when the watch started, and the most the group held
// unwritten, sampled while it lives.
class CSaveWatch {
public:
    CSaveWatch() : base_(HeapInUse()), stat_(GroupStat()), thread_([this] {
        while (!stop_) {
            held_ = std::max(held_.load(), HeapInUse() - base_);
            if (!stat_.empty()) unwritten_ = std::max(unwritten_.load(), Unwritten(stat_));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }) {}
    ~CSaveWatch() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int64_t Held() const { return held_; }
    int64_t UnwrittenMost() const { return stat_.empty() ? -1 : unwritten_.load(); }

private:
    int64_t base_;
    std::string stat_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> held_{0};
    std::atomic<int64_t> unwritten_{0};
    std::thread thread_;
};

void BM_NativeSaveBesidePlainWrite(benchmark::State& state) {
    const bool svk = state.range(0) == 1;
    CMangaEngine* doc = Page();
    const std::string path = Path(svk);
    double ours = 0, plain = 0;
    int64_t bytes = 0, held = 0, unwritten = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CSaveWatch watch;
        const bool ok = svk ? tavu::SaveSvk(doc, path, nullptr) : tavu::SaveSvl(doc, path, nullptr);
        watch.Stop();
        held = std::max(held, watch.Held());
        unwritten = std::max(unwritten, watch.UnwrittenMost());
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("save failed");
            break;
        }
        bytes = SizeOf(path) + (svk ? 0 : SizeOf(tavu::SvlBinaryPath(path)));
        state.PauseTiming();
        plain += PlainWriteSeconds(path, bytes);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["ours_s"] = ours / n;
    state.counters["write_s"] = plain / n;
    state.counters["x_write"] = plain > 0 ? ours / plain : 0;
    state.counters["held_MB"] = double(held) / 1e6;
    state.counters["unwritten_MB"] = double(unwritten) / 1e6;
    std::remove(path.c_str());
    if (!svk) std::remove(tavu::SvlBinaryPath(path).c_str());
}

}  // namespace

// Argument 1: .svk, 0: .svl.
BENCHMARK(BM_NativeSaveBesidePlainWrite)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(2);
