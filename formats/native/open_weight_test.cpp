// What an open weighs beside what it then holds: pages of every kind of layer, saved in every form the
// program writes, each opened again in a fresh process through the open front end. The weighing must
// never be below what the open held at its peak (an open that passed its weighing does not run out of
// memory) and not more than 15 % above it (a document the machine can hold is not refused). What the
// open held is counted by the test programs' operator new, with the large blocks tiles are carved
// from. Rows too slow for every run (pages of tens of layers of 8000 x 8000) run when
// SORVEL_LARGE_PAGES is set.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "formats/images/psd_test_util.h"
#include "formats/images/psd_write.h"
#include "formats/native/document_open.h"
#include "formats/native/front_end_test_util.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "image/image_tile.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_memory_limit.h"
#include "platform/test_tools.h"
#include "support/memory_budget.h"
#include "vector/manga_vector.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

using testing_util::AddLayer;

// The main window's part in an open: pictures read by the picture readers, and each document given
// its navigator picture, as its window gives it.
struct PicturesToo : native_test::FakeMainWindow {
    EImageOpen OpenImageFile(const std::string& path, const std::string& ext, bool recent) override {
        return COpenHost::OpenImageFile(path, ext, recent);
    }
    bool ShowDocument(std::unique_ptr<CMangaEngine> document, const std::string& name, bool addRecent) override {
        document->SetNavigatorSize(220, std::max(1, int(int64_t(220) * document->height / document->width)));
        return FakeMainWindow::ShowDocument(std::move(document), name, addRecent);
    }
};

// Whether the ramp of a pixel inks it, for the layers of one colour.
bool Inked(int32_t x, int32_t y) { return ((uint32_t((x + y) >> 4) & 0xff) & 0x20) != 0; }

// The rows [0, rows) of a layer painted with a smooth ramp, in the layer's colour for 8 and 1 bits;
// with `ink`, a 32-bit layer is inked in that one colour where a 1-bit one would be set.
void Paint(CMangaLayer* layer, int32_t rows, uint32_t ink) {
    const int32_t w = layer->GetWidth();
    // Rows as the grids take them: whole tiles wide.
    const size_t tiles = size_t(w + 127) / 128;
    std::vector<uint32_t> row32(tiles * 128, 0);
    std::vector<uint8_t> row8(tiles * 128, 0);
    std::vector<uint8_t> row1(tiles * 16, 0);
    for (int32_t y = 0; y < rows && y < layer->GetHeight(); ++y) {
        std::fill(row1.begin(), row1.end(), 0);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = uint32_t((x + y) >> 4) & 0xff;
            row32[size_t(x)] = ink ? (Inked(x, y) ? ink : 0u) : 0xff000000u | (v << 16) | ((v ^ 0x55) << 8) | (v / 2);
            row8[size_t(x)] = uint8_t(v | 1);
            if (v & 0x20) row1[size_t(x) >> 3] |= uint8_t(1u << (x & 7));
        }
        if (layer->kind == CMangaLayer::kKind32) layer->tiles32.WriteRowSpan(row32.data(), 0, y, w);
        else if (layer->kind == CMangaLayer::kKind8) layer->tiles8.WriteRowSpan(row8.data(), 0, y, w);
        else layer->tiles1.WriteRowSpan(row1.data(), 0, y, w);
    }
    layer->UpdatePreviews();
}

struct TOpenRun {
    bool opened = false;
    int64_t weighed = 0;
    int64_t peak = 0;
};

// Opens the file in a child process, answering the open's question with `answer`: what the open
// weighed and the most it held.
TOpenRun OpenInChild(const std::string& path, uint8_t answer) {
    TOpenRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        PicturesToo main;
        platform::PushScriptedMessageBoxAnswer(answer);
        ResetOpenWeighing();
        // What the parent's pages left for later is not the open's: the child starts as a fresh
        // program does.
        FreeSpareTiles();
        platform::test::ResetPeakAllocated();
        const int64_t base = platform::test::AllocatedBytes();
        TOpenRun r;
        r.opened = OpenDocument(&main, path, false);
        r.peak = platform::test::PeakAllocatedBytes() - base;
        r.weighed = LargestOpenWeighing();
        const bool sent = write(fds[1], &r, sizeof r) == ssize_t(sizeof r);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    if (pid < 0 || read(fds[0], &run, sizeof run) != ssize_t(sizeof run)) run = TOpenRun();
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return run;
}

// kGreyPsd: a layered greyscale PSD of opaque grey layers as another program writes it (ink on white,
// as a scanned page), opened with its colours ignored, so that white is transparent and the ink is
// kept at 1 bit.
enum EForm { kSvk = 1, kSvl = 2, kPsd = 4, kGreyPsd = 8 };

struct TPage {
    const char* name;
    int32_t width, height;
    uint8_t kind;
    int32_t layers;
    // Rows painted of each layer's height: 1 whole, 4 the top quarter.
    int32_t part = 1;
    bool halftone = false;
    bool frames = false;
    // The forms it is saved in and opened from: .svl reads as .svk does, from its own file.
    int forms = kSvk | kPsd;
    // Every layer moved this far up and left, past the canvas.
    int32_t moved = 0;
    // 32-bit layers inked in this one colour (0: painted with the ramp).
    uint32_t ink = 0;
    // Run only when SORVEL_LARGE_PAGES is set.
    bool large = false;
};

// Opens the file in a fresh process: it must open, weighed at what it held at most, or a little more.
void CheckOpen(const char* name, const std::string& path, uint8_t answer) {
    const TOpenRun run = OpenInChild(path, answer);
    const double ratio = run.peak > 0 ? double(run.weighed) / double(run.peak) : 0.0;
    const std::string form = path.substr(path.rfind('.'));
    std::printf("%-30s %-5s weighed %7.1f MB, held at most %7.1f MB, ratio %.3f\n", name, form.c_str(),
                double(run.weighed) / 1048576.0, double(run.peak) / 1048576.0, ratio);
    EXPECT_TRUE(run.opened) << name << form;
    EXPECT_GE(ratio, 1.0) << name << form << ": the open held more than it weighed";
    EXPECT_LE(ratio, 1.15) << name << form << ": weighed far more than the open held";
}

std::unique_ptr<CMangaEngine> MakePage(const TPage& page) {
    auto doc = testing_util::MakeDocument(page.width, page.height, page.kind);
    for (int32_t i = 0; i < page.layers; ++i) {
        CMangaLayer* layer = i == 0 ? doc->GetActiveLayer() : AddLayer(doc.get(), page.kind);
        if (page.halftone) layer->SetHalftone(1, 60, true);
        Paint(layer, page.height / page.part, page.ink);
        if (page.moved != 0) {
            layer->Offset(-page.moved, -page.moved);
            layer->UpdatePreviews();
        }
    }
    if (page.frames) {
        CMangaLayer* panels = AddLayer(doc.get(), CMangaLayer::kKindVector);
        for (int32_t i = 0; i < 6; ++i) {
            CMangaVector* frame = doc->InsertVectorObject(panels, panels->objects.Count());
            if (!frame) break;
            frame->SetFrameRect(100.0, 100.0 + i * 600.0, page.width - 200.0, 500.0, 8.0);
        }
        panels->UpdatePreviews();
    }
    return doc;
}

// The page's layers as grey ink on white, in a greyscale PSD file of layers without transparency.
bool WriteGreyPsd(const TPage& page, const std::string& path) {
    using namespace psd_test;
    const int32_t w = page.width, h = page.height;
    Bytes grey(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) grey[size_t(y) * size_t(w) + size_t(x)] = Inked(x, y) ? 0 : 255;
    const ChannelRecord channel = PackedChannel(0, grey, w, h);
    FileLayout file;
    file.mode = kPsdModeGrey;
    file.channels = 1;
    file.width = w;
    file.height = h;
    for (int32_t i = 0; i < page.layers; ++i) {
        LayerRecord layer;
        layer.right = w;
        layer.bottom = h;
        layer.channels = {channel};
        file.layers.push_back(layer);
    }
    file.merged = channel.stored;
    return testtools::WriteWholeFile(path, BuildPsd(file));
}

TEST(OpenWeight, EveryFormOfEveryKindOfPageIsWeighedAtWhatItsOpenHolds) {
    platform::EnsureTestApp();
    testtools::ScratchFolder dir;
    const TPage pages[] = {
        {"32-bit", 3000, 4000, CMangaLayer::kKind32, 3, 1, false, false, kSvk | kSvl | kPsd},
        {"32-bit, a quarter painted", 3000, 4000, CMangaLayer::kKind32, 6, 4},
        // A layer past the canvas is put onto the canvas's tile grid as it is read.
        {"32-bit, moved past the canvas", 3000, 4000, CMangaLayer::kKind32, 3, 4, false, false, kSvk | kPsd, 200},
        {"32-bit with panels", 3000, 4000, CMangaLayer::kKind32, 2, 1, false, true},
        {"8-bit", 3000, 4000, CMangaLayer::kKind8, 6},
        // Exported, the dots of a screen come back as 1-bit layers.
        {"8-bit screened", 3000, 4000, CMangaLayer::kKind8, 4, 1, true, false, kSvk | kPsd},
        {"8-bit screened, A6 300 dpi", 1240, 1748, CMangaLayer::kKind8, 4, 1, true, false, kSvk | kPsd},
        {"1-bit", 6000, 8000, CMangaLayer::kKind1, 4},
        // Tiles of two sizes, few of each: the part of their last large blocks they leave empty
        // weighs as much as a third of the open.
        {"1-bit, A6 300 dpi", 1240, 1748, CMangaLayer::kKind1, 4},
        // Layers of one colour that shows on what another colour leaves transparent are kept at 1 bit.
        {"32-bit ink of one colour", 3000, 4000, CMangaLayer::kKind32, 4, 1, false, false, kPsd, 0, 0xff2050a0u},
        {"grey pages, colours ignored", 1240, 1748, CMangaLayer::kKind1, 6, 1, false, false, kGreyPsd},
        {"40 grey pages, colours ignored", 8000, 8000, CMangaLayer::kKind1, 40, 1, false, false, kGreyPsd, 0, 0, true},
    };
    const bool large = std::getenv("SORVEL_LARGE_PAGES") != nullptr;
    for (const TPage& page : pages) {
        if (page.large && !large) continue;
        const std::string stem = dir.Path() + "/page";
        if (page.forms == kGreyPsd) {
            ASSERT_TRUE(WriteGreyPsd(page, stem + ".psd"));
            // Yes to ignoring the colours.
            CheckOpen(page.name, stem + ".psd", kMessageAnswerYes);
            continue;
        }
        auto doc = MakePage(page);
        std::vector<std::string> forms;
        if (page.forms & kSvk) forms.push_back(".svk");
        if (page.forms & kSvl) forms.push_back(".svl");
        if (page.forms & kPsd) forms.push_back(".psd");
        ASSERT_TRUE(!(page.forms & kSvk) || SaveSvk(doc.get(), stem + ".svk", nullptr));
        ASSERT_TRUE(!(page.forms & kSvl) || SaveSvl(doc.get(), stem + ".svl", nullptr));
        ASSERT_TRUE(!(page.forms & kPsd) || SavePsdFile(stem + ".psd", doc.get(), {}, nullptr, nullptr, nullptr));
        doc.reset();
        for (const std::string& ext : forms) CheckOpen(page.name, stem + ext, kMessageAnswerOk);
    }
}

}  // namespace
}  // namespace tavu
