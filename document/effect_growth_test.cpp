#include "document/effect_growth.h"

#include <gtest/gtest.h>

#include <random>

#include "document/document_test_util.h"
#include "document/manga_undo.h"

namespace tavu {
namespace {

// Every tile of the grid absent, of one value, or noise that no packing shortens.
template <class Grid>
void PaintTiles(Grid* grid, bool noise) {
    std::mt19937 gen(7);
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c) {
            const uint32_t kind = noise ? 2 : gen() % 3;
            if (kind == 0) continue;
            auto* tile = grid->GetOrCreateTile(c, r);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                    tile->SetPixel(x, y, kind == 1 ? 1 : typename Grid::Value(gen()));
        }
}

// The undo step of a layer's tiles is weighed at no less than the history keeps of it, whatever
// the tiles hold, and at little more when nothing in them packs.
TEST(EffectGrowth, TheUndoStepOfTilesIsWeighedAtWhatTheHistoryKeeps) {
    for (const uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        for (const bool noise : {false, true}) {
            auto doc = testing_util::MakeDocument(1000, 700, kind);
            CMangaLayer* layer = doc->GetActiveLayer();
            if (kind == CMangaLayer::kKind32) PaintTiles(&layer->tiles32, noise);
            else if (kind == CMangaLayer::kKind8) PaintTiles(&layer->tiles8, noise);
            else PaintTiles(&layer->tiles1, noise);
            // Over the layer's edge, as a selection reaching past it asks.
            const NRECT rect(-50, 100, 900, 700);
            const int64_t weighed = TileRecordBytes(*layer, rect);
            CMangaUndo undo;
            const bool pushed = kind == CMangaLayer::kKind32 ? undo.PushTiles32(&layer->tiles32, rect, 0, "step")
                                : kind == CMangaLayer::kKind8 ? undo.PushTiles8(&layer->tiles8, rect, 0, "step")
                                                              : undo.PushTiles1(&layer->tiles1, rect, 0, "step");
            ASSERT_TRUE(pushed);
            const int64_t kept = CMangaUndo::RecordMemory(*undo.PeekUndo());
            const std::string what = "kind " + std::to_string(kind) + (noise ? " noise" : " mixed");
            EXPECT_LE(kept, weighed) << what;
            if (noise) {
                EXPECT_LE(weighed, kept + kept / 16) << what;
            }
        }
    }
}

}  // namespace
}  // namespace tavu
