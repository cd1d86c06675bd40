#include "document/manga_layer.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/manga_select.h"

namespace tavu {
namespace {

// The reduced levels follow the layer's own grids, and deleting a layer or a selection with tiles
// in every grid and level leaves nothing behind (the leak checker of the test build watches).
TEST(MangaLayer, MipmapsFollowTheGridsAndDieWithTheLayer) {
    auto layer = std::make_unique<CMangaLayer>();
    EXPECT_EQ(layer->kind, 2);
    EXPECT_EQ(layer->mipmap32.levels[0], &layer->tiles32);
    EXPECT_EQ(layer->mipmap8.levels[0], &layer->tiles8);
    EXPECT_EQ(layer->mipmap1.level0, &layer->tiles1);
    layer->tiles32.Resize(300, 300);
    layer->tiles8.Resize(300, 300);
    layer->tiles1.Resize(300, 300);
    layer->tiles32.Fill(0xFF000000u);
    layer->tiles8.Fill(9);
    layer->tiles1.Fill(1);
    layer->mipmap32.ResizeLevels();
    layer->mipmap32.RebuildLevels();
    layer->mipmap8.BuildLevelsByQuadrant();
    layer->mipmap1.BuildLevelsByQuadrant();
    EXPECT_EQ(layer->mipmap32.levels[1]->GetPixel(149, 149), 0xFF000000u);
    EXPECT_EQ(layer->mipmap1.levels[2]->GetPixel(0, 0), 255);
    layer.reset();

    auto select = std::make_unique<CMangaSelect>();
    EXPECT_EQ(select->mipmap.levels[0], &select->mask);
    select->mask.Resize(200, 200);
    select->mask.Fill(255);
    select->mipmap.BuildLevelsByQuadrant();
    EXPECT_EQ(select->mipmap.levels[1]->GetPixel(99, 99), 255);
    select.reset();
}

}  // namespace
}  // namespace tavu
