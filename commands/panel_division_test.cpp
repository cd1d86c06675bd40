/*
 * Checks the three ways of dividing panels and the dialog on a small vector document. Most tests
 * compare the rectangles with worked-out numbers, then undo and compare the whole state with the
 * one saved before. Where nothing should happen, the undo list is cleared first, so that a step
 * found afterwards could only come from the refused command. The dialog tests share one form that
 * outlives them, so they set the fields and flags they depend on.
 */
#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "support/manga_system.h"
#include "vector/manga_vector.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

// A 2000 by 2000 vector document with settings of its own, so a test can change the margins
// without touching another's.
struct TPanelBench : TCommandBench {
    CMangaSystem system;
    TPanelBench() : TCommandBench(2000, 2000, CMangaLayer::kKindVector) { doc->system = &system; }
    // Appends, so a panel's index is its order of creation until a division moves it.
    CMangaVector* Panel(int32_t x, int32_t y, int32_t w, int32_t h) {
        CMangaVector* o = doc->InsertVectorObject(Layer(), Layer()->objects.Count());
        o->SetFrameRect(x, y, w, h, 1);
        return o;
    }
    NRECT Rect(int32_t i) const { return Layer()->objects.Get(i)->rect; }
    int32_t Count() const { return Layer()->objects.Count(); }
};

void ExpectRect(const NRECT& r, int32_t x, int32_t y, int32_t w, int32_t h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

TEST(PanelDivision, RowsAndColumnsThroughAPoint) {
    TPanelBench b;
    b.Panel(100, 0, 800, 1000);
    const std::string before = b.State();
    int32_t index;
    EXPECT_TRUE(b.ev.FindFrameRectAt(400, 400, &index));
    b.ev.CmdDivFrameAtPoint(nullptr, 400, 400, true);
    ASSERT_EQ(b.Count(), 2);
    // The default margin comes to a half gap of 70 pixels here: 400 - 70 = 330 for the top, and
    // 400 + 70 = 470 with 530 left for the bottom.
    ExpectRect(b.Rect(1), 100, 0, 800, 330);  // the panel keeps the top piece, one place up
    ExpectRect(b.Rect(0), 100, 470, 800, 530);
    EXPECT_EQ(b.LastCaption(), "Div Frame");
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // Pixel margins: 6 leaves a gap of 6, 3 a gap of 3.
    b.system.frameMarginUnit = 1;
    // The odd margin is the case that matters: halving 3 gives 1 on each side, and the missing
    // pixel has to come off the top piece.
    for (int32_t margin : {6, 3}) {
        b.system.frameMarginY = margin;
        b.ev.CmdDivFrameAtPoint(nullptr, 400, 400, true);
        EXPECT_EQ(b.Rect(0).y - (b.Rect(1).y + b.Rect(1).height), margin);
        b.Undo();
    }
    // Too close to an edge: nothing, and nothing recorded.
    b.undo.Clear();
    // The pixel margin is still 3, so 2 - 1 - 2 * 1 = -1 is left for the top piece, below the
    // least of 1.
    b.ev.CmdDivFrameAtPoint(nullptr, 400, 2, true);
    EXPECT_EQ(b.Count(), 1);
    EXPECT_FALSE(b.undo.HasUndo());
}

TEST(PanelDivision, GridCellsAreDeepCopiesAnchoredTopLeft) {
    TPanelBench b;
    b.Panel(100, 200, 1000, 1500)->prop.lineWidth = 3;
    const std::string before = b.State();
    // A 6 mm gap becomes 141 pixels: (1500 - 141) / 2 gives 679, and the second row starts at 200
    // + 679 + 141 = 1020.
    b.ev.CmdDivFrameGrid(nullptr, 150, 250, 2, 1, 0, 6, 0);
    ASSERT_EQ(b.Count(), 2);
    ExpectRect(b.Rect(1), 100, 200, 1000, 679);
    ExpectRect(b.Rect(0), 100, 1020, 1000, 679);
    EXPECT_EQ(b.Layer()->objects.Get(0)->prop.lineWidth, 3);
    // The cell inserted last is the current object, at the index the panel had.
    EXPECT_EQ(b.Layer()->objects.GetCurrentIndex(), 0);
    b.Undo();
    EXPECT_EQ(b.State(), before);
    // No rows at all: refused before any cell size is worked out.
    b.ev.CmdDivFrameGrid(nullptr, 150, 250, 0, 3, 0, 0, 1);
    EXPECT_EQ(b.Count(), 1);
}

TEST(PanelDivision, CutLinesDivideEveryCrossedPanelInOneStep) {
    TPanelBench b;
    b.Panel(0, 0, 500, 1000);
    b.Panel(600, 0, 500, 1000);
    b.Panel(0, 1200, 500, 500);  // not crossed
    const std::string before = b.State();
    b.ev.CmdDivFrame(nullptr, -10, 400, 1200, 400, false);
    // Two panels are crossed and their second pieces are appended at 3 and 4, so the uncut third
    // panel keeps index 2.
    ASSERT_EQ(b.Count(), 5);
    ExpectRect(b.Rect(0), 0, 0, 500, 330);
    ExpectRect(b.Rect(3), 0, 470, 500, 530);
    ExpectRect(b.Rect(4), 600, 470, 500, 530);
    b.Undo();
    EXPECT_EQ(b.State(), before);
    // No gap with Ctrl; a line ending inside a panel divides nothing.
    b.ev.CmdDivFrame(nullptr, -10, 400, 1200, 400, true);
    ExpectRect(b.Rect(0), 0, 0, 500, 400);
    b.Undo();
    b.undo.Clear();
    // The line stops at x 250 inside the first panel, which gives one crossing instead of two.
    b.ev.CmdDivFrame(nullptr, -10, 400, 250, 400, false);
    EXPECT_EQ(b.Count(), 3);
    EXPECT_FALSE(b.undo.HasUndo());
    // A slanted line makes polygonal panels of both pieces.
    b.ev.CmdDivFrame(nullptr, -10, 300, 510, 500, false);
    // The line ends at x 510, before the second panel at 600, so just one piece is added.
    ASSERT_EQ(b.Count(), 4);
    EXPECT_EQ(b.Layer()->objects.Get(0)->prop.kind, TMangaVectorProp::kFrame);
    EXPECT_EQ(b.Layer()->objects.Get(3)->prop.kind, TMangaVectorProp::kFrame);
}

TEST(PanelDivision, AFullLayerLeavesEveryPanelWhole) {
    TPanelBench b;
    // Made first, so it lies at index 0 and is a panel that all three commands would otherwise
    // divide.
    b.Panel(0, 0, 500, 1000);
    while (b.Count() < CMangaEngine::kMaxObjects) b.doc->InsertVectorObject(b.Layer(), b.Count());
    const std::string before = b.State();
    b.undo.Clear();
    b.ev.CmdDivFrame(nullptr, -10, 400, 1200, 400, false);
    b.ev.CmdDivFrameAtPoint(nullptr, 100, 400, true);
    b.ev.CmdDivFrameGrid(nullptr, 100, 400, 2, 2, 0, 0, 1);
    EXPECT_EQ(b.State(), before);
    EXPECT_FALSE(b.undo.HasUndo());
}

}  // namespace

#include "commands/command_host_test_util.h"
#include "commands/panel_division_dialog.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_up_down.h"
#include "platform/test_driver.h"

namespace {

TEST(PanelDivision, DialogEnablesOkForSeveralCellsAndDividesTheClickedPanel) {
    TPanelBench b;
    testing_util::TTestHost host(&b);
    host.settings.frameMarginUnit = 1;
    host.settings.frameMarginX = 10;
    host.settings.frameMarginY = 20;
    b.Panel(0, 0, 1000, 1000);
    TFormKomaDiv& form = KomaDivForm();
    // An earlier test may have used up the first activation; setting the flag makes the dialog
    // load this host's margins.
    form.firstActivation = true;
    // Queued before the command, because ShowModal does not return until the dialog closes; the
    // steps run while it is open.
    platform::test::RunSoon([&] {
        EXPECT_EQ(form.EditFrameMarginY->Text(), "20");
        form.EditRow->SetText("1");
        EXPECT_FALSE(form.BitBtnOk->Enabled());
        form.EditColumn->SetText("2");
        EXPECT_TRUE(form.BitBtnOk->Enabled());
        form.BitBtnOk->Click();
    });
    CmdDivideFrameGrid(500, 500);
    ASSERT_EQ(b.Count(), 2);
    // Two columns with a 10 pixel gap: (1000 - 10) / 2 = 495, the second starting at 505. The
    // vertical margin of 20 plays no part with one row.
    ExpectRect(b.Rect(1), 0, 0, 495, 1000);
    ExpectRect(b.Rect(0), 505, 0, 495, 1000);
    EXPECT_EQ(host.redraws, 1);
}

}  // namespace

namespace {

TEST(PanelDivision, PreviewDrawsTheGridAndABadGapKeepsTheGapItsFieldHeld) {
    TPanelBench b;
    testing_util::TTestHost host(&b);
    TFormKomaDiv& form = KomaDivForm();
    form.EditRow->SetText("3");
    form.EditColumn->SetText("4");
    form.DrawPreview();
    // 75 x 80: vertical lines at 18.75, 37.5, 56.25, horizontal ones at 26.67 and 53.33.
    EXPECT_EQ(form.preview.GetPixel(38, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(form.preview.GetPixel(5, 27) & 0xFFFFFF, 0u);
    // A point inside a cell, between the lines at 18.75 and 37.5 across and 26.67 and 53.33 down,
    // stays white.
    EXPECT_EQ(form.preview.GetPixel(30, 40), 0xFFFFFFFFu);
    form.EditRow->SetText("1");
    form.EditColumn->SetText("1");
    // One cell is no division. The change handlers alone must switch the button off, as no key is
    // released here.
    EXPECT_FALSE(form.BitBtnOk->Enabled());
    int32_t x = -1, y = -1;
    // The dialog lives on between tests: its arrows are set here, as another test may have left them.
    form.UpDownFrameMarginX->SetPosition(3);
    form.EditFrameMarginX->SetText("abc");
    form.EditFrameMarginY->SetText("7");
    // The gap that is no number stays at its arrows' 3; the other is read as ever.
    form.ReadMargins(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 7);
    form.EditFrameMarginX->SetText("4");
    form.EditFrameMarginY->SetText("x");
    form.ReadMargins(&x, &y);
    EXPECT_EQ(x, 4);
    // The text is now "x", yet 7 is expected: the arrows have to have followed the valid number
    // typed before it.
    EXPECT_EQ(y, 7);
}

}  // namespace
