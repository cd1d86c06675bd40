#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "support/message_catalogue.h"
#include "support/key_down.h"

using namespace tavu;
using testing_util::TBusy;
using testing_util::TCommandBench;

namespace {

using testing_util::kBlack, testing_util::kRed, testing_util::kGrey;

// A 32-bit page with a black square outline (a panel) and a grey blob inside it.
void DrawPanel(CMangaLayer* layer) {
    for (int32_t i = 20; i <= 120; ++i) {
        layer->tiles32.SetPixel(i, 20, kBlack);
        layer->tiles32.SetPixel(i, 120, kBlack);
        layer->tiles32.SetPixel(20, i, kBlack);
        layer->tiles32.SetPixel(120, i, kBlack);
    }
    for (int32_t y = 60; y < 70; ++y)
        for (int32_t x = 60; x < 70; ++x) layer->tiles32.SetPixel(x, y, kGrey);
}

TEST(BucketFill, FillsTheAreaOfTheClickedColourWithUndo) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    DrawPanel(b.Layer());
    const std::string before = b.State();
    b.control.FillBucketType = 1;
    b.ev.CmdFillBucket(30, 30, kRed & 0x00ffffff, 0, nullptr);  // the alpha is made opaque
    EXPECT_EQ(b.LastCaption(), "Fill (Bucket)");
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(30, 30), kRed);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(119, 119), kRed);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(65, 65), kGrey);   // another colour
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(20, 50), kBlack);  // the outline
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(10, 10), 0u);      // outside the panel
    b.Undo();
    EXPECT_EQ(b.State(), before);
}

TEST(BucketFill, CompositeReferenceThresholdAndExtend) {
    TCommandBench b(256, 256, CMangaLayer::kKind32);
    DrawPanel(b.Layer());
    b.Layer()->tiles32.SetPixel(40, 40, 0xff010000);  // one unit from black in one channel
    b.control.FillBucketType = 0;
    b.control.FillBucketThreshold = 1;
    b.control.FillBucketProtect = false;
    b.ev.CmdFillBucket(30, 30, kRed, 3, nullptr);
    // Threshold 1 takes only the transparent pixels; growth by 3 reaches over the outline (1 wide)
    // and 2 more pixels outside, in a square window.
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(40, 40), kRed);  // painted by the growth
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(18, 18), kRed);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(17, 50), 0u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(62, 62), kRed);  // 3 into the blob
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(63, 63), kGrey);
}

TEST(BucketFill, ProtectedBlackHiddenLockedBusyAndOutside) {
    TCommandBench b(200, 200, CMangaLayer::kKind32);
    DrawPanel(b.Layer());
    const std::string before = b.State();
    b.ev.CmdFillBucket(20, 50, kRed, 0, nullptr);  // on black, protected
    b.Layer()->prop.locked = true;
    b.ev.CmdFillBucket(30, 30, kRed, 0, nullptr);
    b.Layer()->prop.locked = false;
    b.Layer()->prop.visible = false;
    b.ev.CmdFillBucket(30, 30, kRed, 0, nullptr);
    b.Layer()->prop.visible = true;
    {
        TBusy busy;
        b.ev.CmdFillBucket(30, 30, kRed, 0, nullptr);
    }
    b.ev.CmdFillBucket(500, 30, kRed, 0, nullptr);
    EXPECT_EQ(b.State(), before);
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_FALSE(IsDocumentBusy());
    // Ctrl held overrides the protection.
    SetKeyDownSource([](int32_t key) { return key == kVirtualKeyControl; });
    b.ev.CmdFillBucket(20, 50, kRed, 0, nullptr);
    SetKeyDownSource(nullptr);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(120, 50), kRed);
}

TEST(BucketFill, SelectionLimitsTheFill) {
    TCommandBench b(200, 200, CMangaLayer::kKind8);
    b.control.FillBucketType = 1;
    // A selection of two rectangles: the fill stays inside their bounds and paints only them.
    for (int32_t y = 10; y < 50; ++y)
        for (int32_t x = 10; x < 50; ++x) b.Mask().SetPixel(x, y, 255);
    for (int32_t y = 80; y < 90; ++y)
        for (int32_t x = 80; x < 90; ++x) b.Mask().SetPixel(x, y, 255);
    b.Select()->shapeKind = CMangaSelect::kShapeOther;
    const std::string before = b.State();
    b.ev.CmdFillBucket(100, 100, kBlack, 0, nullptr);  // outside the selection: nothing
    EXPECT_EQ(b.State(), before);
    b.ev.CmdFillBucket(20, 20, kBlack, 0, nullptr);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(20, 20), 255);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(85, 85), 255);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(60, 60), 0);  // in the bounds, not selected
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(95, 95), 0);  // outside the bounds
    b.Undo();
    EXPECT_EQ(b.State(), before);
}

TEST(BucketFill, VectorLayerGetsThePanelInterior) {
    TCommandBench b(200, 200, CMangaLayer::kKind32);
    DrawPanel(b.Layer());
    int32_t index = 0;
    CMangaLayer* layer = b.doc->AddVectorLayer(&index);
    ASSERT_NE(layer, nullptr);
    const std::string before = b.State();
    b.ev.CmdFillBucket(30, 30, kRed, 0, nullptr);
    ASSERT_EQ(layer->objects.Count(), 1);
    const CMangaVector* o = layer->objects.Get(0);
    EXPECT_EQ(o->prop.kind, TMangaVectorProp::kPolygon);
    EXPECT_EQ(o->prop.name, GetMessageText(40) + " 1");
    EXPECT_EQ(b.LastCaption(), "Add (Bucket)");
    // The inner boundary of the outline: the corners at 21 and 120, the grey blob left out.
    double minX = 1e9, maxX = -1e9;
    for (const auto& p : o->points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_EQ(minX, 21);
    EXPECT_EQ(maxX, 120);
    EXPECT_LE(o->points.size(), 8u);  // straight runs reduced to their ends
    b.Undo();
    EXPECT_EQ(b.State(), before);
}

}  // namespace
