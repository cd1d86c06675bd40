// The commands that make the program hold more, as a table: each row names a page and a command,
// and the test runs the row in a child process (this test program started again) inside a real
// memory control group made for it (platform/test_memory_group.h), three times. Without a limit,
// the command's weighing tells what it asks for (document/document_growth.h) and the group what it
// really took at its most from that moment: the weighing must cover that peak and lie no more than a
// quarter above it. With the group's limit placed so that the room the program reads sits just below
// what the command asks for, it must be refused with "Not enough memory" and leave every window's
// document, its layers and undo history, and the clipboard as they were; with the room just above, it
// must do its work without running out. The kernel must never end the child, nor the group reach its
// limit.
//
// The room is set as the command weighs (SetGrowthWatch): the group's limit is moved so that what it
// leaves beyond the program's unwind reserve (platform/memory_room.h) is the weighing's total, so
// that what the command made before it weighed (a picture read from the clipboard) is part of what
// the group already holds, as on a machine. The peak counts from that moment too.
//
// The child works with worker threads as the program does (two, or one where the machine gives the
// program one processor), each thread kept to a processor of the child's own: what a command holds
// for each thread, and what threads working together make at once, is weighed and measured as on a
// person's machine.
//
// In the sanitizer's build the child runs without the sanitizer's quarantine of freed blocks (the
// program's normal build gives them back at once) and the shadow the sanitizer keeps of the heap and
// of the tile memory is taken out of the peak (platform/test_sanitizer_shadow.h), so that the
// figures are those of the normal build.
//
// Rows of another file join the table with
//   INSTANTIATE_TEST_SUITE_P(TheirName, GrowthRoad, testing::ValuesIn(theirRows), GrowthRoadName);
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell_fixture.h"
#include "commands/canvas_dialogs.h"
#include "document/document_growth.h"
#include "document/document_test_state.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filters/parallel_bands.h"
#include "image/image_tile.h"
#include "image/parallel_for.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_object.h"
#include "platform/clipboard.h"
#include "platform/dib_header.h"
#include "platform/processor_count.h"
#include "platform/forms_button.h"
#include "platform/forms_menus.h"
#include "platform/memory_room.h"
#include "platform/services_message_box.h"
#include "platform/test_group_peak.h"
#include "platform/test_memory_group.h"
#include "platform/test_memory_limit.h"
#include "platform/test_memory_peak.h"
#include "platform/test_sanitizer_shadow.h"
#include "platform/test_tools.h"

namespace tavu {

class GrowthRoad;

// How the test sets the room as a command weighs, and what it saw of the weighing.
enum class TGrowthRoom { kFree, kBelow, kAbove };
struct TGrowthWatched {
    TGrowthRoom room = TGrowthRoom::kFree;
    int weighings = 0;
    // Which of the command's weighings is the row's (counted from 0).
    int measured = 0;
    // The row's weighing of the command, and what the group used as it weighed.
    TGrowthNeed first;
    int64_t usedAtWeighing = 0;
    // Why the room could not be set where the run wanted it.
    std::string trouble;
};

// One row: a page, a command on it, and what the command asks before it weighs.
struct TGrowthRoad {
    using TStep = std::function<void(GrowthRoad&)>;

    // name: the row's part of the test's name (letters, digits and underscores); page: builds the
    // page the command works on, its window the active one afterwards; command: the command as the
    // user gives it (a menu item, a button, a dialog answered).
    TGrowthRoad(std::string rowName, TStep makePage, TStep giveCommand)
        : name(std::move(rowName)), page(std::move(makePage)), command(std::move(giveCommand)) {}
    // The answers to the questions the command asks before it weighs, in order (platform message box
    // codes: 1 OK, 2 Cancel, 3 Yes, 4 No).
    TGrowthRoad& Answering(std::vector<int> codes) {
        answers = std::move(codes);
        return *this;
    }
    // The most the command may really take, whatever it weighs, found on the page before the
    // command: for a command whose work is known to cost no more than what it makes.
    TGrowthRoad& HoldingAtMost(std::function<int64_t(GrowthRoad&)> bytes) {
        most = std::move(bytes);
        return *this;
    }

    // The row is the command's weighing `n` (from 0): the steps it weighs before that one, each a
    // command of its own that the user could give alone, pass without a limit.
    TGrowthRoad& MeasuringWeighing(int n) {
        measured = n;
        return *this;
    }

    std::string name;
    TStep page;
    TStep command;
    std::vector<int> answers;
    std::function<int64_t(GrowthRoad&)> most;
    int measured = 0;
};

// A row is named by its name in the test's messages.
inline void PrintTo(const TGrowthRoad& row, std::ostream* out) {
    *out << row.name;
}

// A row's command: an item of the main window's menus that asks for the rasterizing options first
// (the File menu's rasterizing, the layers combined), the options answered with OK.
TGrowthRoad::TStep Rasterizing(const char* item);

inline std::string GrowthRoadName(const testing::TestParamInfo<TGrowthRoad>& info) {
    return info.param.name;
}

class GrowthRoad : public ShellFixture, public testing::WithParamInterface<TGrowthRoad> {
public:
    static constexpr int64_t kMB = int64_t(1) << 20;

    // The ways a page's layer is painted: left empty, filled with one colour whole, or every pixel
    // of every tile different (nothing to pack).
    enum class TPaint { kEmpty, kFlat, kNoise };

    // A new page of w x h pixels at 600 dpi: one 32-bit layer on white.
    TMDIChild* Page(int w, int h) { return NewWindow(w, h); }
    // New document windows from now on take a frame of w x h, as beside the tool windows of a
    // large screen.
    void NewWindowsOf(int w, int h) {
        main_->childWidth = w;
        main_->childHeight = h;
        main_->SyncDocumentWindowHost();
    }
    TMDIChild* Active() const { return main_->GetActiveChild(); }
    CMangaEngine* Document() const { return Active()->document; }

    // A layer of the kind (CMangaLayer::kKind1 ...) added above the active one through the layer
    // window's menu, painted whole as asked; it is the active layer afterwards.
    CMangaLayer* AddLayer(uint8_t kind, TPaint paint) {
        static const char* const kItems[] = {"LayerAdd1Item", "LayerAdd8Item", "LayerAdd32Item",
                                             "LayerAddVectorItem"};
        EXPECT_TRUE(LayerMenu(kItems[kind & 3])) << kItems[kind & 3];
        CMangaLayer* layer = Document()->GetActiveLayer();
        Paint(layer, paint);
        return layer;
    }

    // Paints every tile of a grid: noise is one tile's worth of bytes that no packer can shorten in
    // every tile (each tile is packed alone), flat one value everywhere.
    template <class Grid>
    static void PaintTiles(Grid* grid, TPaint paint, uint32_t seed) {
        if (paint == TPaint::kEmpty) return;
        std::vector<uint8_t> noise(Grid::kTileBytes);
        for (uint8_t& b : noise) b = uint8_t((seed = seed * 22695477u + 1u) >> 24);
        for (int32_t r = 0; r < grid->tilesDown; ++r)
            for (int32_t c = 0; c < grid->tilesAcross; ++c) {
                auto* tile = grid->GetOrCreateTile(c, r);
                if (paint == TPaint::kNoise)
                    std::memcpy(tile->pixels, noise.data(), Grid::kTileBytes);
                else if constexpr (Grid::kIs32)
                    tile->Fill(0xFF808080u);
                else
                    tile->Fill(uint8_t(Grid::kIs8 ? 0x80 : 1));
            }
    }

    // Paints a raster layer whole, through its grid, as a long session of painting leaves it.
    void Paint(CMangaLayer* layer, TPaint paint) {
        if (paint == TPaint::kEmpty || !layer->IsRaster()) return;
        const uint32_t seed = 0x9E3779B9u ^ uint32_t(layer->id);
        if (layer->kind == CMangaLayer::kKind32)
            PaintTiles(&layer->tiles32, paint, seed);
        else if (layer->kind == CMangaLayer::kKind8)
            PaintTiles(&layer->tiles8, paint, seed);
        else
            PaintTiles(&layer->tiles1, paint, seed);
        layer->ResizeLevels();
        layer->mipmap32.RebuildLevels();
        layer->mipmap8.RebuildLevels();
        layer->mipmap1.RebuildLevels();
        NotifyLayerChanged(Document(), layer);
        platform::test::Pump();
    }

    // The page's selection: all of it.
    void SelectAll() { main_->ChooseMenuItem("SelectAllItem"); }
    bool Menu(const char* item) { return main_->ChooseMenuItem(item); }
    // An item of the layer window's menus, chosen as the user chooses it.
    bool LayerMenu(const char* name) { return FormMenu(FormLayer, name); }
    // An item of a tool window's menus, chosen as the user chooses it.
    bool FormMenu(platform::TForm* form, const char* name) {
        auto* item = dynamic_cast<platform::TMenuItem*>(form->FindComponent(name));
        if (!item) {
            ADD_FAILURE() << "no item " << name << " in " << form->Name();
            return false;
        }
        // The menu opens first, setting which of its items are offered.
        platform::TMenuItem* top = item;
        while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
        if (top != item) top->Click();
        for (platform::TMenuItem* p = item; p; p = p->Parent())
            if (!p->Enabled()) return false;
        item->Click();
        return true;
    }
    platform::MemoryClipboardStore& Clipboard() { return clipboard_; }

    // A 32-bit bitmap of w x h alone on the clipboard, as another program leaves a photograph there:
    // every pixel its own, opaque.
    void PutPicture(int32_t w, int32_t h) {
        platform::DibInfoHeader header;
        header.width = w;
        header.height = h;
        header.bitCount = 32;
        header.sizeImage = uint32_t(int64_t(w) * h * 4);
        std::vector<uint8_t> block(platform::kDibInfoHeaderSize + size_t(header.sizeImage));
        platform::WriteDibInfoHeader(header, block.data());
        uint32_t seed = 7;
        for (size_t i = platform::kDibInfoHeaderSize; i < block.size(); ++i)
            block[i] = (i & 3) == 3 ? 0xFF : uint8_t((seed = seed * 22695477u + 1u) >> 24);
        clipboard_.formats.clear();
        clipboard_.formats[platform::kClipboardDib] = std::move(block);
    }
    // Such a photograph pasted into the active vector layer: a picture object, current and selected,
    // the clipboard empty again.
    void PastePictureObject(int32_t w, int32_t h) {
        PutPicture(w, h);
        platform::PushScriptedMessageBoxAnswer(3);
        Menu("EditPasteItem");
        platform::ClearScriptedMessageBoxAnswers();
        clipboard_.formats.clear();
    }
    // An item of the object window's menu, the window shown as the user opens it (it offers its menu
    // only while it shows a vector layer).
    void ObjectMenu(const char* item) {
        FormObject->Show();
        platform::test::Pump();
        EXPECT_TRUE(FormMenu(FormObject, item)) << item;
    }

    // The PDF file the print rows print into; a row's page removes it, so that a print shows.
    static constexpr const char* kPrintedFile = "printed.pdf";

    // Every window's document and history, and the clipboard: what a refused command leaves alone.
    // Pixels are compared tile by tile, as the grids hold them.
    std::string State() const {
        std::ostringstream s;
        s << "windows=" << main_->MDIChildCount() << '\n';
        for (int i = 0; i < main_->MDIChildCount(); ++i) {
            auto* child = dynamic_cast<TMDIChild*>(main_->MDIChildren(i));
            if (!child || !child->document) continue;
            const CMangaEngine& d = *child->document;
            s << d.GetName() << " modified=" << d.modified << " canvas " << d.width << 'x' << d.height
              << " dpi=" << d.dpi << " active " << d.GetActiveLayerIndex() << ' ' << d.GetActiveSelectIndex()
              << '\n';
            for (int32_t k = 0; k < d.GetLayerCount(); ++k) {
                const CMangaLayer& l = *d.GetLayerAt(k);
                // The properties and objects, without the pixels DocumentState reads one by one.
                CMangaLayer props;
                props.CopyProperties(l, nullptr);
                s << "  " << testing_util::LayerState(props) << " ofs=" << l.prop.ofsx << ',' << l.prop.ofsy
                  << " tiles " << TilesHash(l.tiles32) << ' ' << TilesHash(l.tiles8) << ' '
                  << TilesHash(l.tiles1) << '\n';
            }
            for (int32_t k = 0; k < d.GetSelectCount(); ++k)
                s << "  select " << int(d.GetSelectAt(k)->shapeKind) << ' '
                  << TilesHash(d.GetSelectAt(k)->mask) << '\n';
            s << testing_util::HistoryState(child->undo);
        }
        // The files a row's command writes: a print into a PDF file.
        for (const char* name : {kPrintedFile}) {
            std::ifstream file(ShellFolder() + name, std::ios::binary | std::ios::ate);
            if (file) s << "file " << name << ": " << file.tellg() << " bytes\n";
        }
        for (const auto& [format, data] : clipboard_.formats)
            s << "clipboard " << format << ": " << data.size() << " bytes "
              << std::hash<std::string_view>()(
                     std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))
              << '\n';
        return s.str();
    }

protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::SetClipboardStoreForTesting(&clipboard_);
    }
    void TearDown() override {
        SetGrowthWatch(nullptr);
        platform::SetClipboardStoreForTesting(nullptr);
        ShellFixture::TearDown();
    }

    // The row's three runs, in a child process inside a memory group of its own; its problems, and
    // the kernel's ending it, fail the test.
    void RunRow(const TGrowthRoad& row) {
        const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
        const std::string name = "sorvel_growth_" + std::to_string(child ? getppid() : getpid());
        std::optional<platform::test::CMemoryGroups> groups;
        if (!child) {
            groups.emplace(name, 0, 0);
            if (!groups->Made())
                GTEST_SKIP() << "the commands are measured in a memory control group made for them, and none "
                                "can be made here: "
                             << groups->Why();
        }
        // Freed blocks go back to the heap at once, as in the normal build.
        const platform::test::CChildSanitizerOptions options(platform::test::kNoQuarantine);
        EXPECT_EXIT(
            {
                const std::string folder = platform::test::CMemoryGroups::FolderFor(name);
                std::string problems;
                if (!platform::test::CMemoryGroups::Enter(folder)) {
                    problems = "the child could not enter its memory group\n";
                } else {
                    SetWorkerThreadCount(kWorkers);
                    SetFilterThreadCount(kWorkers);
                    processors_ = KeepToProcessors(kWorkers);
                    platform::test::CGroupMeter meter(folder);
                    meter_ = &meter;
                    problems = RunsOf(row);
                    meter_ = nullptr;
                }
                if (testing::Test::HasFailure()) problems += "an expectation failed in the child\n";
                if (!problems.empty()) std::fprintf(stderr, "%s: %s\n", row.name.c_str(), problems.c_str());
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(problems.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        if (groups) {
            const platform::test::CGroupMeter meter(platform::test::CMemoryGroups::FolderFor(name));
            EXPECT_EQ(meter.Kills(), 0) << row.name << ": the kernel ended a process of the group for memory";
        }
        groups.reset();
    }

private:
    // Every thread of the process, the workers among them, runs from now on the processor the caller
    // runs on and the next ones it may use, `count` in all; answers how many. The kernel charges a
    // group's pages ahead in steps for each processor that takes them, so that threads working on
    // many processors make the group's count run ahead of its pages by a step for each: on a few it
    // runs ahead by a few steps at most (platform::test::kGroupChargeStep). Where the threads cannot
    // be kept, they run on every processor the program may use.
    static int KeepToProcessors(int count) {
        const int processor = sched_getcpu();
        cpu_set_t allowed, chosen;
        if (processor < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return platform::UsableProcessorCount();
        CPU_ZERO(&chosen);
        CPU_SET(processor, &chosen);
        int kept = 1;
        for (int i = 1; i < CPU_SETSIZE && kept < count; ++i) {
            const int next = (processor + i) % CPU_SETSIZE;
            if (CPU_ISSET(next, &allowed)) {
                CPU_SET(next, &chosen);
                ++kept;
            }
        }
        DIR* tasks = opendir("/proc/self/task");
        if (!tasks) return platform::UsableProcessorCount();
        while (const dirent* entry = readdir(tasks))
            if (const pid_t thread = pid_t(std::atoi(entry->d_name)); thread > 0)
                sched_setaffinity(thread, sizeof chosen, &chosen);
        closedir(tasks);
        return kept;
    }

    // The worker threads of the child: two, as on any machine of two processors or more.
    inline static const int32_t kWorkers = std::min<int32_t>(2, ProgramWorkerThreadCount());
    inline static int processors_ = 1;

    // The grid's size, and which tiles it holds with what bytes.
    template <class Grid>
    static std::string TilesHash(const Grid& grid) {
        size_t h = std::hash<int64_t>()(int64_t(grid.width) << 32 | grid.height);
        for (int32_t i = 0; i < grid.tileSlots; ++i) {
            const auto* tile = grid.tiles[i];
            const size_t bytes = tile ? std::hash<std::string_view>()(std::string_view(
                                            reinterpret_cast<const char*>(tile->pixels), Grid::kTileBytes))
                                      : 0;
            h = h * 1099511628211ull ^ (bytes + size_t(i) + 1);
        }
        return std::to_string(grid.width) + 'x' + std::to_string(grid.height) + ':' + std::to_string(h);
    }

    static std::string Megabytes(int64_t bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f MB", double(bytes) / double(kMB));
        return text;
    }

    // Moves the group's limit until the room the program reads (MemoryRoom: what the limit leaves
    // beyond the unwind reserve, and what the machine leaves beyond the desktop's margin) is `room`;
    // answers why it could not.
    static std::string PlaceRoom(int64_t room) {
        const int64_t used = meter_->Use();
        int64_t limit = used + std::max(room + platform::UnwindReserve(used + room), 2 * room);
        int64_t read = 0;
        for (int tries = 0; tries < 16; ++tries) {
            if (!meter_->SetLimit(limit)) return "the group's limit cannot be set to " + Megabytes(limit) + '\n';
            read = platform::MemoryRoom();
            if (std::abs(read - room) <= kPlaced) return std::string();
            limit += room - read;
            if (limit <= meter_->Use()) break;
        }
        return "the room could not be placed at " + Megabytes(room) + " (it reads " + Megabytes(read) +
               ": the machine's own room may be below the group's)\n";
    }

    // How near the room is placed to where a run wants it: a few pages, which the group's use moves
    // by between the placing and the command's reading.
    static constexpr int64_t kPlaced = 64 << 10;

    inline static TGrowthWatched watched_;
    // In the sanitizer's build, the room just above a command's need also holds the shadow its
    // blocks took in the free run: the shadow of a block at addresses the process has not used
    // before costs an eighth of it, which the normal build does not pay.
    inline static int64_t shadowAbove_ = 0;
    inline static platform::test::CGroupMeter* meter_ = nullptr;

    static void Watch(const TGrowthNeed& need) {
        if (watched_.weighings++ != watched_.measured) return;
        watched_.first = need;
        const int64_t total = need.need, step = kMB / 4 + total / 128;
        // The program reads the room after the heap gives its free pages back (platform::MemoryRoom),
        // and so does the room placed; with no limit placed the heap gives them back here, before
        // the use the peak counts from is read.
        platform::GiveHeapBack();
        // Just below by at least what the group's count may be off by: it runs ahead of the pages by
        // a charge step on each processor, and drops back as the kernel takes the steps back.
        if (watched_.room == TGrowthRoom::kBelow)
            watched_.trouble = PlaceRoom(std::max<int64_t>(total - std::max(step, ChargeSteps()), 1));
        // Just above, the group's count may also run ahead of the pages by a charge step on each
        // processor, and the program reads that count.
        if (watched_.room == TGrowthRoom::kAbove)
            watched_.trouble = PlaceRoom(total + step + shadowAbove_ + ChargeSteps());
        platform::test::CSanitizerShadowWatch::Start();
        meter_->StartPeak();
        watched_.usedAtWeighing = meter_->Use();
    }

    // What the last command took at its most beyond what the group used as it weighed, the
    // sanitizer's shadow left out; and that shadow.
    int64_t peak_ = 0, shadow_ = 0;

    // The pages of the files the rows wrote (pictures offered on the clipboard, pictures to open),
    // which the group holds in its cache, go back to the system: the room the program reads leaves
    // them out as pages the system takes back when it needs them, and a command that grows into them
    // would bring the group to its limit, where the system takes them back.
    static void DropCachedFiles() {
        DIR* folder = opendir(ShellFolder().c_str());
        if (!folder) return;
        while (const dirent* entry = readdir(folder)) {
            const int fd = open((ShellFolder() + entry->d_name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            fdatasync(fd);
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            close(fd);
        }
        closedir(folder);
    }

    // The command once, the room set as it weighs; answers whether it said "Not enough memory".
    // The kernel's ending a process of the group, or the group's reaching its limit, are problems.
    bool RunCommand(const TGrowthRoad& row, TGrowthRoom room, std::string* problems) {
        platform::test::Pump();
        // A person's pace: clear of the key guards of the menu commands.
        AdvanceClock(1000);
        platform::ClearShownMessageBoxes();
        platform::ClearScriptedMessageBoxAnswers();
        for (int answer : row.answers) platform::PushScriptedMessageBoxAnswer(answer);
        for (int i = 0; i < 8; ++i) platform::PushScriptedMessageBoxAnswer(1);
        DropCachedFiles();
        const int64_t kills = meter_->Kills(), reached = meter_->LimitReached();
        watched_ = TGrowthWatched();
        watched_.room = room;
        watched_.measured = row.measured;
        SetGrowthWatch(&GrowthRoad::Watch);
        row.command(*this);
        platform::test::Pump();
        shadow_ = platform::test::CSanitizerShadowWatch::Grown();
        peak_ = meter_->Peak() - watched_.usedAtWeighing - shadow_;
        meter_->SetLimit(0);
        SetGrowthWatch(nullptr);
        platform::ClearScriptedMessageBoxAnswers();
        *problems += watched_.trouble;
        if (meter_->Kills() != kills) *problems += "the kernel ended a process of the group for memory\n";
        if (meter_->LimitReached() != reached) *problems += "the group's use reached its limit\n";
        for (const platform::TShownMessageBox& box : platform::ShownMessageBoxes())
            if (box.text.find("Not enough memory") != std::string::npos) return true;
        return false;
    }

    // Closes every window and empties the clipboard, for the next run to start from nothing.
    void CloseAll() {
        for (int tries = 0; main_->MDIChildCount() > 0 && tries < 20; ++tries) {
            auto* child = dynamic_cast<TMDIChild*>(main_->MDIChildren(0));
            child->undo.Clear();
            child->document->modified = false;
            child->Close();
            platform::test::Pump();
        }
        clipboard_.formats.clear();
        // The tiles the closed pages gave back would make the next run's tiles cost nothing: each
        // run starts as the first did.
        FreeSpareTiles();
    }

    static std::string Shown() {
        std::string all;
        for (const platform::TShownMessageBox& box : platform::ShownMessageBoxes())
            all += "[" + box.text + "] ";
        return all;
    }

    std::string RunsOf(const TGrowthRoad& row) {
        std::string problems;
        // Free: what it asks for against what it takes.
        row.page(*this);
        const int64_t most = row.most ? row.most(*this) : INT64_MAX;
        const auto runFree = [&] {
            if (RunCommand(row, TGrowthRoom::kFree, &problems))
                problems += "refused with all the memory it wants: " + Shown() + '\n';
        };
        runFree();
        const TGrowthWatched free = watched_;
        if (free.weighings <= row.measured) return problems + "the command was never weighed: " + Shown() + '\n';
        const int64_t weighed = free.first.need;
        // Below the weighing, a peak may also stray by a sixteenth: the sanitizer's build measures
        // the same command a few hundred KB apart from run to run on a busy machine.
        const auto tookMore = [&] {
            return double(peak_) > double(weighed + ChargeSteps()) + double(peak_) / 16;
        };
        // Now and then a loaded machine reads a peak up to a megabyte above the command's own (the
        // sanitizer's shadow counted late, a worker's stack), never one below it: a peak above the
        // weighing is measured again on a new page, and the least of the readings counts. A command
        // that really takes more than it weighed does so every time.
        for (int again = 0; again < 2 && tookMore(); ++again) {
            const int64_t peak = peak_, shadow = shadow_;
            CloseAll();
            row.page(*this);
            runFree();
            if (peak < peak_) {
                peak_ = peak;
                shadow_ = shadow;
            }
        }
        shadowAbove_ = shadow_;
        const double ratio = peak_ > 0 ? double(weighed) / double(peak_) : 0;
        std::printf("%-34s weighed %9s  peak %9s  ratio %5.3f", (row.name + ':').c_str(), Megabytes(weighed).c_str(),
                    Megabytes(peak_).c_str(), ratio);
        if (platform::test::CSanitizerShadowWatch::kCounts) std::printf("  (sanitizer shadow %s left out)", Megabytes(shadow_).c_str());
        std::printf("\n");
        std::fflush(stdout);
        const std::string figures = "weighed " + Megabytes(weighed) + ", took at most " + Megabytes(peak_);
        if (tookMore()) problems += "it took more than it weighed: " + figures + '\n';
        if (double(weighed) > kMostOver * double(peak_) + double(ChargeSteps()))
            problems += "it weighed more than a quarter above what it took: " + figures + '\n';
        if (peak_ > most) problems += "it took more than its work costs (" + Megabytes(most) + "): " + figures + '\n';
        CloseAll();

        // Below: refused, nothing changed. A need smaller than what the group's count may be off by
        // (a new empty layer) cannot be placed below for certain: there, a run that was not refused
        // must have done its work instead.
        row.page(*this);
        const std::string state = State();
        const bool refused = RunCommand(row, TGrowthRoom::kBelow, &problems);
        if (!refused && weighed <= ChargeSteps()) {
            if (State() == state) problems += "neither refused nor done just below its need: " + Shown() + '\n';
            CloseAll();
            row.page(*this);
        } else {
            if (!refused)
                problems += "not refused just below its need: " + Shown() + '\n';
            else if (watched_.weighings <= row.measured)
                problems += "ran out of memory before it weighed\n";
            const std::string after = State();
            if (after != state)
                problems += "the refused command changed something\n--- before\n" + state + "--- after\n" + after;
        }

        // Above: done.
        if (RunCommand(row, TGrowthRoom::kAbove, &problems))
            problems += "ran out of memory just above its need: " + Shown() + '\n';
        if (State() == state) problems += "did nothing just above its need: " + Shown() + '\n';
        CloseAll();
        return problems;
    }

    // A weighing may lie this far above the peak it measures, and no further.
    static constexpr double kMostOver = 1.25;
    // What a group's count of its use may be off by: a charge step for each processor (those of
    // KeepToProcessors), so that a use read at one moment and a peak at another may differ by a
    // step for each that no page of the command made or freed.
    static int64_t ChargeSteps() { return platform::test::kGroupChargeStep * processors_; }

    platform::MemoryClipboardStore clipboard_;
};

inline TGrowthRoad::TStep Rasterizing(const char* item) {
    return [item](GrowthRoad& t) {
        platform::test::RunSoon([] { RasterizeOptionForm().BitBtnOk->Click(); });
        t.Menu(item);
    };
}

}  // namespace tavu
