/*
 * Exercises growing, shrinking, homogenizing and mirroring of layers, and the undo record around a
 * filter. The first test calls the one-bit grid functions directly; the others run commands on a
 * bench, after drawing straight into the layer's grids so that the drawing itself leaves no undo
 * step. Where undo matters, a state taken before the command is compared with the state after it,
 * or after Undo.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "commands/command_test_util.h"
#include "commands/tiles1_morphology.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

TEST(LayerRegion, GrowAndShrinkOfOneBitLayersAgainstTheSquareRule) {
    CImageTile1 g;
    g.Resize(300, 300);
    g.SetPixel(50, 50, 1);
    // Radius 1 turns one pixel into a 3 by 3 square, and shrinking by the same radius brings back
    // exactly the pixel at (50, 50).
    ASSERT_TRUE(DilateTiles1(&g, 1, nullptr));
    EXPECT_EQ(g.GetPixelBounds().width, 3);
    EXPECT_EQ(g.GetPixelBounds().height, 3);
    ASSERT_TRUE(ErodeTiles1(&g, 1, nullptr));
    EXPECT_EQ(g.GetPixelBounds().width, 1);
    EXPECT_EQ(g.GetPixel(50, 50), 1);
    // A full tile spreads two pixels beyond it on every side, corners included.
    g.DeleteTiles();
    g.GetOrCreateTile(1, 1)->Fill(1);
    DilateTiles1(&g, 2, nullptr);
    const NRECT b = g.GetPixelBounds();
    // Tile (1, 1) starts at pixel 128 and is 128 wide, so growing by 2 gives 128 - 2 = 126 and 128
    // + 4 = 132.
    EXPECT_EQ(b.x, 126);
    EXPECT_EQ(b.width, 132);
    EXPECT_EQ(b.height, 132);
    EXPECT_EQ(g.GetPixel(126, 126), 1);
    // Shrinking clears the border of a fully drawn grid; a 2-pixel line disappears.
    CImageTile1 full;
    full.Resize(200, 200);
    // Rows 0 to 189 are full; below them only columns 100 and 101 are drawn, which makes the thin
    // line.
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x) full.SetPixel(x, y, x == 100 || x == 101 || y < 190 ? 1 : 0);
    ErodeTiles1(&full, 1, nullptr);
    // Pixels beyond the grid count as empty, so column 0 goes while column 1, with drawn
    // neighbours all round, stays. At (100, 195) the empty column 99 is within reach.
    EXPECT_EQ(full.GetPixel(0, 50), 0);
    EXPECT_EQ(full.GetPixel(1, 50), 1);
    EXPECT_EQ(full.GetPixel(100, 195), 0);
}

TEST(LayerRegion, CommandsRecordOnlyMonochromeLayersAndUndoExactly) {
    for (uint8_t kind : {CMangaLayer::kKind1, CMangaLayer::kKind8, CMangaLayer::kKind32}) {
        for (int command = 0; command < 3; ++command) {
            SCOPED_TRACE(testing::Message() << int(kind) << " " << command);
            TCommandBench b(300, 200, kind);
            for (int32_t x = 40; x < 60; ++x)
                for (int32_t y = 40; y < 60; ++y) {
                    // The block goes into all three grids, so the same setup serves whichever kind
                    // the layer has.
                    b.Layer()->tiles1.SetPixel(x, y, 1);
                    b.Layer()->tiles8.SetPixel(x, y, 100);
                    b.Layer()->tiles32.SetPixel(x, y, 0xff000000);
                }
            const std::string before = b.State();
            // On the one-bit layer the block spanning 40 to 59 grows to 37 to 62, or shrinks to 43
            // to 56, so neither result is empty or unchanged.
            if (command == 0) b.ev.CmdLayerExtend(nullptr, 3, nullptr);
            if (command == 1) b.ev.CmdLayerShrink(nullptr, 3, nullptr);
            if (command == 2) b.ev.CmdLayerHomogenize(nullptr, 255, nullptr);
            // Homogenize works on 8-bit layers only, while growing and shrinking also take one-bit
            // ones; a 32-bit layer must gain no undo step.
            const bool changes = kind == CMangaLayer::kKind8 || (kind == CMangaLayer::kKind1 && command != 2);
            EXPECT_EQ(b.undo.HasUndo(), changes);
            if (!changes) continue;
            EXPECT_NE(b.State(), before);
            b.Undo();
            EXPECT_EQ(b.State(), before);
        }
    }
}

TEST(LayerRegion, HiddenAndLockedLayersAreLeftAsTheyAre) {
    // Region, level and mirror commands of the layer window's Edit menu.
    const std::function<void(CMangaEvent&)> commands[] = {
        [](CMangaEvent& c) { c.CmdLayerExtend(nullptr, 3, nullptr); },
        [](CMangaEvent& c) { c.CmdLayerShrink(nullptr, 3, nullptr); },
        [](CMangaEvent& c) { c.CmdLayerHomogenize(nullptr, 255, nullptr); },
        [](CMangaEvent& c) { c.CmdMirrorLayer(nullptr); },
        [](CMangaEvent& c) { c.CmdUpsideDownLayer(nullptr); },
    };
    // Each pass sets just one property, visible to false or locked to true, so each has to stop
    // the commands by itself.
    for (const bool hidden : {true, false}) {
        for (size_t command = 0; command < std::size(commands); ++command) {
            SCOPED_TRACE(testing::Message() << (hidden ? "hidden " : "locked ") << command);
            TCommandBench b(300, 200, CMangaLayer::kKind8);
            // All five commands act on an 8-bit layer, and the block is off centre: mirroring
            // would move columns 40 to 59 to 240 to 259, so a command that ran would show.
            for (int32_t x = 40; x < 60; ++x)
                for (int32_t y = 40; y < 80; ++y) b.Layer()->tiles8.SetPixel(x, y, 100);
            (hidden ? b.Layer()->prop.visible : b.Layer()->prop.locked) = !hidden;
            const std::string before = b.State();
            commands[command](b.ev);
            EXPECT_TRUE(b.State() == before);
            EXPECT_FALSE(b.undo.HasUndo());
        }
    }
}

TEST(LayerRegion, HomogenizeBlendsBySelectionAndNeverErases) {
    TCommandBench b(300, 200, CMangaLayer::kKind8);
    b.Layer()->tiles8.SetPixel(10, 10, 100);
    b.Layer()->tiles8.SetPixel(20, 10, 100);
    b.Mask().SetPixel(10, 10, 128);
    b.Mask().SetPixel(11, 10, 128);
    b.ev.CmdLayerHomogenize(nullptr, 255, nullptr);
    // Half selected, the pixel moves about half way to the level: 100 + (255 - 100) * 128 / 255 is
    // about 177.8.
    EXPECT_NEAR(b.Layer()->tiles8.GetPixel(10, 10), 177, 1);
    // Selected but undrawn, so the level must not fill it.
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(11, 10), 0);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(20, 10), 100);  // outside the selection
    // A mask without tiles counts as no selection, so the next run covers the whole layer.
    b.Mask().DeleteTiles();
    b.ev.CmdLayerHomogenize(nullptr, 0, nullptr);  // level 0 counts as 1
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(20, 10), 1);
}

TEST(FilterFrame, RecordsAndRefreshesTheSelectedTilesInLayerCoordinates) {
    TCommandBench b(600, 300, CMangaLayer::kKind32);
    b.Layer()->tiles32.SetPixel(300, 10, 0xff00ff00);
    b.Mask().SetPixel(300, 10, 255);
    const std::string before = b.State();
    b.ev.BeginFilter(nullptr, "Filter (HSV)");
    EXPECT_EQ(b.LastCaption(), "Filter (HSV)");
    // Changed directly between the two calls, so Undo can restore the pixel only if BeginFilter
    // had already recorded its tile.
    b.Layer()->tiles32.SetPixel(300, 10, 0xff0000ff);
    b.ev.EndFilter();
    b.Undo();
    EXPECT_EQ(b.State(), before);
}

}  // namespace
