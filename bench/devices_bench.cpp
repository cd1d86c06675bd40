// The screen recorder at 1920 x 1080 and printing an A4 page at 600 dpi into a PDF file.
//
// Recorder: each frame is the pointer drawn into the captured picture, the conversion into the
// stream's bottom-up 24-bit rows and the write into an uncompressed AVI file, as a recording tick
// does after the copy from the screen. The peer is the floor any recorder of that file has: the
// same 24-bit frame written with fwrite. Counters: frames per second, CPU milliseconds per frame and
// x_floor (ours over the floor).
//
// Printing: a 4961 x 7016 one-layer page with a drawing on a quarter of it, printed through the
// program's print path (bands composited, white bands skipped) into a PDF file, beside Qt's own
// QPdfWriter painting the whole page picture at once, both without lossy compression. Counter x_qt:
// ours over Qt's.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "commands/output_commands.h"
#include "document/manga_engine.h"
#include "formats/images/avi_encoder.h"
#include "image/blt_info.h"
#include "image/image32.h"
#include "platform/avi_file.h"
#include "platform/printer.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "support/printer_metrics.h"

namespace {

double CpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

constexpr int32_t kFrameW = 1920, kFrameH = 1080, kFrames = 30;

void FillScreenPicture(tavu::CImage32* image, uint32_t seed) {
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x)
            image->pixels[int64_t(y) * image->width + x] = 0xFF000000u | ((uint32_t(x) * 7 + seed) & 0xFF) << 16 |
                                                            ((uint32_t(y) * 3 + seed) & 0xFF) << 8 | (seed & 0xFF);
}

double FloorSeconds(const std::string& path) {
    const size_t stride = size_t(kFrameW * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> frame(stride * kFrameH, 0x5A);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const double t0 = CpuSeconds();
    for (int i = 0; i < kFrames; ++i) {
        frame[size_t(i)] = uint8_t(i);
        std::fwrite(frame.data(), 1, frame.size(), f);
    }
    std::fflush(f);
    const double t = CpuSeconds() - t0;
    std::fclose(f);
    std::remove(path.c_str());
    return t;
}

void BM_RecorderFrames1920x1080(benchmark::State& state) {
    platform::EnsureTestApp();
    platform::SetAviOptionsChooser([](platform::AviCompressOptions& o) {
        o.handler = platform::kHandlerDib;
        return true;
    });
    const std::string path = platform::GetPrivateTempFolder() + "/bench_recording.avi";
    tavu::CImage32 screen, pointer;
    screen.Resize(kFrameW, kFrameH);
    pointer.Resize(12, 21);
    pointer.Fill(0xFF000000);
    uint32_t clock = 0;
    double ours = 0, floor = 0, wall = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        tavu::CAVIEncoder encoder;
        encoder.SetClock([&clock] { return clock; });
        int32_t code = 0;
        if (!encoder.Open(nullptr, path, kFrameW, kFrameH, 30, 0, &code)) {
            state.SkipWithError("the AVI file cannot be opened");
            break;
        }
        FillScreenPicture(&screen, 1);
        const auto w0 = std::chrono::steady_clock::now();
        const double t0 = CpuSeconds();
        for (int i = 0; i < kFrames; ++i) {
            clock += 34;
            screen.pixels[i] = 0xFF000000u | uint32_t(i);
            tavu::TBltInfo32 arrow;
            arrow.mode = 5;
            arrow.keyColor = 0xFF0000FF;
            arrow.opacity = 255;
            screen.BltImage(arrow, 300 + i, 200, pointer);
            encoder.WriteFrame(screen, false);
        }
        encoder.Close();
        ours += CpuSeconds() - t0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        frames += kFrames;
        floor += FloorSeconds(path + ".floor");
        std::remove(path.c_str());
    }
    platform::SetAviOptionsChooser(nullptr);
    if (frames == 0) return;
    state.counters["fps"] = frames / wall;
    state.counters["cpu_ms_per_frame"] = ours * 1000 / frames;
    state.counters["x_floor"] = floor > 0 ? ours / floor : 0;
}
BENCHMARK(BM_RecorderFrames1920x1080)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int32_t kA4W = 4961, kA4H = 7016;

tavu::CMangaEngine* A4Page() {
    static std::unique_ptr<tavu::CMangaEngine> doc;
    if (doc) return doc.get();
    doc = std::make_unique<tavu::CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(kA4W, kA4H, tavu::CMangaLayer::kKind32);
    doc->SetDpi(600);
    tavu::CMangaLayer* layer = doc->GetActiveLayer();
    for (int32_t y = 800; y < 800 + kA4H / 2; ++y)
        for (int32_t x = 600; x < 600 + kA4W / 2; ++x)
            layer->tiles32.SetPixel(x, y, 0xFF000000u | uint32_t((x ^ y) & 0xFF) * 0x010101u);
    return doc.get();
}

void BM_PrintA4At600DpiToPdf(benchmark::State& state) {
    platform::EnsureTestApp();
    tavu::CMangaEngine* doc = A4Page();
    const std::string dir = platform::GetPrivateTempFolder();
    const std::string ourPdf = dir + "/bench_ours.pdf", qtPdf = dir + "/bench_qt.pdf";
    // The page picture Qt is given: the document composited once, outside the timing.
    QImage picture(kA4W, kA4H, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        tavu::CMangaLayer* layer = doc->GetActiveLayer();
        for (int32_t y = 800; y < 800 + kA4H / 2; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
            for (int32_t x = 600; x < 600 + kA4W / 2; ++x) row[x] = layer->tiles32.GetPixel(x, y);
        }
    }
    double ours = 0, peer = 0;
    for (auto _ : state) {
        auto printer = platform::CreatePdfPrinter(ourPdf, 600, 210, 297, 0);
        tavu::TPrinterMetrics metrics;
        tavu::GetPrinterMetrics(*printer, &metrics);
        double t0 = CpuSeconds();
        const bool ok = tavu::PrintDocument(*printer, doc, metrics, 0);
        printer.reset();
        ours += CpuSeconds() - t0;
        if (!ok) {
            state.SkipWithError("printing failed");
            break;
        }
        t0 = CpuSeconds();
        {
            QPdfWriter writer(QString::fromStdString(qtPdf));
            writer.setResolution(600);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            painter.setRenderHint(QPainter::LosslessImageRendering);
            painter.drawImage(0, 0, picture);
        }
        peer += CpuSeconds() - t0;
    }
    std::remove(ourPdf.c_str());
    std::remove(qtPdf.c_str());
    state.counters["ours_s"] = ours / state.iterations();
    state.counters["qt_s"] = peer / state.iterations();
    state.counters["x_qt"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_PrintA4At600DpiToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
