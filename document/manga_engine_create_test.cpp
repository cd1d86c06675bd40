/*
 * Builds documents in several ways and checks the state each leaves behind: a bare canvas, a new
 * document with one layer, one made from a pixel grid or image, and a structural copy of another.
 * Further tests then add layers to such a document and question it, for the navigator's scale, the
 * layers with ink under a point and the blended colour there. Engines are local to each test, so
 * what tests share is process-wide: the interface language, which the fixture saves and restores,
 * and the worker thread count, which one test sets back to 1 at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "image/parallel_for.h"
#include "image/runtime_info.h"

namespace tavu {
namespace {

// Layer names come from the catalogue in the interface language; these tests use English.
class MangaEngineCreate : public ::testing::Test {
protected:
    // Runs before each test. The language has to be set before a document is made, because a
    // layer's name is put together from the catalogue text at the moment the layer is created.
    void SetUp() override {
        saved_ = GetRuntimeInfo().language;
        GetRuntimeInfo().language = 1;
    }
    // Runs after a failed ASSERT too, so a test that stops early still hands the old language on.
    void TearDown() override { GetRuntimeInfo().language = saved_; }

private:
    uint8_t saved_ = 0;
};

// Sizes out of range are clamped rather than refused: a width of 0 becomes 1, a height of 70000
// becomes 32760, and the call still returns true.
TEST_F(MangaEngineCreate, InitCanvasClampsAndLeavesOneEmptySelection) {
    CMangaEngine doc(nullptr, nullptr);
    // layerCount is the running number that new layers take their ids from, not the size of the
    // stack; deleting a layer leaves it as it is. A leftover 5 shows that InitCanvas starts the
    // numbering again.
    doc.layerCount = 5;
    EXPECT_TRUE(doc.InitCanvas(0, 70000));
    EXPECT_EQ(doc.width, 1);
    EXPECT_EQ(doc.height, 32760);
    EXPECT_EQ(doc.GetLayerCount(), 0);
    EXPECT_EQ(doc.layerCount, 0);
    // ASSERT rather than EXPECT, since the active selection is dereferenced right after.
    ASSERT_EQ(doc.GetSelectCount(), 1);
    const CMangaSelect* select = doc.GetActiveSelect();
    EXPECT_EQ(select->owner, &doc);
    EXPECT_EQ(select->mask.width, 1u);
    EXPECT_EQ(select->mask.height, 32760u);
    EXPECT_FALSE(select->mask.HasTiles());
    EXPECT_EQ(doc.rowCacheCount, 32760);
    EXPECT_EQ(doc.workMaskA.height, 32760u);
    EXPECT_EQ(doc.selectCopy.height, 32760u);
    // The reduced image at the navigator's scale, already as it will show it.
    EXPECT_EQ(doc.reducedImage.width, 1);
    // Reduced sizes are cut down to whole pixels, not rounded, so the expected value takes the
    // same cast.
    EXPECT_EQ(doc.reducedImage.height, int32_t(32760 * doc.reducedScale));
    EXPECT_DOUBLE_EQ(doc.reducedScale, NavigatorReducedScale(1, 32760));

    // A second InitCanvas starts over with one selection again.
    doc.AddSelection(nullptr);
    doc.InitCanvas(300, 200);
    EXPECT_EQ(doc.GetSelectCount(), 1);
    // The preview keeps the canvas proportions within 50 pixels: 300 x 200 gives 50 wide and 200 *
    // 50 / 300 = 33.3, cut to 33.
    EXPECT_EQ(doc.GetActiveSelect()->preview.width, 50);
    EXPECT_EQ(doc.GetActiveSelect()->preview.height, 33);
    EXPECT_EQ(doc.GetActiveSelect()->preview.GetPixel(10, 10), 0);
}

TEST_F(MangaEngineCreate, NewDocumentMakesOneActiveLayerOfTheKind) {
    CMangaEngine doc(nullptr, nullptr);
    EXPECT_TRUE(doc.NewDocument(800, 600, 2));
    ASSERT_EQ(doc.GetLayerCount(), 1);
    const CMangaLayer* layer = doc.GetActiveLayer();
    EXPECT_EQ(layer->prop.name, "Layer1");
    // The first layer has id 0 although its name says 1 and layerCount ends at 1. AddLayerOfKind
    // raises the counter before using it, so the next layer added gets id 2.
    EXPECT_EQ(layer->id, 0);
    EXPECT_EQ(layer->owner, &doc);
    EXPECT_EQ(doc.layerCount, 1);
    EXPECT_EQ(layer->kind, 2);
    EXPECT_EQ(layer->tiles32.width, 800u);
    EXPECT_EQ(layer->mipmap32.levels[1]->width, 400u);
    // The vector size follows the canvas even though this layer is a 32-bit raster one.
    EXPECT_EQ(layer->vectorWidth, 800);
    EXPECT_EQ(layer->thumb32.width, 50);
    EXPECT_EQ(layer->thumb32.height, 37);
    EXPECT_EQ(doc.layers.CountSelected(), 1);
    EXPECT_TRUE(doc.layers.IsSelected(0));
    EXPECT_EQ(doc.strokeBuffer32.width, 800u);

    // The remaining raster kinds: 0 keeps its pixels in tiles1 and 1 in tiles8. The 32-bit grid
    // must stay at width 0 for both.
    for (uint8_t kind : {uint8_t(0), uint8_t(1)}) {
        CMangaEngine d(nullptr, nullptr);
        d.NewDocument(300, 100, kind);
        const CMangaLayer* l = d.GetActiveLayer();
        EXPECT_EQ(l->kind, kind);
        EXPECT_EQ(kind == 0 ? l->tiles1.width : l->tiles8.width, 300u);
        EXPECT_EQ(l->tiles32.width, 0u);
    }
}

TEST_F(MangaEngineCreate, NewFromGridsAndImagesHoldTheirPixels) {
    CImageTile8 grid8;
    grid8.Resize(300, 140);
    // The last pixel of the grid, in a partly filled edge tile: with tiles of 128, (299, 139) is
    // tile (2, 1) at (43, 11). A conversion that dropped the edge tiles would lose it.
    grid8.SetPixel(299, 139, 180);
    CMangaEngine a(nullptr, nullptr);
    a.NewFromTiles8(grid8);
    EXPECT_EQ(a.width, 300);
    EXPECT_EQ(a.GetActiveLayer()->kind, 1);
    EXPECT_EQ(a.GetActiveLayer()->tiles8.GetPixel(299, 139), 180);
    // The active layer has a shadow copy beside its own grid; creating the document must fill that
    // as well.
    EXPECT_EQ(a.ActiveCopy8().GetPixel(299, 139), 180);
    EXPECT_EQ(a.GetActiveLayer()->histograms[0][180], 1u);
    // Level 1 averages blocks of 2 x 2. Pixel (149, 69) covers x 298 to 299 and y 138 to 139,
    // where one of four pixels is 180, giving 45.
    EXPECT_EQ(a.GetActiveLayer()->mipmap8.levels[1]->GetPixel(149, 69), 180 / 4);

    CImage32 image32(130, 3);
    image32.Fill(0);
    // x = 129 lies in the second tile across, so the first tile of the image is entirely zero and
    // must not be allocated.
    image32.SetPixel(129, 2, 0x80ff0000u);
    CMangaEngine b(nullptr, nullptr);
    b.NewFromImage32(image32);
    EXPECT_EQ(b.GetActiveLayer()->tiles32.GetPixel(129, 2), 0x80ff0000u);
    EXPECT_EQ(b.GetActiveLayer()->tiles32.CountTiles(), 1);  // zeros create no tile

    CImage1 image1;
    image1.Resize(20, 20);
    image1.Fill(0);
    image1.SetPixel(7, 19, 1);
    CMangaEngine c(nullptr, nullptr);
    c.NewFromImage1(image1);
    EXPECT_EQ(c.GetActiveLayer()->kind, 0);
    EXPECT_EQ(c.GetActiveLayer()->tiles1.GetPixel(7, 19), 1);
    EXPECT_EQ(c.GetActiveLayer()->tiles1.GetPixel(6, 19), 0);

    CImageTile32 grid32;
    grid32.Resize(50, 50);
    grid32.SetPixel(1, 2, 0xff00ff00u);
    CMangaEngine d(nullptr, nullptr);
    d.NewFromTiles32(grid32);
    EXPECT_EQ(d.GetActiveLayer()->tiles32.GetPixel(1, 2), 0xff00ff00u);

    CImageTile1 grid1;
    grid1.Resize(10, 10);
    grid1.SetPixel(9, 9, 1);
    CMangaEngine e(nullptr, nullptr);
    e.NewFromTiles1(grid1);
    EXPECT_EQ(e.GetActiveLayer()->tiles1.GetPixel(9, 9), 1);

    CImage8 image8(5, 5);
    image8.Fill(3);
    CMangaEngine f(nullptr, nullptr);
    f.NewFromImage8(image8);
    EXPECT_EQ(f.GetActiveLayer()->tiles8.GetPixel(4, 4), 3);
}

// A picture just read becomes the layer without a copy: the document is the one a copy of it makes,
// reduced levels, thumbnails, histograms and the active layer's copy included, on one worker
// thread and on several; the picture's grid is left empty.
TEST_F(MangaEngineCreate, TakingAPictureOverGivesTheDocumentACopyGives) {
    CImageTile32 picture;
    picture.Resize(1500, 1100);
    uint32_t state = 3;
    for (int32_t y = 0; y < 1100; ++y)
        for (int32_t x = 0; x < 1500; ++x) {
            // Unsigned arithmetic wraps, so the fixed seed gives the same picture on each run.
            state = state * 22695477u + 1u;
            // Leaves whole tiles unset, such as (2, 0), (1, 1) and (0, 2), so that absent tiles
            // are taken over too. The shift leaves the top byte free for alpha: 0x40 in each third
            // column, 0xFF in the others.
            if ((x / 128 + y / 128) % 5 != 2) picture.SetPixel(x, y, (state >> 8) | (x % 3 ? 0xFF000000u : 0x40000000u));
        }
    CMangaEngine copied(nullptr, nullptr);
    // Passed as an lvalue, so the picture keeps its pixels and serves as the reference in the
    // loops below.
    copied.NewFromTiles32(picture);
    const CMangaLayer& want = *copied.GetActiveLayer();
    for (const int32_t threads : {1, 3}) {
        SetWorkerThreadCount(threads);
        CImageTile32 read;
        // Each round needs a fresh copy, because the move empties the grid it is given.
        read.Copy(picture);
        CMangaEngine taken(nullptr, nullptr);
        taken.NewFromTiles32(std::move(read));
        EXPECT_EQ(read.width, 0u);
        EXPECT_EQ(read.tiles, nullptr);
        const CMangaLayer& got = *taken.GetActiveLayer();
        EXPECT_EQ(got.tiles32.CountTiles(), want.tiles32.CountTiles());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got.histograms[i], want.histograms[i]) << i << " on " << threads;
        // Seven halvings bring a 128-pixel tile down to a single pixel, so the levels compared
        // reach from half size to 1/128.
        for (int level = 1; level <= 7; ++level)
            for (int32_t y = 0; y < int32_t(want.mipmap32.levels[level]->height); y += 3)
                for (int32_t x = 0; x < int32_t(want.mipmap32.levels[level]->width); x += 3)
                    ASSERT_EQ(got.mipmap32.levels[level]->GetPixel(x, y), want.mipmap32.levels[level]->GetPixel(x, y))
                        << "level " << level << " at " << x << "," << y;
        ASSERT_EQ(got.thumb32.width, want.thumb32.width);
        for (int32_t y = 0; y < want.thumb32.height; ++y)
            for (int32_t x = 0; x < want.thumb32.width; ++x)
                ASSERT_EQ(got.thumb32.GetPixel(x, y), want.thumb32.GetPixel(x, y)) << x << "," << y;
        for (int32_t y = 0; y < 1100; y += 7)
            for (int32_t x = 0; x < 1500; x += 5) {
                ASSERT_EQ(got.tiles32.GetPixel(x, y), picture.GetPixel(x, y));
                ASSERT_EQ(taken.ActiveCopy32().GetPixel(x, y), picture.GetPixel(x, y));
            }
    }
    // The count outlives this test, so it goes back to one thread for those that follow.
    SetWorkerThreadCount(1);
}

// The scale is halved as long as the reduced width still reaches the navigator's. For 4000 and
// 200, 1/16 gives 250, while 1/32 would give 125, too narrow. A width that fits exactly is
// accepted (6400 / 32 = 200), and a canvas narrower than the navigator stays at 1. Height plays no
// part in the choice; it is cut to whole pixels but never below 1, as with 10 / 32.
TEST_F(MangaEngineCreate, NavigatorScaleIsTheSmallestPowerOfTwoAtLeastAsWide) {
    struct Case {
        int32_t canvasW, canvasH, naviW;
        double scale;
        int32_t reducedW, reducedH;
    } cases[] = {
        {4000, 3000, 200, 1.0 / 16, 250, 187},
        {100, 80, 200, 1.0, 100, 80},
        {6400, 100, 200, 1.0 / 32, 200, 3},
        {6400, 10, 150, 1.0 / 32, 200, 1},
    };
    for (const Case& c : cases) {
        CMangaEngine doc(nullptr, nullptr);
        doc.NewDocument(c.canvasW, c.canvasH, 2);
        int32_t index = 0;
        // Added before the navigator is resized, so the resize has to bring the image of an
        // existing vector layer to the new scale.
        CMangaLayer* vector = doc.AddVectorLayer(&index);
        doc.SetNavigatorSize(c.naviW, 150);
        EXPECT_EQ(doc.naviImage.width, c.naviW);
        // Exact comparison is fine here, as powers of two have no rounding error in a double.
        EXPECT_EQ(doc.reducedScale, c.scale) << c.canvasW;
        EXPECT_EQ(doc.reducedImage.width, c.reducedW) << c.canvasW;
        EXPECT_EQ(doc.reducedImage.height, c.reducedH) << c.canvasW;
        EXPECT_EQ(vector->vectorImage.width, c.reducedW);
        EXPECT_EQ(vector->vectorImage.height, c.reducedH);
    }
}

TEST_F(MangaEngineCreate, CopyStructureGivesEmptyLayersAndSelections) {
    CMangaEngine source(nullptr, nullptr);
    source.NewDocument(640, 480, 2);
    source.SetDpi(350);
    source.name = "a.svk";
    int32_t index = 0;
    source.AddLayer8(&index);
    source.AddVectorLayer(&index);
    source.AddSelection(&index);
    // Ink in the source, without which an empty layer in the copy would prove nothing.
    source.GetLayerAt(0)->tiles32.SetPixel(1, 1, 0xffffffffu);

    CMangaEngine copy(nullptr, nullptr);
    copy.CopyStructure(source);
    EXPECT_EQ(copy.width, 640);
    EXPECT_EQ(copy.dpi, 350);
    EXPECT_EQ(copy.name, "a.svk");
    EXPECT_EQ(copy.layerCount, source.layerCount);
    ASSERT_EQ(copy.GetLayerCount(), 3);
    // One selection came with the new document, the other from AddSelection.
    ASSERT_EQ(copy.GetSelectCount(), 2);
    for (int32_t i = 0; i < 3; ++i) {
        // The owner must be the copy; a pointer carried over from the source would tie the layer
        // to another document.
        EXPECT_EQ(copy.GetLayerAt(i)->owner, &copy);
        EXPECT_FALSE(copy.GetLayerAt(i)->tiles32.HasTiles());
    }
    EXPECT_EQ(copy.GetSelectAt(1)->owner, &copy);
    EXPECT_EQ(copy.layers.CountSelected(), 1);
    EXPECT_EQ(copy.rowCacheCount, 480);
}

TEST_F(MangaEngineCreate, PickLayersFindsInkTopFirst) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(400, 300, 2);  // 0: 32-bit
    int32_t index = 0;
    // A layer goes in above the active one and then becomes active itself, so the numbers at the
    // right are the final stack positions.
    CMangaLayer* l8 = doc.AddLayer8(&index);        // 1
    CMangaLayer* l1 = doc.AddLayer1(&index);        // 2
    CMangaLayer* hidden = doc.AddLayer8(&index);    // 3
    CMangaLayer* clear = doc.AddLayer8(&index);     // 4
    CMangaLayer* vec = doc.AddVectorLayer(&index);  // 5
    doc.GetLayerAt(0)->tiles32.SetPixel(50, 60, 0x01000000u);
    // Layer x plus the offset is canvas x, so the pixel set at 178 lies at 178 - 128 = 50. The
    // grid is widened to 400 + 128 to reach the right edge of the canvas despite the shift.
    l8->prop.ofsx = -128;
    l8->tiles8.Resize(528, 300);
    l8->tiles8.SetPixel(178, 60, 1);
    l1->tiles1.SetPixel(50, 60, 1);
    hidden->tiles8.SetPixel(50, 60, 255);
    hidden->prop.visible = false;
    clear->tiles8.SetPixel(50, 60, 255);
    clear->prop.alpha = 0;
    CMangaVector* object = doc.InsertVectorObject(vec, 0);
    object->prop.kind = 1;
    object->prop.visible = false;  // hidden objects still count
    // The rectangle starts at (40, 55) and is 20 wide and 10 high, so it holds both (50, 60) and
    // (45, 56).
    object->rect = NRECT(40, 55, 20, 10);

    // The leading 99 shows that results are appended to the list, not put in place of what it
    // held.
    std::vector<int32_t> found = {99};
    EXPECT_TRUE(doc.PickLayersAt(50, 60, &found));
    EXPECT_EQ(found, (std::vector<int32_t>{99, 5, 2, 1, 0}));

    found.clear();
    EXPECT_FALSE(doc.PickLayersAt(10, 10, &found));
    // Points outside the canvas find nothing and leave the list alone; x = 400 is the first column
    // past the right edge.
    EXPECT_FALSE(doc.PickLayersAt(-1, 60, &found));
    EXPECT_FALSE(doc.PickLayersAt(400, 60, &found));
    EXPECT_TRUE(found.empty());
    // No raster pixel is set here: the object's rectangle alone makes its layer count.
    EXPECT_TRUE(doc.PickLayersAt(45, 56, &found));
    EXPECT_EQ(found, (std::vector<int32_t>{5}));
}

TEST_F(MangaEngineCreate, CombinedColourBlendsVisibleLayersOverWhite) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(100, 100, 2);
    CMangaLayer* base = doc.GetActiveLayer();
    base->tiles32.SetPixel(10, 10, 0x80000000u);
    EXPECT_EQ(doc.GetCombinedColorAt(10, 10), 0xff7f7f7fu);  // weight 128: (255 * 127) / 255
    // Outside the canvas, as on an empty pixel inside it, the answer is opaque white.
    EXPECT_EQ(doc.GetCombinedColorAt(-1, 10), 0xffffffffu);
    EXPECT_EQ(doc.GetCombinedColorAt(11, 10), 0xffffffffu);

    int32_t index = 0;
    CMangaLayer* mul = doc.AddLayer8(&index);
    mul->prop.mode = 1;
    mul->prop.color = 0xff0000ffu;
    mul->tiles8.SetPixel(10, 10, 255);
    // Multiplying by blue leaves only the blue channel.
    EXPECT_EQ(doc.GetCombinedColorAt(10, 10), 0xff00007fu);

    CMangaLayer* add = doc.AddLayer1(&index);
    add->prop.mode = 2;
    // A set 1-bit pixel adds the layer's colour at full strength: red goes from 0 to 0x40, while
    // the blue 0x7f stays.
    add->prop.color = 0xff400000u;
    add->tiles1.SetPixel(10, 10, 1);
    EXPECT_EQ(doc.GetCombinedColorAt(10, 10), 0xff40007fu);

    CMangaLayer* inverse = doc.AddLayer32(&index);
    inverse->prop.mode = 3;
    inverse->tiles32.SetPixel(10, 10, 0xff000000u);
    EXPECT_EQ(doc.GetCombinedColorAt(10, 10), 0xff40007fu);  // inverse layers are not counted

    // A hidden layer and one with zero opacity both drop out, which brings back the grey of the
    // base layer alone.
    add->prop.visible = false;
    mul->prop.alpha = 0;
    EXPECT_EQ(doc.GetCombinedColorAt(10, 10), 0xff7f7f7fu);
}

}  // namespace
}  // namespace tavu
