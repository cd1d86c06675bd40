/*
 * Draws previews into small pictures and probes single pixels on and off the stroke, then checks
 * the depth rule and the copy into tiles. The probes at (90, 25) depend on the stroke's third
 * point for a 120 x 40 picture, so moving the sample points means moving them too.
 */
#include "brush/brush_preview.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

TEST(BrushPreview, NullBrushShowsTheCheckerboardAlone) {
    CImage32 image(40, 20);
    DrawBrushPreview(nullptr, &image, 1, true);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(4, 0), 0xFFE8E8E8u);
}

TEST(BrushPreview, PenEraserAndBlurStrokes) {
    CBrushInfo pen;
    pen.size = 8;
    CImage32 image(120, 40);
    DrawBrushPreview(&pen, &image, 1, true);
    // The stroke passes the middle of the strip at full pressure near three quarters of the width.
    EXPECT_EQ(image.GetPixel(90, 25), 0xFF000000u);
    // The mask sets the bits in which 0xE8 differs from 0xFF, so either colour of the checkerboard
    // passes.
    EXPECT_EQ(image.GetPixel(90, 2) | 0x00171717u, 0xFFFFFFFFu);

    CBrushInfo eraser;
    eraser.SetTypeErase();
    eraser.size = 8;
    DrawBrushPreview(&eraser, &image, 1, true);
    // Off the stroke the grey that fills the layer must be untouched.
    EXPECT_EQ(image.GetPixel(90, 2), 0xFFB0B0B0u);
    EXPECT_NE(image.GetPixel(90, 25), 0xFFB0B0B0u);

    CBrushInfo blur;
    blur.SetTypeBlur();
    blur.size = 12;
    DrawBrushPreview(&blur, &image, 1, true);
    const uint32_t far = image.GetPixel(90, 2) & 0xFF;
    const uint32_t along = image.GetPixel(90, 25) & 0xFF;
    // Away from the stroke the pixel is still one of the two checker colours; under it the blur
    // must have mixed them.
    EXPECT_TRUE(far == 0xFF || far == 0x40);
    EXPECT_TRUE(along != 0xFF && along != 0x40) << std::hex << along;
}

TEST(BrushPreview, DepthRule) {
    const struct {
        uint8_t kind;
        int32_t depth;
        bool ok;
    } cases[] = {{2, 1, false}, {5, 1, false}, {8, 1, false}, {5, 8, true},
                 {2, 32, true}, {0, 1, true},  {8, 0, true},  {13, 1, true}};
    for (const auto& c : cases) EXPECT_EQ(BrushKindSupportsDepth(c.kind, c.depth), c.ok) << int(c.kind) << c.depth;
}

TEST(BrushPreview, CopyImageToTilesMakesNoEmptyTiles) {
    CImage32 image(300, 140);
    image.Fill(0);
    image.SetPixel(200, 10, 0xFF123456u);
    CImageTile32 tiles;
    CopyImage32ToTiles(&tiles, image);
    EXPECT_EQ(tiles.width, 300u);
    EXPECT_EQ(tiles.GetPixel(200, 10), 0xFF123456u);
    // One pixel that is not zero in a 300 x 140 picture must cost one tile.
    EXPECT_EQ(tiles.CountTiles(), 1);
}

}  // namespace
}  // namespace tavu
