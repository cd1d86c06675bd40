// A command host over one test bench: the bench's controller is the active document window, and
// what the host is asked to do is counted.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "commands/command_host.h"
#include "commands/command_test_util.h"
#include "support/manga_system.h"

namespace tavu::testing_util {

// Holds the bench by pointer, so the bench must outlive the host's use.
struct TTestHost : CCommandHost {
    TCommandBench* bench = nullptr;
    int layouts = 0;
    int redraws = 0;
    uint32_t panels = 0;
    bool missingFonts = false;
    // The last document a command made, with its resolution and name.
    std::unique_ptr<CMangaEngine> made;
    int32_t madeDpi = 0;
    std::string madeName;

    // Installs itself at once for the whole program. Keep one alive at a time: a second would
    // replace it, and the first destroyed leaves none installed.
    explicit TTestHost(TCommandBench* b) : bench(b) { SetCommandHost(this); }
    ~TTestHost() override { SetCommandHost(nullptr); }

    CMangaSystem settings;
    CMangaSystem* GetSettings() override { return &settings; }
    // A null bench plays the case without an active document window.
    CMangaEvent* GetActiveController() override { return bench ? &bench->ev : nullptr; }
    // With no form the window serial is 0, so CActiveWindowMark tells windows apart by their
    // controller alone in these tests.
    platform::TForm* GetActiveWindow() override { return nullptr; }
    void LayoutDocumentWindow() override { ++layouts; }
    void RedrawCanvas() override { ++redraws; }
    // Bits gather until a test clears them: requests 0x1 and 0x8 leave 0x9, whatever their order
    // or number.
    void RefreshPanels(uint32_t p) override { panels |= p; }
    bool HasMissingFonts(CMangaEngine*) override { return missingFonts; }

    // Destroys the document made before, so pointers into it end here. The new one stays owned by
    // the host, and is kept with its resolution and name even when filling it then returns false.
    CMangaEngine* Make(int32_t dpi, const std::string& name) {
        made = std::make_unique<CMangaEngine>(nullptr, nullptr);
        madeDpi = dpi;
        madeName = name;
        return made.get();
    }
    bool NewDocumentFromTiles32(CImageTile32&& g, int32_t dpi) override {
        // Grids come without a name, so madeName becomes empty.
        return Make(dpi, "")->NewFromTiles32(std::move(g));
    }
    bool NewDocumentFromTiles8(CImageTile8&& g, int32_t dpi) override {
        return Make(dpi, "")->NewFromTiles8(std::move(g));
    }
    bool NewDocumentFromImage32(const CImage32& i, int32_t dpi, const std::string& n) override {
        return Make(dpi, n)->NewFromImage32(i);
    }
    bool NewDocumentFromImage8(const CImage8& i, int32_t dpi, const std::string& n) override {
        return Make(dpi, n)->NewFromImage8(i);
    }
    bool NewDocumentFromImage1(const CImage1& i, int32_t dpi, const std::string& n) override {
        return Make(dpi, n)->NewFromImage1(i);
    }
};

}  // namespace tavu::testing_util
