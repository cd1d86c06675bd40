// What an open weighs beside what it really takes: pictures of every form and depth the picture
// readers open, and pages of every kind of layer saved in every form the program writes, each opened
// in a fresh process through the open front end, in a memory control group of its own. What the open
// takes is the group's peak use over the open beside what it used before, as the kernel counts it.
// The weighing must never be below it (an open that passed its weighing does not run out of memory)
// and not more than 15 % above it (a document the machine can hold is not refused). With the room
// just below its weighing the open is refused at once, naming what it needs; just above, it opens.
// Rows too slow for every run (A3 pages, pages of tens of layers of 8000 x 8000) run when
// SORVEL_LARGE_PAGES is set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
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
#include "image/test_fixture_path.h"
#include "platform/memory_room.h"
#include "platform/processor_count.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_group_peak.h"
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
    bool small = false;
};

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


constexpr int64_t kMB = int64_t(1) << 20;
// Where the test's files lie, for its children.
constexpr const char* kFolderVariable = "SORVEL_OPEN_WEIGHT_FOLDER";

// One open of the table: the file and the answer to the open's question, if it asks one.
struct TOpenRow {
    std::string name;
    std::string file;
    uint8_t answer = kMessageAnswerOk;
    // A page so small that what it takes whatever its size outweighs its pixels (the large blocks
    // its few tiles are carved from, which the room must hold when they are asked for though their
    // pages take memory only as tiles fill them): its weighing must cover its peak, but may weigh
    // well above it.
    bool small = false;
};

// What one open did: whether it opened, what it weighed and what the group held at its peak beyond
// what it held before, and the messages it showed.
struct TOpenRun {
    bool opened = false;
    int64_t weighed = 0;
    int64_t peak = 0;
    std::string shown;
};

// The file read once through the system's cache, so that the pages of it an open reads are in the
// group's use before the open starts: cached file pages are the system's to take back, not memory the
// open holds, and a busy machine may have dropped them since the file was written.
void ReadThrough(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> block(1 << 16);
    while (file.read(block.data(), std::streamsize(block.size())) || file.gcount() > 0) {
    }
}

// The group's limit set so that the program's room is `room` bytes, give or take `within`: the room
// grows with the limit, by less where the reserve kept below it grows too.
bool SetRoom(platform::test::CGroupPeak& group, int64_t room, int64_t within) {
    int64_t low = group.Use(), high = low + 2 * room + 2 * platform::UnwindReserve(low + 2 * room);
    for (int tries = 0; tries < 40 && low < high; ++tries) {
        const int64_t limit = low + (high - low) / 2;
        if (!group.SetLimit(limit)) return false;
        const int64_t now = platform::MemoryRoom();
        if (std::llabs(now - room) <= within) return true;
        (now < room ? low : high) = limit;
    }
    return false;
}

// The row's file opened once; with a room given (bytes, give or take `within`), the group's limit is
// placed as the open begins, after the test's own preparations took what they take. False in
// `placed` when it could not be.
struct TRoomAtOpen {
    int64_t room = 0, within = 0;
    bool placed = true;
};

TOpenRun OpenOnce(const TOpenRow& row, platform::test::CGroupPeak& group, TRoomAtOpen* at = nullptr) {
    ReadThrough(row.file);
    ReadThrough(row.file + "bin");  // a .svl's pixels, beside it
    PicturesToo main;
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(row.answer);
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    ResetOpenWeighing();
    TOpenRun run;
    if (at) at->placed = SetRoom(group, at->room, at->within);
    group.Start();
    run.opened = OpenDocument(&main, row.file, false) && !main.windows.empty();
    run.peak = group.Peak();
    run.weighed = LargestOpenWeighing();
    platform::ClearScriptedMessageBoxAnswers();
    for (const platform::TShownMessageBox& box : platform::ShownMessageBoxes()) run.shown += box.text + "\n";
    return run;
}

std::string Megabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / double(kMB));
    return text;
}

// The row's two opens: under a room of a few megabytes, refused at once with what it needs, which is
// its weighing; then in its group with the room just above that, opened, its real peak measured.
// Answers the problems.
std::string Measure(const TOpenRow& row, platform::test::CGroupPeak& group) {
    platform::test::LimitAllocations(4 * kMB);
    const TOpenRun weighing = OpenOnce(row, group);
    platform::test::LimitAllocations(0);
    const int64_t need = weighing.weighed;
    if (weighing.opened || need <= 0) return "it was not refused under a room of 4 MB\n";
    const std::string told = NotEnoughMemoryBytesText(need);
    std::string problems;
    if (weighing.shown.find(told) == std::string::npos)
        problems += "the refusal did not say what it needs (" + told + "):\n" + weighing.shown;
    // At once: before anything that grows with the picture was made, give or take a charge step of
    // the group on each processor the open's threads ran on.
    const int64_t chargeSteps = int64_t(platform::UsableProcessorCount()) * platform::test::kGroupChargeStep;
    if (weighing.peak > std::max(4 * kMB, need / 16) + chargeSteps)
        problems += "it was refused after it took " + Megabytes(weighing.peak) + "\n";
    // The sanitizer's shadow, an eighth of what the open touches, comes out of the same group.
    const int64_t step = std::max(kMB, need / 100);
    const int64_t shadow = platform::test::kAddressSanitizer ? need / 8 : 0;
    // Just above also holds a charge step on each processor: the group's count may run ahead of its
    // pages by as much, and a busy machine spreads the open's threads over more of them.
    TRoomAtOpen room{need + step + shadow + chargeSteps, step / 4};
    const TOpenRun open = OpenOnce(row, group, &room);
    group.Unlimit();
    if (!room.placed) return problems + "the group's room could not be set\n";
    const std::string form = row.file.substr(row.file.rfind('.'));
    const double ratio = open.peak > 0 ? double(need) / double(open.peak) : 0.0;
    std::printf("%-34s %-5s weighed %8s, peak %8s, ratio %.3f%s\n", row.name.c_str(), form.c_str(),
                Megabytes(need).c_str(), Megabytes(open.peak).c_str(), ratio, row.small ? " (a small page)" : "");
    std::fflush(stdout);
    if (!open.opened) problems += "with the room just above its weighing it did not open:\n" + open.shown;
    // The peak errs high by design (the shadow is read before the use it goes with), by what a fast
    // reader grows in the meantime on a busy machine: a sixty-fourth is let pass, and a charge step
    // of the group on each processor the open's threads ran on.
    if (double(open.peak) > double(need) * (1.0 + 1.0 / 64) + double(chargeSteps))
        problems += "it took more than it weighed\n";
    if (ratio > 1.15 && !row.small) problems += "it weighed far more than it took\n";
    return problems;
}

std::string GroupName(pid_t test, int row) {
    return "sorvel_open_weight_" + std::to_string(test) + "_" + std::to_string(row);
}

// In the child: the row measured in its group; the child ends with 0 when all was well.
[[noreturn]] void MeasureInGroup(const TOpenRow& row, const std::string& folder) {
    platform::test::CGroupPeak group(folder);
    std::string problems = group.Entered() ? Measure(row, group) : "the child could not enter its group\n";
    if (testing::Test::HasFailure()) problems += "an expectation failed in the child\n";
    if (!problems.empty()) std::fprintf(stderr, "%s (%s): %s", row.name.c_str(), row.file.c_str(), problems.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(problems.empty() ? 0 : 1);
}

// The table's run: each row in a child process started again from the program (so that it starts
// fresh, with the sanitizer's additions left out, platform/test_group_peak.h), in a group of its own
// made here. The children run the test from its start: only this process writes the files.
class COpenTable {
public:
    COpenTable() : child_(!GTEST_FLAG_GET(internal_run_death_test).empty()), test_(child_ ? getppid() : getpid()) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (child_) {
            const char* folder = std::getenv(kFolderVariable);
            folder_ = folder ? folder : "";
            return;
        }
        scratch_.emplace();
        folder_ = scratch_->Path();
        setenv(kFolderVariable, folder_.c_str(), 1);
        const platform::test::CMemoryGroups probe(GroupName(test_, -1), 0, 0);
        if (!probe.Made()) why_ = probe.Why();
    }
    ~COpenTable() {
        if (!child_) unsetenv(kFolderVariable);
    }

    // Whether this process writes the files (the test's own, not a child).
    bool Writes() const { return !child_; }
    const std::string& Folder() const { return folder_; }
    // Why no group can be made; empty when they can.
    const std::string& Why() const { return why_; }

    void Run(const TOpenRow& row) {
        const int index = rows_++;
        std::optional<platform::test::CMemoryGroups> groups;
        if (!child_) {
            groups.emplace(GroupName(test_, index), 0, 0);
            if (!groups->Made()) {
                ADD_FAILURE() << row.name << ": " << groups->Why();
                return;
            }
        }
        const platform::test::CMeasuredChildOptions options;
        EXPECT_EXIT(MeasureInGroup(row, platform::test::CMemoryGroups::FolderFor(GroupName(test_, index))),
                    testing::ExitedWithCode(0), "")
            << row.name << " (" << row.file << ")";
    }

private:
    bool child_;
    pid_t test_;
    std::optional<testtools::ScratchFolder> scratch_;
    std::string folder_;
    std::string why_;
    int rows_ = 0;
};

// Debian's Python, which carries Pillow, before whatever python3 the path finds first.
std::string Python() {
    static const std::string python =
        testtools::CommandWorks("/usr/bin/python3 -c 'import PIL'") ? "/usr/bin/python3" : "python3";
    return python;
}

struct TPicture {
    // The file's name: its stem says what it holds (testdata/open_pictures.py).
    const char* file;
    const char* name;
    int32_t width, height;
    bool large = false;
};

// The pictures and the pages are two tests, so that a run in groups can take them side by side.
TEST(OpenWeight, EveryPictureIsWeighedAtItsRealPeak) {
    platform::EnsureTestApp();
    COpenTable table;
    if (!table.Why().empty()) GTEST_SKIP() << "no memory group can be made: " << table.Why();
    const bool large = std::getenv("SORVEL_LARGE_PAGES") != nullptr;
    // A5 at 300 dpi for pictures kept at 32 bits; pages kept at 8 bits (A5 at 600 dpi) and 1 bit (A3
    // at 600 dpi) larger, so that their pixels outweigh what every open takes whatever the page: some
    // 25 MB. A picture half blank keeps half of that, so it is twice the size.
    constexpr int32_t w32 = 1748, h32 = 2480, w8 = 3508, h8 = 4961, w1 = 7016, h1 = 9921;
    constexpr int32_t halfW32 = 2480, halfH32 = 3508, halfW8 = 4961, halfH8 = 7016;
    const TPicture pictures[] = {
        {"grey.png", "grey", w8, h8},
        {"grey-half.png", "grey, the lower half white", halfW8, halfH8},
        {"grey16.png", "grey of 16 bits", w8, h8},
        // Read as grey.
        {"bits.png", "1 bit", w8, h8},
        {"greyalpha.png", "grey and alpha", w32, h32},
        {"rgb.png", "RGB", w32, h32},
        {"rgba.png", "RGBA", w32, h32},
        {"rgba-half.png", "RGBA, the lower half clear", halfW32, halfH32},
        {"palette.png", "palette", w32, h32},
        {"bits.tif", "bilevel", w1, h1},
        {"bits-half.tif", "bilevel, the lower half white", w1, h1},
        {"grey.tif", "grey", w8, h8},
        {"grey-half.tif", "grey, the lower half white", halfW8, halfH8},
        {"rgb.tif", "RGB", w32, h32},
        {"bits.bmp", "1 bit", w1, h1},
        {"bits-half.bmp", "1 bit, the lower half white", w1, h1},
        {"nibbles.bmp", "4 bits", w32, h32},
        {"grey.bmp", "8-bit grey", w8, h8},
        {"palette.bmp", "8-bit colour", w32, h32},
        {"rgb.bmp", "24 bits", w32, h32},
        {"topdown.bmp", "24 bits, top row first", w32, h32},
        {"rgba.bmp", "32 bits", w32, h32},
        {"rgb.tga", "24 bits", w32, h32},
        {"rgba.tga", "32 bits", w32, h32},
        {"grey.jpg", "grey", w32, h32},
        {"rgb.jpg", "colour", w32, h32},
        {"progressive.jpg", "colour, progressive", w32, h32},
        {"rgb.hdr", "RGBE", w32, h32},
        {"rgb.psd", "RGB, merged only", w32, h32},
        {"grey.psd", "grey, merged only", w8, h8},
        {"bits.psd", "bitmap, merged only", w1, h1},
        // A3 at 600 dpi, and the largest page, 14032 x 19842.
        {"grey.png", "grey", 7016, 9921, true},
        {"rgb.bmp", "24 bits", 7016, 9921, true},
        {"rgba.png", "RGBA", 7016, 9921, true},
        {"grey.tif", "grey", 14032, 19842, true},
        {"bits.png", "1 bit", 14032, 19842, true},
        {"bits-half.tif", "bilevel, the lower half white", 14032, 19842, true},
    };
    // Each picture in a folder of its own: the same file at two sizes is two pictures.
    std::vector<std::string> made;
    for (size_t i = 0; i < std::size(pictures); ++i) {
        const TPicture& picture = pictures[i];
        if (picture.large && !large) continue;
        made.push_back(table.Folder() + "/" + std::to_string(i) + "/" + picture.file + ":" +
                       std::to_string(picture.width) + ":" + std::to_string(picture.height));
    }
    if (table.Writes()) {
        // Written by one run of Python: it starts once.
        std::string command = Python() + " '" + TestFixturePath("testdata/open_pictures.py") + "'";
        for (const std::string& picture : made) command += " '" + picture + "'";
        ASSERT_TRUE(testtools::CommandWorks(command)) << command;
    }
    for (size_t i = 0; i < std::size(pictures); ++i) {
        const TPicture& picture = pictures[i];
        if (picture.large && !large) continue;
        const std::string path = table.Folder() + "/" + std::to_string(i) + "/" + picture.file;
        table.Run({std::string(picture.name) + " " + std::to_string(picture.width) + "x" +
                       std::to_string(picture.height),
                   path});
        if (table.Writes()) std::remove(path.c_str());
    }
}

TEST(OpenWeight, EveryFormOfEveryKindOfPageIsWeighedAtItsRealPeak) {
    platform::EnsureTestApp();
    COpenTable table;
    if (!table.Why().empty()) GTEST_SKIP() << "no memory group can be made: " << table.Why();
    const bool large = std::getenv("SORVEL_LARGE_PAGES") != nullptr;
    const TPage pages[] = {
        {"32-bit", 3000, 4000, CMangaLayer::kKind32, 3, 1, false, false, kSvk | kSvl | kPsd},
        {"32-bit, a quarter painted", 3000, 4000, CMangaLayer::kKind32, 6, 4},
        // A layer past the canvas is put onto the canvas's tile grid as it is read.
        {"32-bit, moved past the canvas", 3000, 4000, CMangaLayer::kKind32, 3, 4, false, false, kSvk | kPsd, 200},
        {"32-bit with panels", 3000, 4000, CMangaLayer::kKind32, 2, 1, false, true},
        {"8-bit", 3000, 4000, CMangaLayer::kKind8, 6},
        // Exported, the dots of a screen come back as 1-bit layers.
        {"8-bit screened", 3000, 4000, CMangaLayer::kKind8, 4, 1, true, false, kSvk | kPsd},
        {"8-bit screened, A6 300 dpi", 1240, 1748, CMangaLayer::kKind8, 4, 1, true, false, kSvk | kPsd, 0, 0, false, true},
        {"1-bit", 6000, 8000, CMangaLayer::kKind1, 4},
        // Tiles of two sizes, few of each: the part of their last large blocks they leave empty
        // weighs as much as a third of the open.
        {"1-bit, A6 300 dpi", 1240, 1748, CMangaLayer::kKind1, 4, 1, false, false, kSvk | kPsd, 0, 0, false, true},
        // Layers of one colour that shows on what another colour leaves transparent are kept at 1 bit.
        {"32-bit ink of one colour", 3000, 4000, CMangaLayer::kKind32, 4, 1, false, false, kPsd, 0, 0xff2050a0u},
        {"grey pages, colours ignored", 1240, 1748, CMangaLayer::kKind1, 6, 1, false, false, kGreyPsd, 0, 0, false, true},
        {"40 grey pages, colours ignored", 8000, 8000, CMangaLayer::kKind1, 40, 1, false, false, kGreyPsd, 0, 0, true},
    };
    for (const TPage& page : pages) {
        if (page.large && !large) continue;
        const std::string stem = table.Folder() + "/page";
        std::vector<TOpenRow> rows;
        if (page.forms == kGreyPsd) {
            // Yes to ignoring the colours.
            rows.push_back({page.name, stem + ".psd", kMessageAnswerYes, page.small});
            if (table.Writes()) {
                ASSERT_TRUE(WriteGreyPsd(page, stem + ".psd"));
            }
        } else {
            if (page.forms & kSvk) rows.push_back({page.name, stem + ".svk", kMessageAnswerOk, page.small});
            if (page.forms & kSvl) rows.push_back({page.name, stem + ".svl", kMessageAnswerOk, page.small});
            if (page.forms & kPsd) rows.push_back({page.name, stem + ".psd", kMessageAnswerOk, page.small});
            if (table.Writes()) {
                auto doc = MakePage(page);
                ASSERT_TRUE(!(page.forms & kSvk) || SaveSvk(doc.get(), stem + ".svk", nullptr));
                ASSERT_TRUE(!(page.forms & kSvl) || SaveSvl(doc.get(), stem + ".svl", nullptr));
                ASSERT_TRUE(!(page.forms & kPsd) ||
                            SavePsdFile(stem + ".psd", doc.get(), {}, nullptr, nullptr, nullptr));
            }
        }
        for (const TOpenRow& row : rows) table.Run(row);
    }
}

}  // namespace
}  // namespace tavu
