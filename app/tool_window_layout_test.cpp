// The layout of the tool windows on the screens people use, with the windows' own sizes and the
// frames that window managers add: no two windows overlap, all fit the area, and the documents keep
// the rest of the width.
#include "app/tool_window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell_fixture.h"

namespace tavu {
namespace {

bool Overlap(const NRECT& a, const NRECT& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

void ExpectApart(const TToolWindowLayout& layout) {
    for (int i = 0; i < kToolWindowCount; ++i)
        for (int j = i + 1; j < kToolWindowCount; ++j)
            EXPECT_FALSE(Overlap(layout.windows[i], layout.windows[j])) << i << " and " << j;
}

class ToolWindowLayoutTest : public ShellFixture {
protected:
    // The outer sizes of the program's tool windows as they are made, each grown by a frame.
    void Sizes(int32_t frameW, int32_t frameH, NRECT out[kToolWindowCount]) {
        for (int i = 0; i < kToolWindowCount; ++i) {
            const platform::TForm* form = main_->toolHooks.windows[i].form;
            ASSERT_NE(form, nullptr) << i;
            out[i] = NRECT(0, 0, form->ClientWidth() + frameW, form->ClientHeight() + frameH);
        }
    }
};

TEST_F(ToolWindowLayoutTest, NothingOverlapsAndEverythingFitsOnCommonScreens) {
    const struct {
        int32_t screenW, screenH;
        int32_t minFree;  // what the documents keep at least
    } screens[] = {{1366, 768, 380}, {1600, 1000, 850}, {1920, 1080, 1200}};
    // No frames (no window manager), a thin one, and a tall title bar.
    const struct {
        int32_t w, h;
    } frames[] = {{0, 0}, {2, 21}, {10, 38}};
    for (const auto& screen : screens) {
        for (const auto& frame : frames) {
            SCOPED_TRACE(testing::Message() << screen.screenW << "x" << screen.screenH << " frame " << frame.w
                                            << "," << frame.h);
            // Below the main window's title and menu bars, above its status bar and a desktop panel.
            const NRECT area(0, 55, screen.screenW - 2, screen.screenH - 24 - 24 - 55);
            NRECT sizes[kToolWindowCount];
            Sizes(frame.w, frame.h, sizes);
            const TToolWindowLayout layout = LayOutToolWindows(area, sizes);
            for (int i = 0; i < kToolWindowCount; ++i) {
                const NRECT& r = layout.windows[i];
                EXPECT_EQ(r.width, sizes[i].width) << i;
                EXPECT_EQ(r.height, sizes[i].height) << i;
                EXPECT_TRUE(area.ContainsRect(r)) << i << " at " << r.x << "," << r.y << " " << r.width << "x"
                                                  << r.height;
                EXPECT_FALSE(Overlap(r, layout.free)) << i;
            }
            ExpectApart(layout);
            EXPECT_EQ(layout.free.x, 0);
            EXPECT_GE(layout.free.width, screen.minFree);
            EXPECT_EQ(layout.free.height, area.height);
        }
    }
}

TEST_F(ToolWindowLayoutTest, OnAWideScreenRelatedWindowsStandTogether) {
    const NRECT area(0, 55, 1918, 1080 - 24 - 24 - 55);
    NRECT sizes[kToolWindowCount];
    Sizes(2, 21, sizes);
    const TToolWindowLayout layout = LayOutToolWindows(area, sizes);
    const NRECT* w = layout.windows;
    // The navigator at the top right, the snap window and the tool options under it.
    EXPECT_EQ(w[kToolNavi].Right(), area.Right());
    EXPECT_EQ(w[kToolNavi].y, area.y);
    EXPECT_EQ(w[kToolAlign].y, w[kToolNavi].Bottom() + 2);
    EXPECT_EQ(w[kToolControl].y, w[kToolAlign].Bottom() + 2);
    // The palettes under the colour window, the brush window under the brush size window.
    EXPECT_EQ(w[kToolPalette].y, w[kToolColor].Bottom() + 2);
    EXPECT_EQ(w[kToolBrush].y, w[kToolBrushControl].Bottom() + 2);
}

TEST_F(ToolWindowLayoutTest, WindowsThatFindNoRoomRunPastTheBottomApart) {
    const NRECT area(0, 30, 790, 500);
    NRECT sizes[kToolWindowCount];
    Sizes(0, 0, sizes);
    sizes[kToolPalette] = NRECT();  // an absent window takes no room
    const TToolWindowLayout layout = LayOutToolWindows(area, sizes);
    EXPECT_TRUE(layout.windows[kToolPalette].IsEmpty());
    ExpectApart(layout);
    for (int i = 0; i < kToolWindowCount; ++i) {
        if (i == kToolPalette) continue;
        EXPECT_GE(layout.windows[i].x, area.x) << i << ": none goes off the left of the area";
        EXPECT_GE(layout.windows[i].y, area.y) << i;
    }
}

TEST_F(ToolWindowLayoutTest, OnAScreenTooSmallTheSizableWindowsAreMadeLowerToFit) {
    // 800 x 600 below the main window's bars, with a thin frame: too small at the windows' own sizes.
    const NRECT area(0, 55, 798, 600 - 24 - 24 - 55);
    NRECT sizes[kToolWindowCount];
    Sizes(2, 21, sizes);
    int32_t lowest[kToolWindowCount];
    for (int i = 0; i < kToolWindowCount; ++i)
        lowest[i] = main_->toolHooks.windows[i].form->UserSizable() ? std::min(sizes[i].height, kLowestToolWindow)
                                                                     : sizes[i].height;
    const TToolWindowLayout layout = LayOutToolWindows(area, sizes, lowest);
    bool lowered = false;
    for (int i = 0; i < kToolWindowCount; ++i) {
        const NRECT& r = layout.windows[i];
        EXPECT_TRUE(area.ContainsRect(r)) << i << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_EQ(r.width, sizes[i].width) << i;
        EXPECT_LE(r.height, sizes[i].height) << i;
        EXPECT_GE(r.height, lowest[i]) << i;
        lowered = lowered || r.height < sizes[i].height;
    }
    EXPECT_TRUE(lowered) << "the area was not too small: the case shows nothing";
    ExpectApart(layout);
}

}  // namespace
}  // namespace tavu
