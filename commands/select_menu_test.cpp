/*
 * Drives the Select menu commands and their dialogs against a bench document with a test host, and
 * checks pixels, undo state, captions and message boxes. Modal dialogs are answered by a callback
 * queued before the command, and message boxes by scripted answers. The shared forms keep their
 * values between calls, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include "commands/command_host_test_util.h"
#include "commands/select_menu_commands.h"
#include "commands/selection_dialogs.h"
#include "filters/cloud_noise.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/manga_system.h"

using namespace tavu;
using testing_util::TCommandBench;
using testing_util::TTestHost;

namespace {

TEST(SelectMenu, AmountDialogRunsTheSelectionCommandsWithUndo) {
    // Pixels divided by dots per inch, times 25.4: 10 / 600 gives 0.42 mm and 35 / 350 gives 2.54
    // mm.
    EXPECT_EQ(MillimetreLabel(10, 600), "( 0.42 mm )");
    EXPECT_EQ(MillimetreLabel(35, 350), "( 2.54 mm )");
    TCommandBench b(300, 200, CMangaLayer::kKind8);
    TTestHost host(&b);
    b.Mask().SetPixel(50, 50, 255);
    b.Select()->shapeKind = CMangaSelect::kShapeRect;
    const std::string before = b.State();
    TFormSelectExtend& form = SelectExtendForm();
    // Queued first because CmdExtendSelection does not return until its modal dialog is closed.
    platform::test::RunSoon([&] {
        form.UpDownPixel->SetPosition(3);
        form.BitBtnOk->Click();
    });
    CmdExtendSelection();
    // The pixel at (50, 50) grown by 3 reaches the corner (53, 53), so the growth is square; a
    // round one of radius 3 would miss it.
    EXPECT_EQ(b.Mask().GetPixel(53, 53), 255);
    EXPECT_EQ(host.layouts, 1);
    b.Undo();
    EXPECT_EQ(b.State(), before);
    // Layer region through the same dialog; cancelling does nothing.
    b.Layer()->tiles8.SetPixel(20, 20, 255);
    platform::test::RunSoon([&] { form.BitBtnCancel->Click(); });
    CmdExtendLayerRegion();
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(21, 21), 0);
    // No amount is set this time: the form still holds the 3 from above, which takes the pixel at
    // (20, 20) to (23, 23).
    platform::test::RunSoon([&] { form.BitBtnOk->Click(); });
    CmdExtendLayerRegion();
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(23, 23), 255);
    EXPECT_EQ(b.LastCaption(), "Layer (Extend)");
}

TEST(SelectMenu, DisplayDialogClampsItsValues) {
    platform::EnsureTestApp();
    TFormSelectMode& m = SelectModeForm();
    CMangaSystem s;
    s.selectColorValue = 0x00123456;
    m.Load(s);
    // Both sliders are pushed past the accepted range, and Store brings them back to 16 and 240.
    // It also makes the stored colour opaque by setting its top byte to ff.
    m.TrackBarAlpha->SetPosition(0);
    m.TrackBarAlpha2->SetPosition(255);
    m.Store(&s);
    EXPECT_EQ(s.selectColorAlpha, 16);
    EXPECT_EQ(s.quickMaskAlpha, 240);
    EXPECT_EQ(s.selectColorValue, 0xff123456u);
}

// Until the user chooses otherwise (the program's dialog then keeps the choice), the border dialog
// proposes a band of one pixel inside the selection.
TEST(SelectMenu, BorderDialogFirstProposesOnePixelInside) {
    platform::EnsureTestApp();
    // A new form is built because the shared one may hold choices left by an earlier test.
    TFormSelectBorder fresh;
    EXPECT_EQ(fresh.ComboBox->ItemIndex(), 0);
    EXPECT_EQ(fresh.Edit->Text(), "1");
}

TEST(SelectMenu, PatternFillsAskForLargeAreasAndRecordOneStep) {
    {
        // One row short of the limit, so no question is due. The question comes before the layer
        // kind matters, which makes the empty message list a test of the size alone.
        TCommandBench b(2048, 2047, CMangaLayer::kKind1);
        TTestHost host(&b);
        platform::ClearShownMessageBoxes();
        DrawPattern(host, b.ev, 0);
        EXPECT_TRUE(platform::ShownMessageBoxes().empty());
        EXPECT_FALSE(b.undo.HasUndo());  // 1-bit layers get nothing
    }
    {
        TCommandBench b(2048, 2048, CMangaLayer::kKind8);
        TTestHost host(&b);
        // Exactly at the limit, so the question appears; the scripted answer is not OK, and the
        // fill ends before an undo step is begun.
        platform::PushScriptedMessageBoxAnswer(2);
        DrawPattern(host, b.ev, 1);
        EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
        EXPECT_FALSE(b.undo.HasUndo());
    }
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    TTestHost host(&b);
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 10; x < 20; ++x) b.Mask().SetPixel(x, y, 255);
    const std::string before = b.State();
    SetCloudSeed(1);
    DrawPattern(host, b.ev, 1);
    EXPECT_EQ(b.LastCaption(), "Filter (Cloud)");
    // One pixel left of the selected square but in the same tile, so this shows that the mask
    // limits the fill and not just the tile rectangle.
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(9, 10), 0u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(10, 10) >> 24, 0xffu);
    const uint32_t first = b.Layer()->tiles32.GetPixel(15, 15);
    b.Undo();
    EXPECT_EQ(b.State(), before);
    SetCloudSeed(2);
    DrawPattern(host, b.ev, 0);
    int differing = 0;
    for (int32_t x = 10; x < 20; ++x) differing += b.Layer()->tiles32.GetPixel(x, 15) != first;
    EXPECT_GT(differing, 0);
}

TEST(SelectMenu, ColourRangeWindowPreviewsAndApplies) {
    TCommandBench b(400, 200, CMangaLayer::kKind32);
    TTestHost host(&b);
    b.Layer()->tiles32.SetPixel(100, 100, 0xffff0000);
    TFormSelectRange& form = SelectRangeForm();
    form.ShowForDocument();
    // The 400 by 200 canvas is scaled by 0.6 to fit 240 across, giving 240 by 120; centring that
    // height in 240 leaves 60 above it.
    EXPECT_EQ(form.previewMask.width, 240);
    EXPECT_EQ(form.previewMask.height, 120);
    EXPECT_EQ(form.offsetY, 60);
    int32_t cx, cy;
    // Taking off the margin of 8, and vertically the offset of 60 as well, leaves (60, 30);
    // divided by 0.6 that is canvas pixel (100, 50). The calls below use 60 vertically and so hit
    // the red pixel at (100, 100).
    form.WindowToCanvas(8 + 60, 8 + 60 + 30, &cx, &cy);
    EXPECT_EQ(cx, 100);
    EXPECT_EQ(cy, 50);
    form.ShowColourAt(8 + 60, 8 + 60 + 60);
    EXPECT_EQ(form.StatusBar->SimpleText(), "RGB ( 255, 0, 0 )");
    form.PickAt(8 + 60, 8 + 60 + 60);
    form.Apply();
    EXPECT_GT(b.Mask().GetPixel(100, 100), 0);
    EXPECT_FALSE(form.Visible());
}

}  // namespace
