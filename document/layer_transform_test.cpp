#include "document/layer_transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "document/content_bounds.h"
#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::MakeDocument;

void FillRect8(CImageTile8* grid, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t v) {
    TFillInfo8 f;
    f.value = v;
    grid->FillRectOp(f, x, y, w, h);
}

// The content's canvas bounds: pixel bounds moved by the offsets.
NRECT CanvasBounds(const CMangaLayer& layer) {
    NRECT r = layer.tiles8.GetPixelBounds();
    r.x += layer.prop.ofsx;
    r.y += layer.prop.ofsy;
    return r;
}

TEST(LayerTransform, OffsetMovesContentAndReframesOnTileMultiples) {
    struct Case {
        int32_t dx;
        int32_t ofsx;      // expected
        int32_t contentX;  // in layer coordinates
        int32_t minWidth;
    };
    const Case cases[] = {{10, 0, 10, 400}, {-10, -128, 118, 528}, {300, 0, 300, 400}};
    for (const Case& c : cases) {
        auto doc = MakeDocument(400, 300, 1);
        CMangaLayer* layer = doc->GetActiveLayer();
        FillRect8(&layer->tiles8, 0, 50, 100, 20, 200);
        layer->Offset(c.dx, 0);
        EXPECT_EQ(layer->prop.ofsx, c.ofsx) << c.dx;
        EXPECT_EQ(layer->prop.ofsy, 0);
        EXPECT_EQ(layer->tiles8.GetPixelBounds(), NRECT(c.contentX, 50, 100, 20)) << c.dx;
        EXPECT_GE(int32_t(layer->tiles8.width), c.minWidth) << c.dx;
        EXPECT_GE(int64_t(layer->tiles8.width) + layer->prop.ofsx, 400);
        EXPECT_EQ(CanvasBounds(*layer), NRECT(c.dx, 50, 100, 20));
        EXPECT_EQ(layer->tiles1.width, layer->tiles8.width);  // halftone tiles follow
    }
    // Content pushed past the right edge keeps all of it.
    auto doc = MakeDocument(400, 300, 1);
    CMangaLayer* layer = doc->GetActiveLayer();
    FillRect8(&layer->tiles8, 300, 0, 100, 20, 9);
    layer->Offset(300, 0);
    EXPECT_EQ(CanvasBounds(*layer), NRECT(600, 0, 100, 20));

    // An empty layer keeps even offsets that are not tile multiples.
    layer->tiles8.DeleteTiles();
    layer->prop.ofsx = -100;
    layer->Offset(5, 5);
    EXPECT_EQ(layer->prop.ofsx, -100);
}

TEST(LayerTransform, OffsetFramesTheLayerByWhatItShows) {
    auto doc = MakeDocument(300, 200, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    // Colour bytes under alpha 0 far from the one visible pixel.
    TFillInfo32 invisible;
    invisible.color = 0x00ff0000u;
    layer->tiles32.FillRectOp(invisible, 200, 150, 90, 40);
    layer->tiles32.SetPixel(20, 30, 0xff000000u);
    EXPECT_EQ(GetContentBounds32(layer->tiles32), NRECT(20, 30, 1, 1));
    EXPECT_EQ(layer->tiles32.GetPixelBounds(), NRECT(20, 30, 270, 160));
    layer->Offset(-30, 0);
    EXPECT_EQ(layer->GetGridFrame(), NRECT(-128, 0, 428, 200));
    EXPECT_EQ(layer->tiles32.GetPixel(118, 30), 0xff000000u);
    // A layer whose pixels all have alpha 0 shows nothing and is not moved.
    auto blank = MakeDocument(300, 200, 2);
    blank->GetActiveLayer()->tiles32.FillRectOp(invisible, 0, 0, 300, 200);
    blank->GetActiveLayer()->Offset(-30, 0);
    EXPECT_EQ(blank->GetActiveLayer()->GetGridFrame(), NRECT(0, 0, 300, 200));
    EXPECT_EQ(GetContentBounds32(blank->GetActiveLayer()->tiles32), NRECT());
}

TEST(LayerTransform, ResampleSizesAndQualities) {
    struct Case {
        double s;
        bool exact;
        int32_t size;
    };
    for (const Case& c : {Case{2, false, 200}, Case{0.5, false, 100}, Case{0.5, true, 50}}) {
        auto doc = MakeDocument(100, 100, 2);
        CMangaLayer* layer = doc->GetActiveLayer();
        layer->tiles32.Fill(0xff808080);
        ResampleLayer(layer, c.s, c.s, c.exact, nullptr);
        EXPECT_EQ(layer->tiles32.width, uint32_t(c.size)) << c.s;
        EXPECT_EQ(layer->tiles32.GetPixelBounds(), NRECT(0, 0, int32_t(100 * c.s), int32_t(100 * c.s)))
            << c.s;
    }
    // A checkerboard of two levels: nearest sampling keeps only those two, the area average mixes.
    for (auto [s, mixes] : {std::pair{2.5, false}, std::pair{1.5, true}, std::pair{0.1, true}}) {
        auto doc = MakeDocument(100, 100, 1);
        CMangaLayer* layer = doc->GetActiveLayer();
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) layer->tiles8.SetPixel(x, y, ((x ^ y) & 1) ? 200 : 100);
        ResampleLayer(layer, s, s, true, nullptr);
        bool mixed = false;
        for (int32_t y = 0; y + 1 < int32_t(layer->tiles8.height); ++y)
            for (int32_t x = 0; x + 1 < int32_t(layer->tiles8.width); ++x) {
                const uint8_t v = layer->tiles8.GetPixel(x, y);
                mixed |= v != 100 && v != 200;
            }
        EXPECT_EQ(mixed, mixes) << s;
    }
    // Offsets scale too.
    auto doc = MakeDocument(100, 100, 2);
    doc->GetActiveLayer()->prop.ofsx = -128;
    ResampleLayer(doc->GetActiveLayer(), 1.5, 1.5, true, nullptr);
    EXPECT_EQ(doc->GetActiveLayer()->prop.ofsx, -192);
}

TEST(LayerTransform, RotateTurnsAboutTheCentreAndReframes) {
    // A quarter turn with antialias asked for samples nearest: the content is turned exactly.
    auto doc = MakeDocument(300, 300, 1);
    CMangaLayer* layer = doc->GetActiveLayer();
    FillRect8(&layer->tiles8, 100, 140, 60, 10, 255);
    RotateLayer(layer, std::numbers::pi / 2, true, nullptr);
    EXPECT_TRUE(layer->IsOffsetTileAligned());
    EXPECT_LE(layer->prop.ofsx, 0);
    const NRECT r = CanvasBounds(*layer);
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 60);
    bool onlyFull = true;
    for (int32_t y = 0; y < int32_t(layer->tiles8.height); ++y)
        for (int32_t x = 0; x < int32_t(layer->tiles8.width); ++x) {
            const uint8_t v = layer->tiles8.GetPixel(x, y);
            onlyFull &= v == 0 || v == 255;
        }
    EXPECT_TRUE(onlyFull);
    // About the layer's centre (150, 150): each new pixel shows the source at its offset turned by
    // the angle, so the content's centre at offset (-20, -5) lands at the offset turned back by a
    // quarter, (-5, 20).
    EXPECT_NEAR(r.x + r.width / 2.0, 145, 2);
    EXPECT_NEAR(r.y + r.height / 2.0, 170, 2);

    // Half a radian with antialias gives bilinear edges.
    FillRect8(&layer->tiles8, 0, 0, int32_t(layer->tiles8.width), int32_t(layer->tiles8.height), 0);
    layer->tiles8.DeleteTiles();
    FillRect8(&layer->tiles8, 200, 200, 60, 60, 255);
    RotateLayer(layer, 0.5, true, nullptr);
    bool partial = false;
    for (int32_t y = 0; y < int32_t(layer->tiles8.height); ++y)
        for (int32_t x = 0; x < int32_t(layer->tiles8.width); ++x) {
            const uint8_t v = layer->tiles8.GetPixel(x, y);
            partial |= v != 0 && v != 255;
        }
    EXPECT_TRUE(partial);
}

TEST(LayerTransform, CropKeepsTheRectangleAndMovesObjects) {
    auto doc = MakeDocument(400, 300, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->prop.ofsx = -128;
    layer->tiles32.Resize(528, 300);
    layer->tiles32.SetPixel(178, 60, 0xff00ff00);  // canvas (50, 60)
    layer->Crop(40, 50, 100, 80);
    EXPECT_EQ(layer->tiles32.width, 100u);
    EXPECT_EQ(layer->tiles32.height, 80u);
    EXPECT_EQ(layer->prop.ofsx, 0);
    EXPECT_EQ(layer->tiles32.GetPixelBounds(), NRECT(10, 10, 1, 1));

    int32_t index = 0;
    CMangaLayer* vectors = doc->AddVectorLayer(&index);
    CMangaVector* box = doc->InsertVectorObject(vectors, 0);
    box->prop.kind = 1;
    box->rect = NRECT(60, 70, 5, 5);
    vectors->Crop(40, 50, 100, 80);
    EXPECT_EQ(box->rect, NRECT(20, 20, 5, 5));
    EXPECT_EQ(vectors->vectorWidth, 100);
    EXPECT_EQ(vectors->vectorHeight, 80);
}

TEST(LayerTransform, SetGridFrameKeepsTheContentOnTheCanvas) {
    auto doc = MakeDocument(400, 300, 1);
    CMangaLayer* layer = doc->GetActiveLayer();
    FillRect8(&layer->tiles8, 100, 50, 30, 20, 200);
    layer->SetHalftone(1, 60, true);
    layer->Offset(-150, 0);
    ASSERT_EQ(layer->GetGridFrame(), NRECT(-128, 0, 528, 300));
    ASSERT_EQ(CanvasBounds(*layer), NRECT(-50, 50, 30, 20));

    ASSERT_TRUE(layer->SetGridFrame(NRECT(-72, -3, 219, 185)));
    EXPECT_EQ(layer->GetGridFrame(), NRECT(-72, -3, 219, 185));
    EXPECT_EQ(CanvasBounds(*layer), NRECT(-50, 50, 30, 20));
    EXPECT_EQ(layer->tiles8.GetPixel(22, 53), 200);
    // The halftone tiles follow the levels' new frame.
    EXPECT_EQ(layer->tiles1.width, 219u);
    EXPECT_TRUE(layer->tiles1.HasTiles());

    // A frame that would cut the content off, one without area, and a vector layer: refused.
    EXPECT_FALSE(layer->SetGridFrame(NRECT(-40, 0, 400, 300)));
    EXPECT_FALSE(layer->SetGridFrame(NRECT(-72, -3, 0, 185)));
    EXPECT_EQ(layer->GetGridFrame(), NRECT(-72, -3, 219, 185));
    int32_t index = 0;
    CMangaLayer* vectors = doc->AddVectorLayer(&index);
    EXPECT_EQ(vectors->GetGridFrame(), NRECT());
    EXPECT_FALSE(vectors->SetGridFrame(NRECT(0, 0, 10, 10)));
}

TEST(LayerTransform, ReduceDepthByColoursAndLevels) {
    // Opaque red strokes become 1-bit in red.
    auto doc = MakeDocument(200, 200, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    for (int32_t x = 10; x < 150; ++x) layer->tiles32.SetPixel(x, 20, 0xffff0000);
    ASSERT_TRUE(ReduceLayerDepth(layer));
    EXPECT_EQ(layer->kind, CMangaLayer::kKind1);
    EXPECT_EQ(layer->prop.color, 0xffff0000u);
    EXPECT_EQ(layer->tiles1.GetPixelBounds(), NRECT(10, 20, 140, 1));
    EXPECT_FALSE(layer->tiles32.HasTiles());

    // Soft red edges become 8-bit levels from the alphas.
    doc = MakeDocument(200, 200, 2);
    layer = doc->GetActiveLayer();
    layer->tiles32.SetPixel(5, 5, 0xffff0000);
    layer->tiles32.SetPixel(6, 5, 0x80ff0000);
    ASSERT_TRUE(ReduceLayerDepth(layer));
    EXPECT_EQ(layer->kind, CMangaLayer::kKind8);
    EXPECT_EQ(layer->tiles8.GetPixel(6, 5), 0x80);
    EXPECT_EQ(layer->tiles8.GetPixel(5, 5), 0xff);

    // Red and blue: refused, untouched.
    doc = MakeDocument(200, 200, 2);
    layer = doc->GetActiveLayer();
    layer->tiles32.SetPixel(5, 5, 0xffff0000);
    layer->tiles32.SetPixel(150, 150, 0xff0000ff);
    EXPECT_FALSE(ReduceLayerDepth(layer));
    EXPECT_EQ(layer->kind, CMangaLayer::kKind32);
    EXPECT_EQ(layer->tiles32.CountTiles(), 2);

    // 8-bit: only levels 0 and 255 reduce.
    doc = MakeDocument(200, 200, 1);
    layer = doc->GetActiveLayer();
    layer->tiles8.SetPixel(3, 3, 255);
    layer->tiles8.SetPixel(4, 3, 254);
    EXPECT_FALSE(ReduceLayerDepth(layer));
    layer->tiles8.SetPixel(4, 3, 0);
    ASSERT_TRUE(ReduceLayerDepth(layer));
    EXPECT_EQ(layer->tiles1.GetPixelBounds(), NRECT(3, 3, 1, 1));
    EXPECT_FALSE(ReduceLayerDepth(layer));  // 1-bit layers stay
}

}  // namespace
}  // namespace tavu
