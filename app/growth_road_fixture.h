// The commands that make the program hold more, as a table: each row names a page and a command,
// and the test runs the row in a child process (this test program started again) three times.
// Without a limit, the command's weighing tells what it asks for (document/document_growth.h) and
// the counting operator new what it really held at its most from that moment: its need must cover
// that and not lie far above it. With the room held just below what it asks for, it must be refused
// with "Not enough memory" and leave every window's document, its layers and undo history, and the
// clipboard as they were. With the room just above, it must do its work without running out. The
// child must end normally each time.
//
// The room is set as the command weighs (SetGrowthWatch): the ceiling of the counting operator new
// (platform/test_memory_limit.h), which MemoryRoom sees, is placed at the weighing's total beyond
// what the process holds at that moment, so that what the command made before it weighed (a picture
// read from the clipboard) is part of what the room already holds, as on a machine.
//
// Rows of another file join the table with
//   INSTANTIATE_TEST_SUITE_P(TheirName, GrowthRoad, testing::ValuesIn(theirRows), GrowthRoadName);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell_fixture.h"
#include "document/document_growth.h"
#include "document/document_test_state.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "panels/layers/form_layer.h"
#include "platform/clipboard.h"
#include "platform/forms_menus.h"
#include "platform/services_message_box.h"
#include "platform/test_memory_limit.h"

namespace tavu {

class GrowthRoad;

// How the test sets the room as a command weighs, and what it saw of the weighing.
enum class TGrowthRoom { kFree, kBelow, kAbove };
struct TGrowthWatched {
    TGrowthRoom room = TGrowthRoom::kFree;
    int weighings = 0;
    // The first weighing of the command, and what the process held as it weighed.
    TGrowthNeed first;
    int64_t heldAtWeighing = 0;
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
    // How far above what the command really held its need may lie: need <= factor x peak + 8 MB.
    TGrowthRoad& Over(double factor) {
        over = factor;
        return *this;
    }

    // The most the command may really hold, whatever it weighs, found on the page before the
    // command: for a command whose work is known to cost no more than what it makes.
    TGrowthRoad& HoldingAtMost(std::function<int64_t(GrowthRoad&)> bytes) {
        most = std::move(bytes);
        return *this;
    }

    std::string name;
    TStep page;
    TStep command;
    std::vector<int> answers;
    double over = 2.0;
    std::function<int64_t(GrowthRoad&)> most;
};

// A row is named by its name in the test's messages.
inline void PrintTo(const TGrowthRoad& row, std::ostream* out) {
    *out << row.name;
}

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

    // The row's three runs, in a child process; its problems fail the test.
    void RunRow(const TGrowthRoad& row) {
        EXPECT_EXIT(
            {
                std::string problems = RunsOf(row);
                if (testing::Test::HasFailure()) problems += "an expectation failed in the child\n";
                if (!problems.empty()) std::fprintf(stderr, "%s: %s\n", row.name.c_str(), problems.c_str());
                std::fflush(stderr);
                std::_Exit(problems.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }

private:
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

    inline static TGrowthWatched watched_;

    static void Watch(const TGrowthNeed& need) {
        if (watched_.weighings++ > 0) return;
        watched_.first = need;
        watched_.heldAtWeighing = platform::test::AllocatedBytes();
        platform::test::ResetPeakAllocated();
        const int64_t total = need.Total(), step = kMB / 4 + total / 128;
        if (watched_.room == TGrowthRoom::kBelow)
            platform::test::LimitAllocations(std::max<int64_t>(total - step, 1));
        if (watched_.room == TGrowthRoom::kAbove) platform::test::LimitAllocations(total + step);
    }

    // The command once, the room set as it weighs; answers whether it said "Not enough memory".
    bool RunCommand(const TGrowthRoad& row, TGrowthRoom room) {
        platform::test::Pump();
        // A person's pace: clear of the key guards of the menu commands.
        AdvanceClock(1000);
        platform::ClearShownMessageBoxes();
        platform::ClearScriptedMessageBoxAnswers();
        for (int answer : row.answers) platform::PushScriptedMessageBoxAnswer(answer);
        for (int i = 0; i < 8; ++i) platform::PushScriptedMessageBoxAnswer(1);
        watched_ = TGrowthWatched();
        watched_.room = room;
        SetGrowthWatch(&GrowthRoad::Watch);
        row.command(*this);
        platform::test::Pump();
        platform::test::LimitAllocations(0);
        SetGrowthWatch(nullptr);
        platform::ClearScriptedMessageBoxAnswers();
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
    }

    static std::string Shown() {
        std::string all;
        for (const platform::TShownMessageBox& box : platform::ShownMessageBoxes())
            all += "[" + box.text + "] ";
        return all;
    }

    std::string RunsOf(const TGrowthRoad& row) {
        std::string problems;
        auto megabytes = [](int64_t bytes) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f MB", double(bytes) / double(kMB));
            return std::string(text);
        };
        // Free: what it asks for against what it holds.
        row.page(*this);
        const int64_t most = row.most ? row.most(*this) : INT64_MAX;
        const int64_t before = platform::test::AllocatedBytes();
        if (RunCommand(row, TGrowthRoom::kFree))
            problems += "refused with all the memory it wants: " + Shown() + '\n';
        const TGrowthWatched free = watched_;
        const int64_t peak = platform::test::PeakAllocatedBytes() - free.heldAtWeighing;
        if (free.weighings == 0) return problems + "the command was never weighed: " + Shown() + '\n';
        const std::string figures = "need " + megabytes(free.first.need) + " + margin " +
                                    megabytes(free.first.margin) + ", held at most " + megabytes(peak) +
                                    " (" + megabytes(platform::test::AllocatedBytes() - before) + " kept)";
        std::fprintf(stderr, "%s: %s\n", row.name.c_str(), figures.c_str());
        if (peak > free.first.need) problems += "it held more than it weighed: " + figures + '\n';
        if (double(free.first.need) > row.over * double(peak) + 8 * kMB)
            problems += "it weighed far more than it held: " + figures + '\n';
        if (peak > most)
            problems += "it held more than its work costs (" + megabytes(most) + "): " + figures + '\n';
        CloseAll();

        // Below: refused, nothing changed.
        row.page(*this);
        const std::string state = State();
        if (!RunCommand(row, TGrowthRoom::kBelow))
            problems += "not refused just below its need: " + Shown() + '\n';
        else if (watched_.weighings == 0)
            problems += "ran out of memory before it weighed\n";
        const std::string after = State();
        if (after != state)
            problems += "the refused command changed something\n--- before\n" + state + "--- after\n" + after;

        // Above: done.
        if (RunCommand(row, TGrowthRoom::kAbove))
            problems += "ran out of memory just above its need: " + Shown() + '\n';
        if (State() == state) problems += "did nothing just above its need: " + Shown() + '\n';
        CloseAll();
        return problems;
    }

    platform::MemoryClipboardStore clipboard_;
};

}  // namespace tavu
