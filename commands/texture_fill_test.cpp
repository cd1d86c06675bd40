/*
 * Checks the texture fill command on each raster depth, over the whole canvas and through a
 * selection on a shifted layer, by reading single pixels back and comparing the state after an
 * undo.
 */
#include <gtest/gtest.h>

#include "commands/command_test_util.h"
#include "filters/texture_fill.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

// A 4 x 4 pattern with one black pixel at (1, 2).
struct TPattern : CImageTile32 {
    TPattern() {
        Resize(4, 4);
        SetPixel(1, 2, 0xff000000);
    }
};

TEST(TextureFill, CoversTheCanvasOrTheSelectionAndUndoesExactly) {
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        SCOPED_TRACE(int(kind));
        TCommandBench b(300, 200, kind);
        TPattern pattern;
        const std::string before = b.State();
        TTextureFillParam params;
        b.ev.CmdFillTexture(nullptr, &pattern, nullptr, nullptr, params);
        EXPECT_EQ(b.LastCaption(), "Fill (Texture)");
        // Repeated every 4 pixels over the whole canvas.
        for (int32_t x : {1, 5, 297}) {
            // 1, 5 and 297 all leave 1 when divided by 4, and 198 leaves 2, so each lands on the
            // black pixel of the pattern.
            if (kind == CMangaLayer::kKind32) {
                EXPECT_EQ(b.Layer()->tiles32.GetPixel(x, 198), 0xff000000u) << x;
            } else if (kind == CMangaLayer::kKind8) {
                EXPECT_EQ(b.Layer()->tiles8.GetPixel(x, 198), 255) << x;
            } else {
                EXPECT_EQ(b.Layer()->tiles1.GetPixel(x, 198), 1) << x;
            }
        }
        b.Undo();
        EXPECT_EQ(b.State(), before);
    }
}

TEST(TextureFill, SelectionOnAnOffsetLayerLinesUpWithTheCanvas) {
    TCommandBench b(300, 200, CMangaLayer::kKind8);
    b.Layer()->tiles8.SetPixel(200, 100, 1);
    b.Layer()->Offset(-300, 0);  // the layer now starts left of the canvas
    const int32_t ox = b.Layer()->prop.ofsx;
    // With an offset of 0, layer and canvas positions would be the same and the checks below would
    // prove nothing.
    ASSERT_NE(ox, 0);
    for (int32_t x = 8; x < 16; ++x) b.Mask().SetPixel(x, 10, 255);
    TPattern pattern;
    CImageTile8 grey;
    grey.Resize(1, 1);
    // One pixel of full ink covers everything it is repeated over, so the edges found below come
    // from the selection alone.
    grey.SetPixel(0, 0, 255);
    TTextureFillParam params;
    b.ev.CmdFillTexture(nullptr, nullptr, &grey, nullptr, params);
    // Canvas column 8 is layer column 8 - ox. Column 7 and row 11 are unselected neighbours and
    // stay empty.
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(8 - ox, 10), 255);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(7 - ox, 10), 0);
    EXPECT_EQ(b.Layer()->tiles8.GetPixel(8 - ox, 11), 0);
}

}  // namespace
