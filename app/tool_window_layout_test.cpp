// The layout of the tool windows on the screens people use, with and without window frames: no
// two windows overlap, all fit the area, and the documents keep most of the width.
#include "app/tool_window_layout.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

bool Overlap(const NRECT& a, const NRECT& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// The windows' sizes as the program makes them, each grown by a frame.
void Sizes(int32_t frameW, int32_t frameH, NRECT out[kToolWindowCount]) {
    const struct {
        TToolWindowSlot slot;
        int32_t w, h;
    } kWindows[] = {{kToolNavi, 230, 200},    {kToolLayer, 230, 280},       {kToolObject, 212, 225},
                    {kToolBrush, 212, 220},   {kToolBrushControl, 212, 83}, {kToolColor, 206, 136},
                    {kToolPalette, 206, 100}, {kToolToolbar, 48, 349},      {kToolControl, 185, 141},
                    {kToolAlign, 185, 31}};
    for (const auto& w : kWindows) out[w.slot] = NRECT(0, 0, w.w + frameW, w.h + frameH);
}

TEST(ToolWindowLayout, NothingOverlapsAndEverythingFitsOnCommonScreens) {
    const struct {
        int32_t screenW, screenH, frameW, frameH;
    } cases[] = {{1600, 1000, 0, 0}, {1600, 1000, 4, 26}, {1920, 1080, 0, 0}, {1920, 1080, 4, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screenW << "x" << c.screenH << " frame " << c.frameW << "," << c.frameH);
        // Below the main window's title and menu bars, above its status bar.
        const NRECT area(0, 55, c.screenW - 2, c.screenH - 24 - 24 - 55);
        NRECT sizes[kToolWindowCount];
        Sizes(c.frameW, c.frameH, sizes);
        const TToolWindowLayout layout = LayOutToolWindows(area, sizes);
        for (int i = 0; i < kToolWindowCount; ++i) {
            const NRECT& r = layout.windows[i];
            EXPECT_EQ(r.width, sizes[i].width) << i;
            EXPECT_EQ(r.height, sizes[i].height) << i;
            EXPECT_TRUE(area.ContainsRect(r)) << i << " at " << r.x << "," << r.y;
            EXPECT_FALSE(Overlap(r, layout.free)) << i;
            for (int j = i + 1; j < kToolWindowCount; ++j)
                EXPECT_FALSE(Overlap(r, layout.windows[j])) << i << " and " << j;
        }
        // The documents get everything left of the tool palette: all but 500 pixels.
        EXPECT_EQ(layout.free.x, 0);
        EXPECT_GE(layout.free.width, c.screenW - 2 - 230 - 212 - 48 - 3 * 2 - 3 * c.frameW - 2);
        // The navigator at the top right, the layer window at the bottom right.
        EXPECT_EQ(layout.windows[kToolNavi].Right(), area.Right());
        EXPECT_EQ(layout.windows[kToolNavi].y, area.y);
        EXPECT_EQ(layout.windows[kToolLayer].Bottom(), area.Bottom());
    }
}

TEST(ToolWindowLayout, AColumnTooTallForTheAreaRunsPastTheBottomWithoutOverlapping) {
    const NRECT area(0, 30, 790, 500);
    NRECT sizes[kToolWindowCount];
    Sizes(0, 0, sizes);
    sizes[kToolPalette] = NRECT();  // an absent window takes no room
    const TToolWindowLayout layout = LayOutToolWindows(area, sizes);
    EXPECT_TRUE(layout.windows[kToolPalette].IsEmpty());
    for (int i = 0; i < kToolWindowCount; ++i)
        for (int j = i + 1; j < kToolWindowCount; ++j)
            EXPECT_FALSE(Overlap(layout.windows[i], layout.windows[j])) << i << " and " << j;
    // The brush size window sits right under the colour window, the rest below it.
    EXPECT_EQ(layout.windows[kToolBrushControl].y, layout.windows[kToolColor].Bottom() + 2);
}

}  // namespace
}  // namespace tavu
