// The program's windows on a desktop smaller than the one they were left on (a monitor unplugged),
// under real window managers: left on a large screen and started on smaller ones, every window comes
// wholly onto the screen with its title bar in the work area and none over another's title.
#include <gtest/gtest.h>

#include <map>
#include <string>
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

}  // namespace desktop_screens_test
