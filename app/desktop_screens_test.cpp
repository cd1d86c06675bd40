// The program's windows on a desktop that is not the one they were left on, and on a busy desktop,
// under real window managers: left on a large screen and started on smaller ones (a monitor
// unplugged), every window comes wholly onto the screen with its title bar in the work area and none
// over another's title; and started again and again under fluxbox while a second program beside it
// opens and closes dialogs, no window grows or shrinks by its frame or moves.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "app/desktop_session.h"

// A namespace of its own: the tests of the folder are compiled together.
namespace desktop_screens_test {

using namespace desktop_session;
// Other tests compiled beside these see the platform layer's rectangle.
using desktop_session::TRect;

class DesktopScreens : public DesktopSession {
protected:
    // Every window wholly on the screen with its title bar (or the caption it draws itself, at its top)
    // in the work area; no window over another's title bar, nor over the main window's menu bar.
    static void ExpectWhollyOnTheScreen(const TDesktop& desktop, const std::map<std::string, TWindow>& windows) {
        const TRect screen = desktop.Screen(), work = desktop.WorkArea();
        const auto inside = [](const TRect& r, const TRect& in) {
            return r.x >= in.x && r.y >= in.y && r.x + r.w <= in.x + in.w && r.y + r.h <= in.y + in.h;
        };
        // The strip at the top of each window that nothing may cover.
        const auto strip = [](const std::string& title, const TWindow& w) {
            if (title == kMainTitle) return TRect{w.frame.x, w.frame.y, w.frame.w, w.client.y - w.frame.y + 20};
            return TRect{w.frame.x, w.frame.y, w.frame.w, w.titleHeight > 0 ? w.titleHeight : 20};
        };
        for (const auto& [title, w] : windows) {
            EXPECT_TRUE(inside(w.frame, screen)) << title << " at " << w.frame << " is not wholly on the " << screen
                                                 << " screen";
            EXPECT_TRUE(inside(strip(title, w), work))
                << title << " at " << w.frame << " has its title bar outside the work area " << work;
            if (title == kMainTitle) continue;
            for (const auto& [other, o] : windows) {
                if (other == title) continue;
                EXPECT_FALSE(w.frame.Meets(strip(other, o)))
                    << title << " at " << w.frame << " covers the title of " << other << " at " << o.frame;
            }
        }
    }

    // Starts the program with fresh settings on a 1600 x 1000 screen and quits it, then starts it with
    // the settings that start left on each smaller screen.
    void FromALargeScreenToSmallerOnes(TManager manager) {
        {
            TDesktop large(1600, 1000, manager);
            ASSERT_TRUE(large.Ready()) << "no X server with the window manager could be started";
            Start(large);
            Quit(large);
        }
        ASSERT_FALSE(HasFailure());
        Shell("cp -r '" + folder_ + "/config' '" + folder_ + "/large'");
        for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1024, 700}}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            Shell("rm -rf '" + folder_ + "/config' && cp -r '" + folder_ + "/large' '" + folder_ + "/config'");
            TDesktop small(width, height, manager);
            ASSERT_TRUE(small.Ready()) << "no X server with the window manager could be started";
            ExpectWhollyOnTheScreen(small, Start(small));
            Quit(small);
        }
    }
};

TEST_F(DesktopScreens, WindowsLeftOnALargeScreenComeOntoSmallerOnesUnderOpenbox) {
    FromALargeScreenToSmallerOnes(TManager::Openbox);
}

TEST_F(DesktopScreens, WindowsLeftOnALargeScreenComeOntoSmallerOnesUnderIcewm) {
    FromALargeScreenToSmallerOnes(TManager::Icewm);
}

TEST_F(DesktopScreens, WindowsLeftOnALargeScreenComeOntoSmallerOnesUnderFluxbox) {
    FromALargeScreenToSmallerOnes(TManager::Fluxbox);
}

// A second program on the same processor, on a desktop of its own, opening and closing a dialog over
// and over for the life of the object: the window system and the window managers' answers then come
// at moments busy loops alone do not give them.
class TBusyProgram {
public:
    TBusyProgram(const std::string& folder) : desktop_(800, 600, TManager::None) {
        if (!desktop_.Ready()) return;
        Shell("mkdir -p '" + folder + "/config' '" + folder + "/runtime' && chmod 700 '" + folder + "/runtime'");
        program_ = Spawn({SORVEL_PROGRAM}, {{"DISPLAY", desktop_.Display()},
                                            {"XDG_CONFIG_HOME", folder + "/config"},
                                            {"XDG_RUNTIME_DIR", folder + "/runtime"},
                                            {"ASAN_OPTIONS", "detect_leaks=0"},
                                            {"QT_QPA_PLATFORM", ""},
                                            {"WAYLAND_DISPLAY", ""}});
        driver_ = std::thread([this] {
            while (!stop_) {
                const std::string main = desktop_.X("xdotool search --limit 1 --name '^Sorvel$'");
                if (main.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    continue;
                }
                // File > New, then closed: the dialog comes, is laid out and goes.
                desktop_.X("xdotool windowfocus --sync " + main.substr(0, main.find('\n')) +
                           " key ctrl+n sleep 0.3 key Escape sleep 0.1");
            }
        });
    }
    ~TBusyProgram() {
        stop_ = true;
        if (driver_.joinable()) driver_.join();
        Stop(program_);
    }
    bool Ready() const { return desktop_.Ready() && program_ > 0; }

private:
    TDesktop desktop_;
    pid_t program_ = -1;
    std::atomic<bool> stop_{false};
    std::thread driver_;
};

// Six starts under fluxbox beside the busy program, with the settings each start leaves: every window
// comes back at the size and place it had as the program ended, never grown or shrunk by its frame.
TEST_F(DesktopScreens, PlacesComeBackUnderFluxboxBesideABusyProgram) {
    TLoad load(0);
    TBusyProgram other(folder_ + "/other");
    ASSERT_TRUE(other.Ready()) << "the second program could not be started";
    TDesktop desktop(1600, 1000, TManager::Fluxbox);
    ASSERT_TRUE(desktop.Ready()) << "no X server with fluxbox could be started";
    SixStarts(desktop, "fluxbox beside a busy program", [&](const std::map<std::string, TWindow>& windows, int start) {
        if (start == 1) ExpectWhollyOnTheScreen(desktop, windows);
    });
}

}  // namespace desktop_screens_test
