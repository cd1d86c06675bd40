/*
 * Runs the fill, clear, border, colour range and trim commands and checks pixels, flags and undo.
 * A test builds a TCommandBench from a canvas size and a layer kind, writes ink into the layer
 * tiles and a selection into the mask, calls commands on ev, then reads the tiles, the mask or the
 * State() text. An empty mask means no selection: fill and clear then take the whole layer, while
 * border and trim refuse. The key source set in the colour range test lives outside the bench and
 * has to be reset.
 */
#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "document/event_flags.h"
#include "support/key_down.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

using testing_util::kRed, testing_util::kWhite;

// Selects a solid 50 x 50 square, columns and rows 50 to 99, at full strength 255; the columns
// expected in the tests below are counted from these edges.
void Ring(CImageTile8& m) {
    for (int32_t y = 50; y < 100; ++y)
        for (int32_t x = 50; x < 100; ++x) m.SetPixel(x, y, 255);
}

// Runs six commands on each of three layer kinds. Commands 1 to 3 become border modes 0 to 2,
// while 4 and 5 are the same clear with and without a selection.
TEST(SelectionFill, FillBorderClearAndFillAreUndoneExactly) {
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        for (int32_t command = 0; command < 6; ++command) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " command " << command);
            TCommandBench b(300, 200, kind);
            // Ink goes into all three tile sets, so the layer holds some whichever kind is active.
            // (60, 60) lies inside the square: without it the clears would have nothing to remove
            // and the state would not change.
            b.Layer()->tiles32.SetPixel(60, 60, 0x80123456);
            b.Layer()->tiles8.SetPixel(60, 60, 90);
            b.Layer()->tiles1.SetPixel(60, 60, 1);
            if (command != 5) Ring(b.Mask());
            const std::string before = b.State();
            uint32_t flags = 0;
            switch (command) {
                case 0:
                    flags = b.ev.CmdFillSelected(nullptr, kRed);
                    break;
                case 1:
                case 2:
                case 3:
                    flags = b.ev.CmdFillBorder(nullptr, kRed, command - 1, 3, nullptr);
                    break;
                case 4:
                    flags = b.ev.CmdClearSelected(nullptr);
                    break;
                default:
                    flags = b.ev.CmdClearSelected(nullptr);  // nothing selected: the whole layer
                    break;
            }
            EXPECT_EQ(flags, uint32_t(kEventLayerList | kEventNaviLayout | kEventCanvasLayout));
            EXPECT_NE(b.State(), before);
            b.Undo();
            EXPECT_EQ(b.State(), before);
        }
    }
}

TEST(SelectionFill, BorderBands) {
    // Mode 0 paints inward from the edge, mode 1 outward, and mode 2 straddles it with an odd
    // pixel going outside: width 1 gives column 49 alone, width 2 gives 49 and 50.
    const struct {
        int32_t mode, width;
        int32_t firstPainted, lastPainted;  // along row 75, the selection spanning columns 50..99
    } cases[] = {{0, 3, 50, 52}, {1, 3, 47, 49}, {2, 1, 49, 49}, {2, 2, 49, 50}};
    for (const auto& c : cases) {
        TCommandBench b(300, 200, CMangaLayer::kKind8);
        Ring(b.Mask());
        b.ev.CmdFillBorder(nullptr, 0xff000000, c.mode, c.width, nullptr);
        for (int32_t x = 40; x < 60; ++x)
            EXPECT_EQ(b.Layer()->tiles8.GetPixel(x, 75), x >= c.firstPainted && x <= c.lastPainted ? 255 : 0)
                << c.mode << "/" << c.width << " x=" << x;
    }
    // Inside with a width beyond half the selection: the whole selection.
    TCommandBench b(300, 200, CMangaLayer::kKind8);
    Ring(b.Mask());
    b.ev.CmdFillBorder(nullptr, 0xff000000, 0, 40, nullptr);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(75, 75), 255);
}

TEST(SelectionFill, ColoursDepthsAndProtectAlpha) {
    TCommandBench b(200, 200, CMangaLayer::kKind32);
    b.Layer()->tiles32.SetPixel(5, 5, 0x40102030);
    b.Layer()->prop.protectAlpha = true;
    b.ev.CmdFillSelected(nullptr, kRed);  // nothing selected, alpha kept
    // Only the colour bits change: 0x40102030 becomes 0x40ff0000, and the empty neighbour stays
    // transparent.
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(5, 5), 0x40ff0000u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(6, 5) >> 24, 0u);
    b.Layer()->prop.protectAlpha = false;
    b.ev.CmdFillSelected(nullptr, kRed);
    // Tile (1, 1) starts at pixel 128, so its pixel 127 is canvas pixel 255 on a canvas of 200:
    // with no selection, whole tiles are filled.
    EXPECT_EQ(b.Layer()->tiles32.GetTile(1, 1)->GetPixel(127, 127), kRed);  // past the canvas edge too

    // Protect alpha also holds for the border.
    TCommandBench p(200, 200, CMangaLayer::kKind32);
    Ring(p.Mask());
    p.Layer()->prop.protectAlpha = true;
    p.ev.CmdFillBorder(nullptr, kRed, 1, 2, nullptr);
    EXPECT_EQ(p.Layer()->tiles32.GetPixel(49, 75) >> 24, 0u);

    TCommandBench g(200, 200, CMangaLayer::kKind8);
    g.Layer()->tiles8.SetPixel(70, 70, 200);
    Ring(g.Mask());
    g.ev.CmdFillSelected(nullptr, kWhite);  // white is no ink
    EXPECT_EQ(g.Layer()->tiles8.GetPixel(70, 70), 0);

    TCommandBench one(200, 200, CMangaLayer::kKind1);
    // A 1-bit layer takes ink from a mask value of 128 up; 127 leaves the pixel empty.
    one.Mask().SetPixel(10, 10, 127);
    one.Mask().SetPixel(11, 10, 128);
    one.ev.CmdFillSelected(nullptr, kWhite);  // the colour plays no part
    EXPECT_EQ(one.Layer()->tiles1.GetPixel(10, 10), 0);
    EXPECT_EQ(one.Layer()->tiles1.GetPixel(11, 10), 1);
}

TEST(SelectionFill, RefusalsAndVectorLayers) {
    TCommandBench b(200, 200, CMangaLayer::kKind32);
    const std::string before = b.State();
    b.Layer()->prop.locked = true;
    EXPECT_EQ(b.ev.CmdFillSelected(nullptr, kRed), 0u);
    EXPECT_EQ(b.ev.CmdClearSelected(nullptr), 0u);
    b.Layer()->prop.locked = false;
    b.Layer()->prop.visible = false;
    EXPECT_EQ(b.ev.CmdFillForeground(nullptr), 0u);
    b.Layer()->prop.visible = true;
    EXPECT_EQ(b.ev.CmdFillBorder(nullptr, kRed, 0, 2, nullptr), 0u);  // nothing selected
    b.doc->SetActiveLayer(0);
    testing_util::AddLayer(b.doc.get(), CMangaLayer::kKindVector);
    EXPECT_EQ(b.ev.CmdFillSelected(nullptr, kRed),
              uint32_t(kEventLayerList | kEventNaviLayout | kEventCanvasLayout));
    // No step exists after all of this: the refused commands recorded none, and the last fill
    // returns the usual flags yet records none either.
    EXPECT_FALSE(b.undo.HasUndo());
    // An inverted whole selection selects nothing: Fill (Selected) fills the whole layer.
    TCommandBench c(200, 200, CMangaLayer::kKind8);
    c.ev.CmdSelectAll(nullptr);
    c.ev.CmdSelectInverse(nullptr);
    c.ev.CmdFillSelected(nullptr, 0xff000000);
    EXPECT_EQ(c.Layer()->tiles8.GetPixel(100, 100), 255);
    (void)before;
}

TEST(SelectionFill, ClearFreesEmptiedTiles) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    b.Layer()->tiles32.Fill(kRed);
    // The mask covers exactly tile (0, 0), pixels 0 to 127 each way, so that tile loses its last
    // ink and must be freed while its neighbour keeps its fill.
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) b.Mask().SetPixel(x, y, 255);
    b.ev.CmdClearSelected(nullptr);
    EXPECT_EQ(b.Layer()->tiles32.GetTile(0, 0), nullptr);
    EXPECT_NE(b.Layer()->tiles32.GetTile(1, 0), nullptr);
}

TEST(ColorRange, PicksAddRemoveAndSelect) {
    TCommandBench b(200, 150, CMangaLayer::kKind32);
    for (int32_t x = 0; x < 200; ++x) b.Layer()->tiles32.SetPixel(x, 20, kRed);
    b.Layer()->tiles32.SetPixel(5, 100, 0xff000000);
    b.control.SelectRangeThreshold = 1;
    b.ev.PickColorRange(nullptr, 3, 20, nullptr);
    EXPECT_EQ(b.doc->rangeMask.GetPixel(150, 20), 255);
    EXPECT_EQ(b.doc->rangeMask.GetPixel(150, 21), 0);
    // Shift adds the black pixel; Ctrl takes the red ones away.
    SetKeyDownSource([](int32_t key) { return key == kVirtualKeyShift; });
    b.ev.PickColorRange(nullptr, 5, 100, nullptr);
    EXPECT_EQ(b.doc->rangeMask.GetPixel(5, 100), 255);
    EXPECT_EQ(b.doc->rangeMask.GetPixel(150, 20), 255);
    SetKeyDownSource([](int32_t key) { return key == kVirtualKeyControl; });
    b.ev.PickColorRange(nullptr, 0, 20, nullptr);
    // The key source outlives the bench; left in place, Ctrl would turn the later pick into a
    // removal and reach other tests too.
    SetKeyDownSource(nullptr);
    EXPECT_EQ(b.doc->rangeMask.GetPixel(150, 20), 0);
    EXPECT_EQ(b.doc->rangeMask.GetPixel(5, 100), 255);

    const std::string before = b.State();
    b.ev.CmdSelectRange(nullptr);
    EXPECT_EQ(b.LastCaption(), "Select (Range)");
    EXPECT_EQ(b.Mask().GetPixelBounds(), NRECT(5, 100, 1, 1));
    // Turning the range into the selection empties the range mask.
    EXPECT_FALSE(b.doc->rangeMask.HasTiles());
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeOther);
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // A pick on an empty spot marks every transparent pixel.
    b.ev.PickColorRange(nullptr, 100, 100, nullptr);
    EXPECT_EQ(b.doc->rangeMask.GetPixel(199, 149), 255);
    EXPECT_EQ(b.doc->rangeMask.GetPixel(5, 100), 0);
}

TEST(Trim, CropsToTheSelectedPixels) {
    TCommandBench b(1000, 800, CMangaLayer::kKind32);
    b.Layer()->tiles32.SetPixel(100, 50, kRed);
    // One pixel in seven is left out, so trimming must go by the bounds, 100 to 399 and 50 to 249,
    // which gives 300 x 200. The corner itself is selected, as 150 % 7 is 3, and the holes give
    // the mask a reason to survive the trim.
    for (int32_t y = 50; y < 250; ++y)
        for (int32_t x = 100; x < 400; ++x) b.Mask().SetPixel(x, y, (x + y) % 7 ? 255 : 0);
    b.Select()->shapeKind = CMangaSelect::kShapeOther;
    EXPECT_EQ(b.ev.TrimToSelection(nullptr, nullptr), uint32_t(kEventLayerList | kEventNaviRedraw));
    EXPECT_EQ(b.doc->width, 300);
    EXPECT_EQ(b.doc->height, 200);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(0, 0), kRed);
    EXPECT_TRUE(b.Mask().HasTiles());

    TCommandBench r(500, 400, CMangaLayer::kKind32);
    r.ev.CmdSelectRect(nullptr, 10, 10, 100, 100, 100, 100, 0);
    r.ev.TrimToSelection(nullptr, nullptr);
    EXPECT_EQ(r.doc->width, 100);
    EXPECT_FALSE(r.Mask().HasTiles());  // a plain rectangle would cover the whole canvas

    // Nothing selected (also an inverted whole selection): nothing to trim to.
    TCommandBench n(500, 400, CMangaLayer::kKind32);
    n.ev.CmdSelectAll(nullptr);
    n.ev.CmdSelectInverse(nullptr);
    EXPECT_EQ(n.ev.TrimToSelection(nullptr, nullptr), 0u);
    EXPECT_EQ(n.doc->width, 500);
}

}  // namespace
