/*
 * Runs the selection commands on a bench that pairs a small document with an undo store, then
 * compares mask, outline, shape kind and undo steps with expected values. Most tests write a mask
 * by hand, run commands through the bench's event object and read the document back. Expected
 * masks come from worked numbers or from running the mask and blur functions directly on a copy.
 * The last test holds the document busy and expects no command to leave a trace.
 */
#include <gtest/gtest.h>

#include <functional>

#include "commands/command_test_util.h"
#include "filters/gaussian_blur_tiles8.h"
#include "image/mask_morphology.h"

using namespace tavu;
using testing_util::TBusy;
using testing_util::TCommandBench;

namespace {

// x1 and y1 are exclusive. Values are overwritten, not combined, and only the mask changes: the
// shape kind and outline stay as they were unless the caller sets them.
void Box(CImageTile8& m, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t v = 255) {
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) m.SetPixel(x, y, v);
}

// A soft, irregular selection over several tiles.
void Irregular(TCommandBench& b) {
    Box(b.Mask(), 30, 40, 170, 90);
    // Overwrites part of the first box, so x 100 to 139, y 60 to 89 drops from 255 to 128.
    Box(b.Mask(), 100, 60, 140, 220, 128);
    b.Mask().SetPixel(5, 5, 255);
    // Writing pixels updates neither the kind nor the outline, so both are brought in line with
    // the mask by hand.
    b.Select()->shapeKind = CMangaSelect::kShapeOther;
    b.Select()->ants.Build(b.Mask());
}

// Every Select menu command is undone exactly (mask and state), whatever it did.
TEST(SelectionCommands, EachIsUndoneExactly) {
    // Each caption must equal the one the command records. The final argument of the rectangle,
    // ellipse and polygon calls picks the caption's sign: 0 none, 1 plus, 2 minus.
    const std::pair<const char*, std::function<void(CMangaEvent&)>> commands[] = {
        {"Select (Clear)", [](CMangaEvent& e) { e.CmdSelectClear(nullptr); }},
        {"Select (All)", [](CMangaEvent& e) { e.CmdSelectAll(nullptr); }},
        {"Select (Inverse)", [](CMangaEvent& e) { e.CmdSelectInverse(nullptr); }},
        {"Select (Extend)", [](CMangaEvent& e) { e.CmdSelectExtend(nullptr, 9, nullptr); }},
        {"Select (Shrink)", [](CMangaEvent& e) { e.CmdSelectShrink(nullptr, 4, nullptr); }},
        {"Select (Gauss)", [](CMangaEvent& e) { e.CmdSelectGauss(nullptr, 3, nullptr); }},
        {"Select (to Rect)", [](CMangaEvent& e) { e.CmdSelectToRect(nullptr, nullptr); }},
        {"Select Pixels", [](CMangaEvent& e) { e.CmdSelectPixels(nullptr, 0, true, nullptr); }},
        {"Select (Rect)", [](CMangaEvent& e) { e.CmdSelectRect(nullptr, 10, 10, 50, 50, 50, 50, 0); }},
        {"Select (+Ellipse)", [](CMangaEvent& e) { e.CmdSelectEllipse(nullptr, 0, 0, 100, 50, 100, 50, 1); }},
        {"Select (-Polygon)",
         [](CMangaEvent& e) {
             CMangaEvent::Points p{{0, 0}, {200, 10}, {50, 200}};
             e.CmdSelectPolygon(nullptr, p, 2);
         }},
        {"Select (+Auto)", [](CMangaEvent& e) { e.CmdSelectAuto(nullptr, 60, 60, 1, 2, nullptr); }},
        {"Select (Move)", [](CMangaEvent& e) { e.CmdSelectMove(nullptr, 37, -12); }},
    };
    for (const auto& [caption, run] : commands) {
        // A partial and a full selection are both tried, since a command may take another path
        // when everything is selected.
        for (uint8_t start : {CMangaSelect::kShapeOther, CMangaSelect::kShapeAll}) {
            SCOPED_TRACE(testing::Message() << caption << " from state " << int(start));
            TCommandBench b(300, 260, CMangaLayer::kKind8);
            // Gives the pixel and auto selections something to find; the auto selection's start
            // point (60, 60) lies inside this box.
            Box(b.Layer()->tiles8, 50, 50, 120, 120, 200);
            if (start == CMangaSelect::kShapeAll) {
                // The start state is written directly, not by a command, so the step undone below
                // is the tested command's own.
                b.Mask().Fill(255);
                b.Select()->shapeKind = start;
            } else {
                Irregular(b);
            }
            const std::string before = b.State();
            run(b.ev);
            EXPECT_EQ(b.LastCaption(), caption);
            // A nonzero answer shows that a step was really undone; an unchanged state alone could
            // also come from a command that did nothing.
            EXPECT_NE(b.Undo(), 0);
            EXPECT_EQ(b.State(), before);
            EXPECT_FALSE(IsDocumentBusy());
        }
    }
}

TEST(SelectionCommands, WorkedExamples) {
    TCommandBench b(200, 200, CMangaLayer::kKind32);
    b.ev.CmdSelectClear(nullptr);
    EXPECT_EQ(b.LastCaption(), "Select (Clear)");  // recorded on an empty selection too

    b.ev.CmdSelectAll(nullptr);
    // Tiles are 128 pixels wide, so a 200 x 200 canvas needs 2 x 2 of them.
    EXPECT_EQ(b.Mask().CountTiles(), 4);
    EXPECT_TRUE(b.Mask().GetTile(1, 1)->IsFilledWith(255));  // past the canvas edge too
    // The outline holds one run per pixel edge, and follows the canvas rather than the filled
    // tiles: 4 * 200 = 800.
    EXPECT_EQ(b.Select()->ants.runs.size(), 800u);
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeAll);

    b.ev.CmdSelectShrink(nullptr, 3, nullptr);
    // The canvas edge counts as the selection's edge although the tiles are filled beyond it, so 3
    // pixels go on each side: 200 - 2 * 3 = 194.
    EXPECT_EQ(b.Mask().GetPixelBounds(), NRECT(3, 3, 194, 194));
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeOther);

    b.ev.CmdSelectAll(nullptr);
    b.ev.CmdSelectInverse(nullptr);
    // Inverting a full mask leaves its tiles allocated but without selected pixels, so having
    // tiles does not mean having a selection.
    EXPECT_EQ(b.Mask().CountTiles(), 4);
    EXPECT_TRUE(b.Select()->IsEmpty());
    b.ev.CmdSelectInverse(nullptr);
    EXPECT_EQ(b.Mask().GetPixel(199, 199), 255);

    b.ev.CmdSelectClear(nullptr);
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeNone);
    b.ev.CmdSelectToRect(nullptr, nullptr);  // empty: stays empty, kind 1
    EXPECT_FALSE(b.Mask().HasTiles());
    EXPECT_EQ(b.Select()->shapeKind, CMangaSelect::kShapeRect);

    // Even the faintest pixel counts for the bounds: x runs from 20 to 60 and y from 30 to 90,
    // giving 41 x 61. The result is filled with 255 whatever the values were.
    Box(b.Mask(), 20, 30, 25, 31, 10);
    b.Mask().SetPixel(60, 90, 1);
    b.ev.CmdSelectToRect(nullptr, nullptr);
    EXPECT_EQ(b.Mask().GetPixelBounds(), NRECT(20, 30, 41, 61));
    EXPECT_EQ(b.Mask().GetPixel(40, 50), 255);
    EXPECT_EQ(b.Select()->ants.runs.size(), size_t(2 * 41 + 2 * 61));
}

TEST(SelectionCommands, ExtendAndShrinkMatchTheMaskOperations) {
    TCommandBench b(400, 300, CMangaLayer::kKind32);
    Irregular(b);
    CImageTile8 want;
    want.Copy(b.Mask());
    // The expected mask must be worked out from the copy before the command changes the bench's
    // own mask.
    DilateMask(&want, 25, nullptr);
    b.ev.CmdSelectExtend(nullptr, 25, nullptr);
    EXPECT_EQ(testing_util::PixelHash(b.Mask()), testing_util::PixelHash(want));
    // Erodes the already dilated mask, because the second command also works on the result of the
    // first.
    ErodeMask(&want, 30, nullptr);
    b.ev.CmdSelectShrink(nullptr, 30, nullptr);
    EXPECT_EQ(testing_util::PixelHash(b.Mask()), testing_util::PixelHash(want));
}

// Feathering runs the blur only around the selected pixels; the mask is the one a blur of the whole
// canvas makes, with selections in the middle, at an edge and near a corner, and wide blurs.
TEST(SelectionCommands, FeatherMatchesTheBlurOfTheWholeCanvas) {
    // The second box touches the left and bottom edges, the third ends exactly in the bottom right
    // corner, and the last is tiny against its sigma of 60, so its blur spreads far outside it.
    const std::pair<NRECT, int32_t> cases[] = {
        {NRECT(300, 200, 90, 60), 4}, {NRECT(0, 150, 40, 300), 9}, {NRECT(560, 430, 40, 20), 20},
        {NRECT(250, 200, 3, 3), 60},
    };
    for (const auto& [box, sigma] : cases) {
        SCOPED_TRACE(testing::Message() << box.x << "," << box.y << " " << box.width << "x" << box.height << " sigma " << sigma);
        TCommandBench b(600, 450, CMangaLayer::kKind32);
        Box(b.Mask(), box.x, box.y, box.x + box.width, box.y + box.height);
        // A one-pixel column of 90 through the middle makes the input more than a plain block of
        // 255.
        Box(b.Mask(), box.x + box.width / 2, box.y, box.x + box.width / 2 + 1, box.y + box.height, 90);
        b.Select()->shapeKind = CMangaSelect::kShapeOther;
        // The reference blur reads one copy and writes the other, so it never reads pixels it has
        // already blurred.
        CImageTile8 source, want;
        source.Copy(b.Mask());
        want.Copy(b.Mask());
        TFilterTarget whole;
        whole.rect = NRECT(0, 0, 600, 450);
        GaussianBlurTiles8(whole, source, &want, double(sigma));
        b.ev.CmdSelectGauss(nullptr, sigma, nullptr);
        EXPECT_EQ(testing_util::PixelHash(b.Mask()), testing_util::PixelHash(want));
    }
}

TEST(SelectionCommands, SelectPixelsOfEachDepthAndOffset) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    // On a 32-bit layer the alpha alone decides: opaque black gives 255 and half-transparent white
    // gives 0x80.
    b.Layer()->tiles32.SetPixel(10, 10, 0xff000000);
    b.Layer()->tiles32.SetPixel(11, 10, 0x80ffffff);
    b.ev.CmdSelectPixels(nullptr, 0, false, nullptr);
    EXPECT_EQ(b.Mask().GetPixel(10, 10), 255);
    EXPECT_EQ(b.Mask().GetPixel(11, 10), 0x80);
    EXPECT_EQ(b.Mask().GetPixel(12, 10), 0);

    CMangaLayer* grey = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind8);
    grey->tiles8.SetPixel(10, 10, 40);
    grey->tiles8.SetPixel(11, 10, 200);
    // With true the layer is merged into the present mask, with false it replaces it. At (10, 10)
    // the mask's 255 beats 40; at (11, 10) the layer's 200 beats 128.
    b.ev.CmdSelectPixels(nullptr, b.doc->GetActiveLayerIndex(), true, nullptr);
    EXPECT_EQ(b.Mask().GetPixel(10, 10), 255);  // the larger of mask and layer
    EXPECT_EQ(b.Mask().GetPixel(11, 10), 200);

    // A 1-bit layer whose grid starts one tile left of the canvas.
    CMangaLayer* bits = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind1);
    // 428 is the canvas width of 300 plus the 128 columns to its left. Layer column 135 then lands
    // on canvas column 135 - 128 = 7.
    bits->tiles1.Resize(428, 200);
    bits->prop.ofsx = -128;
    bits->tiles1.SetPixel(128 + 7, 3, 1);
    b.ev.CmdSelectPixels(nullptr, b.doc->GetActiveLayerIndex(), false, nullptr);
    EXPECT_EQ(b.Mask().GetPixelBounds(), NRECT(7, 3, 1, 1));

    // A vector layer or a missing layer records nothing.
    const std::string caption = b.LastCaption();
    const int32_t steps = b.undo.count;
    testing_util::AddLayer(b.doc.get(), CMangaLayer::kKindVector);
    b.ev.CmdSelectPixels(nullptr, b.doc->GetActiveLayerIndex(), false, nullptr);
    b.ev.CmdSelectPixels(nullptr, 99, false, nullptr);
    EXPECT_EQ(b.undo.count, steps);
}

TEST(SelectionCommands, BusyDocumentChangesNothing) {
    TCommandBench b(200, 200, CMangaLayer::kKind32);
    Irregular(b);
    const std::string before = b.State();
    // The guard lives to the end of the test, so the commands below all meet a busy document. The
    // state is taken before it.
    TBusy busy;
    b.ev.CmdSelectAll(nullptr);
    b.ev.CmdSelectClear(nullptr);
    b.ev.CmdSelectExtend(nullptr, 3, nullptr);
    b.ev.CmdSelectRect(nullptr, 0, 0, 10, 10, 10, 10, 0);
    b.ev.CmdSelectAuto(nullptr, 1, 1, 0, 0, nullptr);
    b.ev.CmdSelectMove(nullptr, 5, 5);
    CMangaEvent::Points p{{0, 0}, {10, 0}, {0, 10}};
    b.ev.CmdSelectPolygon(nullptr, p, 0);
    EXPECT_EQ(p.size(), 3u);  // left to the caller
    EXPECT_EQ(b.State(), before);
    EXPECT_FALSE(b.undo.HasUndo());
}

}  // namespace
