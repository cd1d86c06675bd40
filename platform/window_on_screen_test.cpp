// A window is moved onto the screen as little as it takes, its title bar into the work area; one too
// large for the screen is made smaller where the user may size it, and shows its title bar where not;
// windows moved so are told apart from windows the user left over one another.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window_on_screen.h"

namespace window_on_screen_test {

using platform::FitWindowOnScreen;
using platform::TRect;

TRect Box(int left, int top, int w, int h) {
    return {left, top, left + w, top + h};
}

TEST(WindowOnScreen, MovesAsLittleAsItTakes) {
    // 1366 x 768 with a bar of 30 along the top and one of 26 along the foot.
    const TRect screen = Box(0, 0, 1366, 768), work = Box(0, 30, 1366, 712);
    struct TCase {
        const char* what;
        TRect frame;
        int title;
        bool sizable;
        TRect expected;
    };
    const TCase cases[] = {
        {"inside: stays", Box(300, 200, 400, 300), 24, false, Box(300, 200, 400, 300)},
        {"at the corner, its title under the top bar", Box(0, 0, 250, 120), 24, false, Box(0, 30, 250, 120)},
        {"above the screen", Box(500, -200, 250, 120), 24, false, Box(500, 30, 250, 120)},
        {"past the right and lower edges", Box(1300, 700, 250, 120), 24, false, Box(1116, 648, 250, 120)},
        {"left of the screen", Box(-90, 300, 250, 120), 24, false, Box(0, 300, 250, 120)},
        {"over the foot's bar below its title: stays", Box(300, 600, 250, 160), 24, false,
         Box(300, 600, 250, 160)},
        {"without a title bar, over the foot's bar", Box(300, 700, 250, 60), 0, false,
         Box(300, 700, 250, 60)},
        {"too large, fixed: its title bar at the work area's corner", Box(-50, -50, 1500, 900), 24, false,
         Box(0, 30, 1500, 900)},
        {"too large, sizable: as large as the work area", Box(100, 100, 1500, 900), 24, true,
         Box(0, 30, 1366, 712)},
        {"too wide, sizable: only narrower", Box(100, 100, 1500, 300), 24, true, Box(0, 100, 1366, 300)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TRect r = FitWindowOnScreen(c.frame, c.title, screen, work, c.sizable);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.Width(), c.expected.Width());
        EXPECT_EQ(r.Height(), c.expected.Height());
    }
}

TEST(WindowOnScreen, TakesTheScreenItIsGivenAndAnyWorkArea) {
    // A second screen right of the first: a window left of it comes onto it.
    const TRect second = Box(1366, 0, 1600, 1000);
    EXPECT_EQ(FitWindowOnScreen(Box(1200, 0, 300, 200), 20, second, second, false), Box(1366, 0, 300, 200));
    // A work area reaching past the screen counts only where it lies on it; one with nothing on the
    // screen leaves all of the screen.
    EXPECT_EQ(
        FitWindowOnScreen(Box(1500, 900, 300, 200), 20, Box(0, 0, 1366, 768), Box(0, 0, 3000, 2000), false),
        Box(1066, 568, 300, 200));
    EXPECT_EQ(
        FitWindowOnScreen(Box(-10, -10, 300, 200), 20, Box(0, 0, 1366, 768), Box(2000, 0, 100, 100), false),
        Box(0, 0, 300, 200));
}

TEST(WindowOnScreen, TellsAnOverlapTheMovesMadeFromOneTheUserMade) {
    using platform::OverlapsAnew;
    const TRect strip = Box(0, 0, 1366, 50), lowerStrip = Box(0, 100, 1366, 50);
    struct TCase {
        const char* what;
        std::vector<TRect> before, after;
        TRect stripAfter;
        bool expected;
    };
    const TCase cases[] = {
        {"apart before and after", {Box(0, 100, 100, 100), Box(200, 100, 100, 100)},
         {Box(0, 60, 100, 100), Box(200, 60, 100, 100)}, strip, false},
        {"moved over one another", {Box(1400, 100, 100, 100), Box(1600, 100, 100, 100)},
         {Box(1266, 100, 100, 100), Box(1266, 150, 100, 100)}, strip, true},
        {"over one another already, as the user left them", {Box(0, 100, 100, 100), Box(50, 150, 100, 100)},
         {Box(0, 60, 100, 100), Box(50, 110, 100, 100)}, strip, false},
        {"moved into the strip", {Box(0, 100, 100, 100)}, {Box(0, 30, 100, 100)}, strip, true},
        {"the strip moved onto a window", {Box(0, 300, 100, 100)}, {Box(0, 300, 100, 100)}, Box(0, 280, 1366, 50),
         true},
        {"in the strip before too", {Box(0, 30, 100, 100)}, {Box(0, 40, 100, 100)}, lowerStrip, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OverlapsAnew(c.before, c.after, strip, c.stripAfter), c.expected);
    }
}

}  // namespace window_on_screen_test
