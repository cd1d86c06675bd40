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
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_fixture.h"
#include "commands/layer_commands.h"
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

    // A layer of the kind (CMangaLayer::kKind1 ...) added above the active one, painted whole as
    // asked; it is the active layer afterwards.
    CMangaLayer* AddLayer(uint8_t kind, TPaint paint) {
        TMDIChild* child = Active();
        AddLayerCommand(child->document, &child->undo, &child->view, kind);
        CMangaLayer* layer = child->document->GetActiveLayer();
        Paint(layer, paint);
        return layer;
    }

    // Paints a raster layer whole, through its grid, as a long session of painting leaves it.
    void Paint(CMangaLayer* layer, TPaint paint) {
        if (paint == TPaint::kEmpty || !layer->IsRaster()) return;
        uint32_t seed = 0x9E3779B9u ^ uint32_t(layer->id);
        auto next = [&seed] { return seed = seed * 22695477u + 1u; };
        const bool flat = paint == TPaint::kFlat;
        if (layer->kind == CMangaLayer::kKind32)
            PaintGrid(&layer->tiles32, [&] { return flat ? 0xFF808080u : 0xFF000000u | next() >> 8; });
        else if (layer->kind == CMangaLayer::kKind8)
            PaintGrid(&layer->tiles8, [&] { return flat ? uint8_t(0x80) : uint8_t(next() >> 24); });
        else
            PaintGrid(&layer->tiles1, [&] { return flat ? uint8_t(1) : uint8_t(next() >> 31); });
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
    bool LayerMenu(const char* name) {
        auto* item = dynamic_cast<platform::TMenuItem*>(FormLayer->FindComponent(name));
        if (!item) {
            ADD_FAILURE() << "no item " << name << " in the layer window";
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
    std::string State() const {
        std::ostringstream s;
        s << "windows=" << main_->MDIChildCount() << '\n';
        for (int i = 0; i < main_->MDIChildCount(); ++i) {
            auto* child = dynamic_cast<TMDIChild*>(main_->MDIChildren(i));
            if (!child || !child->document) continue;
            s << child->document->GetName() << " modified=" << child->document->modified << '\n'
              << testing_util::DocumentState(*child->document) << testing_util::HistoryState(child->undo);
        }
        for (const auto& [format, data] : clipboard_.formats) {
            uint64_t h = 1469598103934665603ull;
            for (uint8_t b : data) h = (h ^ b) * 1099511628211ull;
            s << "clipboard " << format << ": " << data.size() << " bytes " << h << '\n';
        }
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
    template <class Grid, class Value>
    static void PaintGrid(Grid* grid, Value value) {
        for (int32_t r = 0; r < grid->tilesDown; ++r)
            for (int32_t c = 0; c < grid->tilesAcross; ++c) {
                auto* tile = grid->GetOrCreateTile(c, r);
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 128; ++x) tile->SetPixel(x, y, value());
            }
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
        if (free.weighings == 0) return problems + "the command was never weighed\n";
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
