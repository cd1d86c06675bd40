#include <gtest/gtest.h>

#include <memory>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/progress_test_util.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::MakeDocument;

TEST(LayerPreviews, ThumbnailsFitTheBoxKeepingTheAspect) {
    for (auto [w, h, tw, th] : {std::tuple{1000, 500, 50, 25}, std::tuple{500, 1000, 25, 50}}) {
        auto doc = MakeDocument(w, h, 2);
        CMangaLayer* layer = doc->GetActiveLayer();
        layer->ResizeThumbnail();
        EXPECT_EQ(layer->thumb32.width, tw);
        EXPECT_EQ(layer->thumb32.height, th);
        EXPECT_EQ(layer->thumb8.width, tw);
    }
}

TEST(LayerPreviews, WideLayersTakeTheirThumbnailFromLevelTwo) {
    // A grey square in the tiles whose reduced levels are left stale (empty): a 2000-pixel-wide
    // layer reads level 2 and shows nothing, a 150-pixel-wide one reads the tiles.
    for (auto [w, fromTiles] : {std::pair{2000, false}, std::pair{150, true}}) {
        auto doc = MakeDocument(w, 150, 1);
        CMangaLayer* layer = doc->GetActiveLayer();
        TFillInfo8 fill;
        fill.value = 200;
        layer->tiles8.FillRectOp(fill, 0, 0, w, 150);
        layer->ResizeThumbnail();
        layer->UpdateThumbnail();
        // The area average of level 200 loses at most one step to its weights' truncation.
        EXPECT_NEAR(layer->thumb8.GetPixel(1, 1), fromTiles ? 200 : 0, 1) << w;
        layer->UpdatePreviews();  // levels rebuilt: both show the grey
        EXPECT_NEAR(layer->thumb8.GetPixel(1, 1), 200, 1) << w;
    }
}

TEST(LayerPreviews, RectangleUpdatesStayInsideTheWidenedTiles) {
    auto doc = MakeDocument(1000, 600, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->tiles32.SetPixel(135, 5, 0xff0000ff);
    layer->tiles32.SetPixel(300, 5, 0xff00ff00);
    layer->UpdateMipmapRect(130, 0, 10, 10);  // tiles (128, 0, 128, 128) only
    EXPECT_NE(layer->mipmap32.levels[1]->GetPixel(67, 2), 0u);
    EXPECT_EQ(layer->mipmap32.levels[1]->GetPixel(150, 2), 0u);
    EXPECT_NE(layer->mipmap32.levels[2]->GetPixel(33, 1), 0u);
    layer->UpdateLevelsRect(300, 0, 1, 1);
    EXPECT_NE(layer->mipmap32.levels[1]->GetPixel(150, 2), 0u);
}

TEST(LayerPreviews, HalftoneTilesFollowTheLevelsAndTheScreen) {
    auto doc = MakeDocument(300, 200, 1);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->SetHalftone(1, 3, true);
    EXPECT_EQ(layer->prop.halftoneLine, 5);
    layer->SetHalftone(1, 60, true);
    // Level 0 inside a present tile gives no dot and no tile.
    layer->tiles8.GetOrCreateTile(1, 0);
    layer->UpdateHalftoneTiles();
    EXPECT_FALSE(layer->tiles1.HasTiles());

    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            layer->tiles8.SetPixel(x, y, 255);
            layer->tiles8.SetPixel(150 + x, y, 100);
        }
    layer->UpdateHalftoneTiles();
    int full = 0, part = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            full += layer->tiles1.GetPixel(x, y);
            part += layer->tiles1.GetPixel(150 + x, y);
        }
    EXPECT_EQ(full, 400);
    EXPECT_GT(part, 40);
    EXPECT_LT(part, 360);
    EXPECT_NE(layer->mipmap1.levels[1]->GetPixel(3, 3), 0);

    // A rectangle update rewrites the dots of its tiles only.
    layer->tiles8.SetPixel(5, 5, 0);
    layer->UpdateHalftoneRect(0, 0, 10, 10);
    EXPECT_EQ(layer->tiles1.GetPixel(5, 5), 0);

    // Type 0 leaves the tiles until the next rebuild, which empties them.
    layer->SetHalftone(0, 60, true);
    EXPECT_TRUE(layer->tiles1.HasTiles());
    layer->UpdateHalftoneTiles();
    EXPECT_FALSE(layer->tiles1.HasTiles());
}

TEST(LayerPreviews, VectorLayersDrawIntoImagesAndBandedGrids) {
    auto doc = MakeDocument(300, 512, 2);
    int32_t index = 0;
    CMangaLayer* layer = doc->AddVectorLayer(&index);
    CMangaVector* box = doc->InsertVectorObject(layer, 0);
    box->prop.kind = 1;
    box->rect = NRECT(10, 250, 100, 20);  // across the first band border
    CMangaVector* hidden = doc->InsertVectorObject(layer, 1);
    hidden->prop.kind = 1;
    hidden->prop.visible = false;
    hidden->rect = NRECT(200, 10, 50, 50);

    testing_util::ScopedProgressClock clock;
    testing_util::ProgressRecorder recorder;
    CImageTile32 grid;
    grid.Resize(300, 512);
    layer->RenderVectorsScaled(&grid, &testing_util::ProgressRecorder::Callback);
    EXPECT_EQ(grid.GetPixelBounds(), NRECT(10, 250, 100, 20));
    EXPECT_EQ(grid.GetPixel(50, 260), 0xff000000u);
    ASSERT_EQ(testing_util::ProgressRecorder::reports.size(), 3u);  // bands 0, 1 and 2 of 2
    EXPECT_EQ(testing_util::ProgressRecorder::reports.back().step, 2);
    EXPECT_EQ(grid.CountTiles(), 2);  // transparent tiles freed

    // The reduced image at the navigator's scale, and the thumbnail drawn from it.
    layer->vectorImage.Resize(150, 256);
    layer->UpdateVectorImage();
    EXPECT_EQ(layer->vectorImage.GetPixel(30, 130), 0xff000000u);
    EXPECT_EQ(layer->vectorImage.GetPixel(110, 20), 0u);
    layer->ClearThumbnail();
    layer->UpdateThumbnail();
    bool inked = false;
    for (int32_t y = 0; y < layer->thumb32.height; ++y)
        for (int32_t x = 0; x < layer->thumb32.width; ++x)
            inked |= (layer->thumb32.GetPixel(x, y) >> 24) != 0;
    EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace tavu
