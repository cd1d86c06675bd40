/*
 * Runs the canvas, layer and rotation commands on a bench that holds a document, its undo stack
 * and a controller, with a test host beside it. The usual pattern is to serialise the state, run a
 * command, check sizes, pixels and the undo caption, then undo and compare the two states as
 * strings. Answers to message boxes are pushed before the call that asks. Dialog input is queued
 * with RunSoon before the command starts, because the command returns only once its dialog has
 * closed. The dialog forms live on between tests, so tests that change lasting settings put them
 * back.
 */
#include <gtest/gtest.h>

#include "commands/canvas_commands.h"
#include "commands/canvas_dialogs.h"
#include "commands/command_host_test_util.h"
#include "commands/rotation_commands.h"
#include "document/undo_data.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_edit.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

using namespace tavu;
using testing_util::TCommandBench;
using testing_util::TTestHost;

namespace {

using testing_util::kRed;

// A bench of two layers (32-bit and 8-bit) with a few marked pixels.
void Mark(TCommandBench& b) {
    b.Layer()->tiles32.SetPixel(10, 20, kRed);
    // A half-transparent pixel with three different colour bytes, so that a lost alpha or swapped
    // channels would show up in the canvas size test.
    b.Layer()->tiles32.SetPixel(150, 100, 0x80102030);
    CMangaLayer* l8 = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind8);
    l8->tiles8.SetPixel(30, 40, 200);
}

// Marks the rectangle as fully selected, 255 per mask pixel; (5, 15, 40, 30) covers x from 5 to 44
// and y from 15 to 44.
void SelectRect(TCommandBench& b, int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) b.Mask().SetPixel(i, j, 255);
    b.Select()->shapeKind = CMangaSelect::kShapeRect;
}

TEST(CanvasCommands, CanvasSizeAnchorsAskForEnlargementAndUndoExactly) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    TTestHost host(&b);
    Mark(b);
    const std::string before = b.State();
    // The list of shown boxes outlives a test, so it is emptied here for the two counts below to
    // cover this test's calls alone.
    platform::ClearShownMessageBoxes();
    // Equal area: no question, and the anchor's offset places the old content.
    ApplyCanvasSize(host, b.ev, 200.4, 300, 8);
    // 200.4 rounds to 200, and 200 x 300 is 60000 pixels, the same area as 300 x 200, so this does
    // not count as an enlargement.
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_EQ(b.doc->width, 200);
    EXPECT_EQ(b.doc->height, 300);
    EXPECT_EQ(b.LastCaption(), "Resize");
    // Old (150, 100) sits at (150 - (300 - 200), 100 - (200 - 300)).
    EXPECT_EQ(b.doc->GetLayerAt(0)->tiles32.GetPixel(50 - b.doc->GetLayerAt(0)->prop.ofsx,
                                                     200 - b.doc->GetLayerAt(0)->prop.ofsy),
              0x80102030u);
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // A larger area asks; Cancel changes nothing and records nothing.
    platform::PushScriptedMessageBoxAnswer(2);
    // 400 x 250 is 100000 pixels against 60000, which brings up the question; its answer has to be
    // waiting already.
    ApplyCanvasSize(host, b.ev, 400, 250, 4);
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(b.State(), before);
    EXPECT_FALSE(b.undo.HasUndo());
    // A size that rounds to the old one changes nothing.
    ApplyCanvasSize(host, b.ev, 299.6, 200.2, 4);
    // 299.6 rounds to 300 and 200.2 to 200, the size the canvas has after the undo and the
    // cancelled call.
    EXPECT_FALSE(b.undo.HasUndo());
    // The one layout belongs to the first call; the cancelled and the unchanged call add none.
    EXPECT_EQ(host.layouts, 1);
}

TEST(CanvasCommands, ResolutionResamplesOrRecordsOnlyTheResolution) {
    TCommandBench b(100, 80, CMangaLayer::kKind32);
    TTestHost host(&b);
    b.Layer()->tiles32.SetPixel(10, 10, kRed);
    const std::string before = b.State();
    // Both the size and the resolution change here, yet one undo step has to bring both back.
    ApplyResolution(host, b.ev, 50, 40, 300);
    EXPECT_EQ(b.LastCaption(), "Resolution");
    EXPECT_EQ(b.doc->width, 50);
    EXPECT_EQ(b.doc->GetDpi(), 300);
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // Same size, new resolution: a resolution step alone ("dpi*" when fonts are missing).
    ApplyResolution(host, b.ev, 100, 80, 350);
    EXPECT_EQ(b.LastCaption(), "dpi");
    // The kind shows that the step holds a resolution change and no resampled layers.
    EXPECT_EQ(b.undo.PeekUndo()->kind, kUndoDpi);
    b.Undo();
    EXPECT_EQ(b.doc->GetDpi(), 600);
    // Stays set for the rest of the test, which is why the later caption is "dpi*" as well.
    host.missingFonts = true;
    ApplyResolution(host, b.ev, 100, 80, 350);
    EXPECT_EQ(b.LastCaption(), "dpi*");
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // Declining the enlargement still applies a new resolution, without resampling.
    platform::PushScriptedMessageBoxAnswer(2);
    // 200 x 160 is four times the area of 100 x 80, so the pushed answer is used up by this
    // question.
    ApplyResolution(host, b.ev, 200, 160, 72);
    EXPECT_EQ(b.doc->width, 100);
    EXPECT_EQ(b.doc->GetDpi(), 72);
    EXPECT_EQ(b.LastCaption(), "dpi*");
    // OK without any change: marked modified, nothing recorded.
    const int32_t steps = b.undo.count;
    // Cleared first, so that the flag found after the call can come from that call alone.
    b.doc->modified = false;
    ApplyResolution(host, b.ev, 100, 80, 72);
    EXPECT_TRUE(b.doc->modified);
    EXPECT_EQ(b.undo.count, steps);
}

TEST(CanvasCommands, TrimCombineAndDraftsUndoExactly) {
    {
        TCommandBench b(300, 200, CMangaLayer::kKind32);
        TTestHost host(&b);
        Mark(b);
        SelectRect(b, 5, 15, 40, 30);
        const std::string before = b.State();
        TrimDocument(host, b.ev);
        EXPECT_EQ(b.LastCaption(), "Trimming");
        EXPECT_EQ(b.doc->width, 40);
        EXPECT_EQ(b.doc->height, 30);
        b.Undo();
        EXPECT_EQ(b.State(), before);
    }
    {
        // Combine with a selection: the selection's bounds, faded outside it.
        TCommandBench b(300, 200, CMangaLayer::kKind32);
        TTestHost host(&b);
        Mark(b);
        SelectRect(b, 5, 15, 40, 30);
        // One mask pixel at about half strength, on the red mark, to show that a partial selection
        // fades the result by its value.
        b.Mask().SetPixel(10, 20, 128);
        const std::string before = b.State();
        CImageTile32 image32;
        CImageTile8 image8;
        // Depth item 0 must report 32; the picture made here is then handed to CombineLayers with
        // that same depth.
        ASSERT_EQ(RasterizeWithOptions(b.doc.get(), 0, false, false, &image32, &image8), 32);
        CombineLayers(host, b.ev, 32, image32, image8);
        EXPECT_EQ(b.LastCaption(), "Combine Layers");
        EXPECT_EQ(b.doc->GetLayerCount(), 1);
        EXPECT_EQ(b.doc->width, 40);
        EXPECT_EQ(b.doc->GetDpi(), 600);
        // The selection starts at (5, 15), so canvas (10, 20) becomes (10 - 5, 20 - 15) = (5, 5).
        // Fading touches the alpha and keeps the colour; the tolerance of 1 allows for rounding.
        const uint32_t p = b.Layer()->tiles32.GetPixel(5, 5);  // canvas (10, 20): red at half alpha
        EXPECT_EQ(p & 0xffffff, 0xff0000u);
        EXPECT_NEAR(int(p >> 24), 128, 1);
        b.Undo();
        EXPECT_EQ(b.State(), before);
    }
    {
        TCommandBench b(64, 64, CMangaLayer::kKind32);
        TTestHost host(&b);
        for (int i = 0; i < 4; ++i) testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind8);
        EXPECT_FALSE(CanDeleteDraftLayers());
        // Of the five layers 0 to 4, this leaves 1 and 4 as the ones that survive.
        for (int i : {0, 2, 3}) b.doc->GetLayerAt(i)->prop.draft = true;
        EXPECT_TRUE(CanDeleteDraftLayers());
        // The active layer is itself a draft, so the command has to choose a surviving layer as
        // the active one.
        b.doc->SetActiveLayer(0);
        const std::string before = b.State();
        CmdDeleteDraftLayers();
        EXPECT_EQ(b.doc->GetLayerCount(), 2);
        EXPECT_EQ(b.doc->GetActiveLayerIndex(), 1);
        EXPECT_EQ(b.LastCaption(), "Delete Draft");
        b.Undo();
        EXPECT_EQ(b.State(), before);
        // The undo has brought back the drafts 0, 2 and 3; with 1 and 4 added no layer would
        // remain, so the command must be unavailable.
        for (int i : {1, 4}) b.doc->GetLayerAt(i)->prop.draft = true;
        EXPECT_FALSE(CanDeleteDraftLayers());  // every layer a draft
    }
}

TEST(RotationCommands, CanvasTurnsRecordTheirUndoCodesAndUndoExactly) {
    // The code given to the command and the one stored in the undo step are numbered differently:
    // 2, 3 and 4 are stored as 3, 4 and 2. Quarter turns swap the sides, the other turns keep
    // them.
    const struct {
        int32_t code, undoCode;
        const char* caption;
        int32_t w, h;
    } cases[] = {{0, 0, "Rotate (Right)", 200, 300},
                 {1, 1, "Rotate (Left)", 200, 300},
                 {2, 3, "Rotate (Mirror)", 300, 200},
                 {3, 4, "Rotate (Upside Down)", 300, 200},
                 {4, 2, "Rotate (180deg)", 300, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TCommandBench b(300, 200, CMangaLayer::kKind32);
        TTestHost host(&b);
        Mark(b);
        SelectRect(b, 0, 0, 10, 5);
        const std::string before = b.State();
        CmdRotateCanvas(c.code);
        EXPECT_EQ(b.doc->width, c.w);
        EXPECT_EQ(b.doc->height, c.h);
        ASSERT_TRUE(b.undo.PeekUndo());
        EXPECT_EQ(b.undo.PeekUndo()->kind, kUndoCanvasRotate);
        EXPECT_EQ(b.undo.PeekUndo()->param, c.undoCode);
        EXPECT_EQ(b.LastCaption(), c.caption);
        const std::string turned = b.State();
        b.Undo();
        EXPECT_EQ(b.State(), before);
        // Redo has to arrive at the very state the command produced, not merely at the right size.
        b.Redo();
        EXPECT_EQ(b.State(), turned);
    }
    // Right turn: canvas pixel (x, y) goes to (H - 1 - y, x).
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    TTestHost host(&b);
    b.Layer()->tiles32.SetPixel(10, 20, kRed);
    CmdRotateCanvas(0);
    const CMangaLayer* l = b.Layer();
    // With H = 200 the mark at (10, 20) goes to (179, 10); the layer's offset is taken off because
    // tiles are addressed relative to it.
    EXPECT_EQ(l->tiles32.GetPixel(200 - 1 - 20 - l->prop.ofsx, 10 - l->prop.ofsy), kRed);
}

TEST(RotationCommands, LayerTurnsOfEveryDepthUndoExactly) {
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        for (int32_t code = 0; code < 4; ++code) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " code " << code);
            TCommandBench b(300, 200, kind);
            TTestHost host(&b);
            // All three tile stores get the same two marks, so the layer has content whichever
            // kind this round uses.
            b.Layer()->tiles32.SetPixel(150, 100, kRed);
            b.Layer()->tiles8.SetPixel(150, 100, 99);
            b.Layer()->tiles1.SetPixel(150, 100, 1);
            b.Layer()->tiles32.SetPixel(160, 100, kRed);
            b.Layer()->tiles8.SetPixel(160, 100, 99);
            b.Layer()->tiles1.SetPixel(160, 100, 1);
            const std::string before = b.State();
            // Codes 0 to 2 are the fixed turns; 3 stands in this loop for a turn by a free angle,
            // here a quarter turn, with the last argument true.
            if (code < 3)
                RotateActiveLayer(code);
            else
                RotateLayerByAngle(host, b.ev, M_PI / 2, true);
            EXPECT_EQ(b.LastCaption(), "Layer (Rotate)");
            EXPECT_NE(b.State(), before);
            b.Undo();
            EXPECT_EQ(b.State(), before);
        }
    }
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    TTestHost host(&b);
    RotateLayerByAngle(host, b.ev, 0.0, true);
    EXPECT_FALSE(b.undo.HasUndo());
    RotateLayerByAngle(host, b.ev, 2 * M_PI, true);  // 360 degrees is not 0: carried out and recorded
    EXPECT_EQ(b.LastCaption(), "Layer (Rotate)");
    // Emptied so that the last check speaks for the vector layer alone, whose turn is to record
    // nothing.
    b.undo.Clear();
    testing_util::AddLayer(b.doc.get(), CMangaLayer::kKindVector);
    RotateActiveLayer(0);
    EXPECT_FALSE(b.undo.HasUndo());
}

TEST(CanvasDialogs, CanvasSizeDialogKeepsTheAspectAndPicksTheAnchor) {
    TCommandBench b(1000, 500, CMangaLayer::kKind32);
    TTestHost host(&b);
    TFormResize2& form = Resize2Form();
    form.CheckBoxAspect->SetChecked(true);
    // Queued before CmdResizeCanvas, which shows the dialog and waits; the steps then run while it
    // is open.
    platform::test::RunSoon([&] {
        form.EditWidth->SetText("300");
        // The key-up makes the form read the field and derive the other side: 300 x 500 / 1000 =
        // 150, and below 151 x 1000 / 500 = 302.
        platform::test::KeyUp(form.EditWidth, '0');
        EXPECT_EQ(form.EditHeight->Text(), "150");
        form.EditHeight->SetText("151");
        platform::test::KeyUp(form.EditHeight, '1');
        EXPECT_EQ(form.EditWidth->Text(), "302");
        // Cells are 20 pixels wide, so 55 falls in column 2 and row 2, which gives anchor 2 * 3 +
        // 2 = 8.
        platform::test::MouseDown(&form, form.PaintBox->Left() + 55, form.PaintBox->Top() + 55);
        EXPECT_EQ(form.anchor, 8);
        form.BitBtnOk->Click();
    });
    CmdResizeCanvas();
    EXPECT_EQ(b.doc->width, 302);
    EXPECT_EQ(b.doc->height, 151);
    EXPECT_EQ(b.LastCaption(), "Resize");
    // The same form serves later tests, so the aspect box and the middle anchor are restored.
    form.CheckBoxAspect->SetChecked(false);
    form.anchor = 4;
}

// The dialog is kept for the program's life, the document it was used on is not: shown again after
// that document has closed (as the check of every window's captions shows each form), it paints an
// empty preview and reads nothing of the closed document.
TEST(CanvasDialogs, CanvasSizeDialogKeepsNothingOfAClosedDocument) {
    platform::EnsureTestApp();
    TFormResize2& form = Resize2Form();
    {
        TCommandBench b(400, 300, CMangaLayer::kKind32);
        TTestHost host(&b);
        platform::test::RunSoon([&form] { form.BitBtnCancel->Click(); });
        CmdResizeCanvas();
    }
    // Shown directly, without PrepareForDocument, after the bench and its document have gone out
    // of scope.
    form.Show();
    platform::test::Pump();
    form.Hide();
    // The centre is where a leftover thumbnail would lie; it must show the plain grey of the
    // background.
    EXPECT_EQ(form.preview.GetPixel(form.preview.width / 2, form.preview.height / 2), 0xff808080u);
}

TEST(CanvasDialogs, ResolutionDialogConvertsCentimetresAtTheNewResolution) {
    TCommandBench b(600, 1200, CMangaLayer::kKind32);
    TTestHost host(&b);
    TFormResample& form = ResampleForm();
    platform::test::RunSoon([&] {
        platform::test::ChooseComboItem(form.ComboBoxX, 1);  // cm for both sides
        EXPECT_EQ(form.ComboBoxY->ItemIndex(), 1);
        // 600 pixels at 600 dpi are one inch, 2.54 cm. The key-up reads the same centimetres at
        // 300 dpi, which makes 300 pixels, give or take the digits shown in the field.
        form.EditDpi->SetText("300");
        platform::test::KeyUp(form.EditDpi, '0');
        EXPECT_NEAR(form.size.widthPixels, 300, 0.5);
        form.BitBtnOk->Click();
    });
    CmdChangeResolution();
    EXPECT_EQ(b.doc->width, 300);
    EXPECT_EQ(b.doc->height, 600);
    EXPECT_EQ(b.doc->GetDpi(), 300);
    platform::test::ChooseComboItem(form.ComboBoxX, 0);
}

}  // namespace
