#include "document/effect_growth.h"

#include <gtest/gtest.h>

#include "document/document_growth.h"
#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/image_tile.h"
#include "image/tile_memory.h"

namespace tavu {
namespace {

// An effect that makes a few tiles of an empty 1-bit layer (the lines of a line effect) is weighed
// by where those tiles lie: the 8-bit levels above them, not levels as full as that many tiles
// could make them anywhere on the page, which weighed a few tiles as megabytes. The weighing still
// covers what the layer then holds.
TEST(LayerEffectCourse, NewTilesOfABitLayerAreWeighedWithTheLevelsAboveThem) {
    const struct {
        const char* what;
        int32_t width, height;
        NRECT filled;
    } cases[] = {
        {"one tile", 4000, 5600, NRECT(0, 0, 128, 128)},
        {"a band of tile rows", 4000, 5600, NRECT(0, 2048, 4000, 256)},
        // Many tiles together, as the lines of one side of a page.
        {"the left half of a large page", 8000, 11200, NRECT(0, 0, 4096, 11200)},
    };
    for (const auto& c : cases) {
        auto doc = testing_util::MakeDocument(c.width, c.height, CMangaLayer::kKind1);
        CMangaLayer* layer = doc->GetActiveLayer();
        layer->UpdatePreviews();
        // Tiles kept for later would serve the new ones at no cost, as the weighing counts them.
        FreeSpareTiles();
        TLayerEffect effect;
        effect.filled = c.filled;
        const CGrowthCourse course = LayerEffectCourse(*doc, *layer, effect);
        const int64_t before = LayerHeldBytes(*layer);
        const NRECT r = c.filled;
        int64_t made = 0;
        for (int32_t row = r.y / 128; row <= (r.y + r.height - 1) / 128; ++row)
            for (int32_t column = r.x / 128; column <= (r.x + r.width - 1) / 128; ++column)
                layer->tiles1.GetOrCreateTile(column, row)->Fill(1), ++made;
        layer->UpdatePreviews();
        const int64_t grown = LayerHeldBytes(*layer) - before;
        EXPECT_GE(course.Kept(), grown) << c.what;
        // Beside the layer's growth: its active copy's tiles with their objects, and the large
        // blocks the two sizes of tile begin.
        const int64_t copied = 2 * made * CImageTile1::kTileBytes;
        EXPECT_LE(course.Kept(), grown + copied + 2 * int64_t(kLargeTileBlockBytes)) << c.what;
    }
}

}  // namespace
}  // namespace tavu
