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

// The tiles a coverage makes: with `least`, only under its pixels that paint, and with a selection
// only where the selection reaches as well; a stroke's faint rim and the part of it outside the
// selection make none.
TEST(LayerEffectCourse, TilesUnderACoverageAreThoseItsPaintingPixelsMeet) {
    CImageTile8 coverage, selection;
    ASSERT_TRUE(coverage.Resize(1024, 512));
    ASSERT_TRUE(selection.Resize(1024, 512));
    const auto fill = [](CImageTile8* g, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t v) {
        for (int32_t j = y; j < y + h; ++j)
            for (int32_t i = x; i < x + w; ++i) g->SetPixel(i, j, v);
    };
    // A stroke across the page on tile row 0 with a faint rim below it; a faint smudge alone on tile row 2.
    fill(&coverage, 0, 10, 1024, 3, 255);
    fill(&coverage, 0, 13, 1024, 1, 60);
    fill(&coverage, 520, 300, 20, 20, 60);
    // The selection is whole up to x 300, then soft up to x 400.
    fill(&selection, 0, 0, 300, 512, 255);
    fill(&selection, 300, 0, 100, 512, 100);
    CImageTile1 grid;
    ASSERT_TRUE(grid.Resize(1024, 512));
    const NRECT page(0, 0, 1024, 512);
    const struct {
        const char* what;
        uint8_t least;
        bool selected;
        int32_t offsetX;
        int64_t tiles;
    } cases[] = {
        {"every tile of the coverage", 0, false, 0, 9},
        {"the pixels of at least half", 128, false, 0, 8},
        {"half, inside the selection's half", 128, true, 0, 3},
        {"anything, inside anything of the selection", 1, true, 0, 4},
        {"half, inside the selection's half, the layer moved right", 128, true, -100, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsentTilesUnder(grid, coverage, c.offsetX, 0, page, c.least, c.selected ? &selection : nullptr),
                  c.tiles)
            << c.what;
    // A tile the layer holds already is not made again.
    grid.GetOrCreateTile(0, 0)->Fill(1);
    EXPECT_EQ(AbsentTilesUnder(grid, coverage, 0, 0, page, 128, &selection), 2);
}

}  // namespace
}  // namespace tavu
