/*
 * Runs the four mask painting functions on small documents and compares the painted bounds, the
 * returned rectangle and the undo record with worked values. The fixture supplies a document with
 * an active layer of the wanted depth and a mask of the same size; a test draws squares into the
 * mask, may change the offset or selection, and then paints. The last test works on a bare 32-bit
 * grid and checks when tiles count as empty.
 */
#include "document/apply_mask.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/release_empty_tiles.h"

namespace tavu {
namespace {

// The document owns the layer and the selection, so both are only good for as long as the fixture
// lives.
struct MaskFixture {
    std::unique_ptr<CMangaEngine> doc;
    CMangaLayer* layer = nullptr;
    CImageTile8 mask;
    CMangaUndo undo;

    // The default 400 x 300 canvas spans 4 by 3 tiles of 128 pixels, enough for shapes to cross
    // tile borders.
    explicit MaskFixture(uint8_t kind, int32_t w = 400, int32_t h = 300) {
        doc = testing_util::MakeDocument(w, h, kind);
        layer = doc->GetActiveLayer();
        mask.Resize(w, h);
    }
    // Adds to whatever the mask already holds, so one test can combine several coverages.
    void Square(int32_t x, int32_t y, int32_t side, uint8_t coverage) {
        for (int32_t j = 0; j < side; ++j)
            for (int32_t i = 0; i < side; ++i) mask.SetPixel(x + i, y + j, coverage);
    }
    CImageTile8& Selection() { return doc->GetActiveSelect()->mask; }
};

TEST(ApplyMask, PaintsTheSquareAndRecordsTheMaskTilesFirst) {
    MaskFixture f(CMangaLayer::kKind32);
    f.Square(20, 30, 10, 255);
    const NRECT r = ApplyMaskToLayer32(0xffff0000, &f.mask, f.doc.get(), &f.undo, "Fill (Rect)");
    // The rectangle follows whole tiles, not the square. Tile bounds come out as 129 for one tile
    // of 128 pixels, here and in the tests below.
    EXPECT_EQ(r, NRECT(0, 0, 129, 129));  // the tile holding the square
    EXPECT_EQ(f.layer->tiles32.GetPixelBounds(), NRECT(20, 30, 10, 10));
    EXPECT_EQ(f.layer->tiles32.GetPixel(25, 35), 0xffff0000u);
    ASSERT_EQ(f.undo.count, 1);
    EXPECT_EQ(f.undo.PeekUndo()->kind, 0);
    EXPECT_EQ(f.undo.PeekUndo()->caption, "Fill (Rect)");
    EXPECT_EQ(f.undo.PeekUndo()->rect, r);
    EXPECT_EQ(f.undo.PeekUndo()->value0, 0);

    // An empty mask paints and records nothing.
    CImageTile8 empty;
    // Sized but without tiles, so its tile bounds are empty. The undo object is still called with
    // that empty rectangle, and the count staying at 1 shows that no step is added.
    empty.Resize(400, 300);
    EXPECT_TRUE(ApplyMaskToLayer32(0xff000000, &empty, f.doc.get(), &f.undo, "Fill (Rect)").IsEmpty());
    EXPECT_EQ(f.undo.count, 1);
}

TEST(ApplyMask, FollowsTheLayerOffset) {
    MaskFixture f(CMangaLayer::kKind32);
    f.layer->prop.ofsx = 200;
    f.Square(300, 30, 10, 255);
    const NRECT r = ApplyMaskToLayer32(0xffff0000, &f.mask, f.doc.get(), nullptr, "Fill (Rect)");
    // Canvas column 300 lies in the tile starting at 256, which is 56 in the layer; the square
    // itself lands at 300 - 200 = 100.
    EXPECT_EQ(r, NRECT(256 - 200, 0, 129, 129));
    EXPECT_EQ(f.layer->tiles32.GetPixelBounds(), NRECT(100, 30, 10, 10));
}

TEST(ApplyMask, ProtectedAlphaKeepsTransparentPixelsEmpty) {
    MaskFixture f(CMangaLayer::kKind32);
    f.layer->prop.protectAlpha = true;
    f.Square(20, 30, 10, 255);
    // The new layer is fully transparent and its alpha may not change, so the painting leaves
    // nothing visible and no tile may remain.
    ApplyMaskToLayer32(0xffff0000, &f.mask, f.doc.get(), nullptr, "Fill (Rect)");
    EXPECT_EQ(f.layer->tiles32.CountTiles(), 0);
}

TEST(ApplyMask, EightBitLevelsTakeTheInkDensity) {
    MaskFixture f(CMangaLayer::kKind8);
    f.Square(20, 30, 10, 255);
    ApplyMaskToLayer8(0xff000000, &f.mask, f.doc.get(), nullptr, "Fill (Rect)");
    EXPECT_EQ(f.layer->tiles8.GetPixel(25, 35), 255);
    // White has ink density 0, so full coverage takes the level from 255 back to 0.
    ApplyMaskToLayer8(0xffffffff, &f.mask, f.doc.get(), nullptr, "Fill (Rect)");
    EXPECT_EQ(f.layer->tiles8.GetPixel(25, 35), 0);
    EXPECT_EQ(f.layer->tiles8.CountTiles(), 0);  // released once empty
}

TEST(ApplyMask, OneBitLayersActFromCoverage128) {
    MaskFixture f(CMangaLayer::kKind1);
    // Coverages 127 and 128 stand on either side of the threshold; only the second square may set
    // bits.
    f.Square(0, 0, 4, 127);
    f.Square(10, 0, 4, 128);
    ApplyMaskToLayer1(0xff303030, &f.mask, f.doc.get(), nullptr, "Fill (Rect)");
    EXPECT_EQ(f.layer->tiles1.GetPixel(1, 1), 0);
    EXPECT_EQ(f.layer->tiles1.GetPixel(11, 1), 1);
    ApplyMaskToLayer1(0xffc0c0c0, &f.mask, f.doc.get(), nullptr, "Fill (Rect)");  // light: clears
    EXPECT_FALSE(f.layer->tiles1.HasTiles());
}

TEST(ApplyMask, SelectionLimitsPaintAndUndoRectangle) {
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        MaskFixture f(kind);
        // The square covers columns 100-159 and the selection starts at 130, just inside the tile
        // that begins at 128. The undo rectangle therefore starts at 128, while the paint starts
        // at 130 and is 160 - 130 = 30 wide.
        f.Square(100, 20, 60, 255);  // tiles 0 and 1 across
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 130; x < 400; ++x) f.Selection().SetPixel(x, y, 255);
        const uint32_t ink = 0xff000000;
        NRECT r;
        // The grids of the three depths are different types, hence a branch for each instead of
        // one call.
        if (kind == CMangaLayer::kKind32) r = ApplyMaskToLayer32(ink, &f.mask, f.doc.get(), &f.undo, "Fill");
        if (kind == CMangaLayer::kKind8) r = ApplyMaskToLayer8(ink, &f.mask, f.doc.get(), &f.undo, "Fill");
        if (kind == CMangaLayer::kKind1) r = ApplyMaskToLayer1(ink, &f.mask, f.doc.get(), &f.undo, "Fill");
        EXPECT_EQ(r, NRECT(128, 0, 129, 129)) << int(kind);
        NRECT painted;
        if (kind == CMangaLayer::kKind32) painted = f.layer->tiles32.GetPixelBounds();
        if (kind == CMangaLayer::kKind8) painted = f.layer->tiles8.GetPixelBounds();
        if (kind == CMangaLayer::kKind1) painted = f.layer->tiles1.GetPixelBounds();
        EXPECT_EQ(painted, NRECT(130, 20, 30, 60)) << int(kind);
        ASSERT_EQ(f.undo.count, 1);
        EXPECT_EQ(f.undo.PeekUndo()->rect, r);
    }
}

TEST(ApplyMask, HalftoneTurnsCoverageIntoDots) {
    MaskFixture f(CMangaLayer::kKind1);
    f.Square(0, 0, 40, 255);
    f.Square(100, 0, 40, 128);
    // 60 lines per inch at 600 dpi makes a screen period of 10 pixels, so each 40-pixel square
    // holds several dots.
    ApplyMaskToLayer1Halftone(0xff000000, &f.mask, 60, 600, f.doc.get(), nullptr, "Filter (Line)");
    int full = 0, half = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            full += f.layer->tiles1.GetPixel(x, y);
            half += f.layer->tiles1.GetPixel(100 + x, y);
        }
    // Full coverage must leave no holes: 40 * 40 = 1600 pixels.
    EXPECT_EQ(full, 1600);
    // Coverage 128 should set about half of the 1600 pixels; the wide limits leave room for the
    // shape of the dots.
    EXPECT_GT(half, 400);
    EXPECT_LT(half, 1200);
    // This pixel lies between the two squares, where the coverage is 0.
    EXPECT_EQ(f.layer->tiles1.GetPixel(60, 10), 0);

    // Through a selection only the selected dots change.
    MaskFixture g(CMangaLayer::kKind1);
    g.Square(0, 0, 40, 255);
    // The selection is a single column, so the 40-pixel square is cut to a strip 1 wide and 40
    // high.
    for (int32_t y = 0; y < 300; ++y) g.Selection().SetPixel(20, y, 255);
    ApplyMaskToLayer1Halftone(0xff000000, &g.mask, 60, 600, g.doc.get(), nullptr, "Filter (Line)");
    EXPECT_EQ(g.layer->tiles1.GetPixelBounds(), NRECT(20, 0, 1, 40));
}

TEST(ApplyMask, WrongDepthOrNoLayerDoesNothing) {
    MaskFixture f(CMangaLayer::kKind8);
    f.Square(0, 0, 10, 255);
    EXPECT_TRUE(ApplyMaskToLayer32(0xff000000, &f.mask, f.doc.get(), &f.undo, "Fill").IsEmpty());
    EXPECT_TRUE(f.undo.count == 0);
    // A canvas without a layer, the other way for the plan to fail.
    CMangaEngine bare(nullptr, nullptr);
    bare.InitCanvas(400, 300);
    EXPECT_TRUE(ApplyMaskToLayer8(0xff000000, &f.mask, &bare, &f.undo, "Fill").IsEmpty());
}

TEST(ReleaseEmptyTiles, ThirtyTwoBitTilesAreEmptyWhenFullyTransparent) {
    CImageTile32 grid;
    grid.Resize(300, 300);
    // The three pixels fall into three different tiles, (0, 0), (1, 0) and (0, 1), and only the
    // second has any alpha.
    grid.SetPixel(5, 5, 0x00ffffff);    // colour without alpha
    grid.SetPixel(200, 5, 0x01000000);  // a trace of alpha
    grid.SetPixel(5, 200, 0x00123456);
    EXPECT_TRUE(ReleaseEmptyTiles32InRect(&grid, 0, 0, 100, 100));  // tile (0, 0) only
    EXPECT_EQ(grid.CountTiles(), 2);
    // The whole-grid call frees tile (0, 1) and keeps the one with alpha 1. The repeated call
    // finds nothing to free and answers false.
    EXPECT_TRUE(ReleaseEmptyTiles32(&grid));
    EXPECT_EQ(grid.CountTiles(), 1);
    EXPECT_FALSE(ReleaseEmptyTiles32(&grid));
}

}  // namespace
}  // namespace tavu
