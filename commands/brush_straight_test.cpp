// The straight stroke of the current brush: one undo step that paints the line between its two
// points and undoes exactly; a locked layer or a busy document stays as it was.
#include <gtest/gtest.h>

#include "commands/command_host.h"
#include "document/document_busy.h"
#include "input/input_test_util.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

TEST(BrushStraight, PaintsTheLineAsOneStepThatUndoesExactly) {
    SetCommandHost(nullptr);  // as the program does at start, which links the command in
    TInputBench b(160, 120, CMangaLayer::kKind32);
    b.control.brushes[0].size = 6;
    b.control.BrushBuffer = 0;
    const std::string before = b.State();
    b.ev.CmdBrushStraight(nullptr, 20, 30, 120, 80);
    EXPECT_EQ(b.undo.count, 1);
    EXPECT_EQ(b.LastCaption(), "Brush (Straight)");
    // On the line, at both ends and in the middle; nothing far from it.
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(70, 55), 0xff000000u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(21, 30) >> 24, 255u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(119, 80) >> 24, 255u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(20, 100) >> 24, 0u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(120, 30) >> 24, 0u);
    // The shadow copy follows, so a live stroke afterwards starts from the painted layer.
    EXPECT_EQ(b.doc->ActiveCopy32().GetPixel(70, 55), 0xff000000u);
    const std::string painted = b.State();
    b.Undo();
    EXPECT_EQ(b.State(), before);
    b.Redo();
    EXPECT_EQ(b.State(), painted);
}

TEST(BrushStraight, LockedLayerAndBusyDocumentStayUntouched) {
    TInputBench b(160, 120, CMangaLayer::kKind8);
    const std::string before = b.State();
    b.Layer()->prop.locked = true;
    b.ev.CmdBrushStraight(nullptr, 10, 10, 100, 100);
    b.Layer()->prop.locked = false;
    SetDocumentBusy(true);
    b.ev.CmdBrushStraight(nullptr, 10, 10, 100, 100);
    SetDocumentBusy(false);
    EXPECT_EQ(b.State(), before);
    EXPECT_EQ(b.undo.count, 0);
    // Free again, an 8-bpp layer takes the line too.
    b.ev.CmdBrushStraight(nullptr, 10, 10, 100, 100);
    EXPECT_EQ(b.undo.count, 1);
    EXPECT_NE(b.State(), before);
}

}  // namespace
}  // namespace tavu
