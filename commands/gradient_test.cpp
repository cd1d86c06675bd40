/*
 * Checks the gradient fills at hand-computed pixels, then the gradation command as a whole. The
 * fill tests call GradientFill32, GradientFill8 and GradientFill1 directly on small grids, mostly
 * with a ramp 100 pixels long so that u is easy to work out. The last test goes through
 * TCommandBench and compares the document state before the command and after undo, for raster
 * layers and for a vector object.
 */
#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "commands/gradient_fill.h"
#include "vector/manga_vector.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

using testing_util::kWhite, testing_util::kBlack;

// An empty 400 x 50 grid.
struct TGrid8 : CImageTile8 {
    TGrid8() { Resize(400, 50); }
};

TEST(Gradient, LinearRampsClampRepeatAndMirror) {
    CImageTile32 g;
    g.Resize(400, 10);
    // White foreground to black background from x = 100 to x = 200.
    ASSERT_TRUE(GradientFill32(&g, nullptr, NRECT(0, 0, 400, 10), 100, 0, kWhite, 200, 0, kBlack, 0, 0, kGradLinear,
                               kGradClamp, kGradForeToBack, false, nullptr));
    // Before the start u is 0, and the blend gives 255 * 255 >> 8 = 254 for each channel, so white
    // comes out one step short.
    EXPECT_EQ(g.GetPixel(50, 5), 0xfffefefeu);
    EXPECT_EQ(g.GetPixel(200, 5), kBlack);
    EXPECT_EQ(g.GetPixel(399, 5), kBlack);
    // u is 127 here, and 255 * 128 >> 8 is 127.
    EXPECT_NEAR(int(g.GetPixel(150, 5) & 255), 127, 2);
    const struct {
        uint8_t wrap;
        int32_t x, u;
    } cases[] = {{kGradRepeat, 250, 127}, {kGradRepeat, 50, 127}, {kGradMirror, 250, 127}, {kGradMirror, 290, 25}};
    for (const auto& c : cases) {
        TGrid8 m;
        // With ink running from 0 to 255 on an empty grid, the pixel value is u itself.
        GradientFill8(&m, nullptr, NRECT(0, 0, 400, 50), 100, 0, 0, 200, 0, 255, 0, 0, kGradLinear, c.wrap,
                      kGradForeToBack, false, nullptr);
        // The tolerance absorbs the truncated slope: 655 is used for 655.36, so mirror at x = 290
        // computes 26 where 25 is listed.
        EXPECT_NEAR(m.GetPixel(c.x, 5), c.u, 2) << int(c.wrap) << " x=" << c.x;
    }
    // Equal end points give no direction, so the fill reports failure.
    EXPECT_FALSE(GradientFill32(&g, nullptr, NRECT(0, 0, 400, 10), 5, 5, kWhite, 5, 5, kBlack, 0, 0, kGradLinear,
                                kGradClamp, kGradForeToBack, false, nullptr));
}

// Half way out, clamp mode gives a quarter of 255, or 63, while repeat mode follows the distance
// itself and gives 127. Beyond the radius the clamped circle stays at 255 and the inverted one at
// 0.
TEST(Gradient, CirclesFollowTheSquaredDistanceInClampMode) {
    const struct {
        uint8_t type, wrap;
        int32_t x, u;
    } cases[] = {{kGradCircle, kGradClamp, 150, 63},         {kGradCircle, kGradRepeat, 150, 127},
                 {kGradCircleInverted, kGradClamp, 100, 255}, {kGradCircleInverted, kGradClamp, 250, 0},
                 {kGradCircle, kGradClamp, 250, 255}};
    for (const auto& c : cases) {
        TGrid8 m;
        // Ink from 0 at the centre (100, 5) to 255 at radius 100.
        GradientFill8(&m, nullptr, NRECT(0, 0, 400, 50), 100, 5, 0, 200, 5, 255, 0, 0, c.type, c.wrap,
                      kGradForeToBack, false, nullptr);
        EXPECT_NEAR(m.GetPixel(c.x, 5), c.u, 1) << int(c.type) << "/" << int(c.wrap) << " x=" << c.x;
    }
}

TEST(Gradient, ForegroundOnlySelectionAndProtectAlpha) {
    TGrid8 m;
    CImageTile8 sel;
    sel.Resize(400, 50);
    // Full coverage at one pixel and partial at its neighbour; the rest of the mask stays 0 and
    // must block the fill.
    sel.SetPixel(120, 5, 255);
    sel.SetPixel(121, 5, 100);
    GradientFill8(&m, &sel, NRECT(0, 0, 400, 50), 100, 0, 255, 200, 0, 0, 0, 0, kGradLinear, kGradClamp,
                  kGradForeOnly, false, nullptr);
    EXPECT_EQ(m.GetPixel(119, 5), 0);
    // u is 51 at x = 120, leaving 255 - 51 = 204 at full coverage.
    EXPECT_NEAR(m.GetPixel(120, 5), 204, 2);
    // u is 53 at x = 121, so the opacity is 100 * 202 / 255 = 79.
    EXPECT_NEAR(m.GetPixel(121, 5), 79, 2);
    // Protect alpha: no tile is made where there was none, and alpha is kept.
    CImageTile32 g;
    g.Resize(400, 10);
    // One translucent pixel creates the only tile; the grid is 400 wide and the fill covers all of
    // it.
    g.SetPixel(10, 5, 0x40102030);
    GradientFill32(&g, nullptr, NRECT(0, 0, 400, 10), 0, 0, kWhite, 300, 0, kBlack, 0, 0, kGradLinear, kGradClamp,
                   kGradForeToBack, true, nullptr);
    EXPECT_EQ(g.GetPixel(10, 5) >> 24, 0x40u);
    EXPECT_EQ(g.CountTiles(), 1);
    // 1 bit: only pixels covered at 128 or more change.
    CImageTile1 b;
    b.Resize(400, 50);
    // One below the limit of 128, to pin down the boundary.
    sel.SetPixel(130, 5, 127);
    // Both inks are 255, so the level is 255 everywhere and coverage alone decides which bits are
    // set.
    GradientFill1(&b, &sel, NRECT(0, 0, 400, 50), 100, 0, 255, 200, 0, 255, 0, 0, kGradLinear, kGradClamp,
                  kGradForeToBack, nullptr, nullptr);
    EXPECT_EQ(b.GetPixel(120, 5), 1);
    EXPECT_EQ(b.GetPixel(130, 5), 0);
}

TEST(Gradient, CommandUndoesExactlyAndAddsFillsToShapes) {
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        SCOPED_TRACE(int(kind));
        TCommandBench b(300, 200, kind);
        // Both grids get a pixel whatever the layer kind, so undo has earlier content to restore.
        b.Layer()->tiles32.SetPixel(5, 5, 0xff123456);
        b.Layer()->tiles8.SetPixel(5, 5, 9);
        // The pixels were written straight into the layer, so the active copy is refreshed before
        // the state is recorded.
        b.doc->RefreshActiveCopy();
        const std::string before = b.State();
        b.ev.CmdGradation(nullptr, 10, 10, 200, 150, nullptr);
        EXPECT_EQ(b.LastCaption(), "Gradation");
        EXPECT_NE(b.State(), before);
        b.Undo();
        EXPECT_EQ(b.State(), before);
    }
    // On a vector layer the command adds a fill to the object instead of painting pixels.
    TCommandBench b(300, 200, CMangaLayer::kKindVector);
    CMangaVector* o = b.doc->InsertVectorObject(b.Layer(), 0);
    o->SetRect(10, 10, 100, 100);
    const int32_t fills = o->fills.fills.count;
    b.ev.CmdGradation(nullptr, 10, 10, 100, 100, nullptr);
    EXPECT_EQ(b.LastCaption(), "Add (Filler)");
    EXPECT_EQ(o->fills.fills.count, fills + 1);
    b.Undo();
    // The object is fetched again, so the check does not rely on o outliving the undo.
    EXPECT_EQ(b.doc->GetVectorObjectAt(0, 0)->fills.fills.count, fills);
}

}  // namespace
