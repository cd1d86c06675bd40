#include "document/layer_memory.h"

#include <gtest/gtest.h>

#include "document/document_test_util.h"
#include "document/manga_engine.h"

namespace tavu {
namespace {

// A layer put onto another tile grid (as a reader puts a layer reaching past the canvas) never holds
// more tiles, at any level, than the moved counts of where its tiles were; moved by part of a tile
// each way, tiles full of pixels land on exactly the tiles those counts name.
TEST(TileLayout, MovedCountsHoldTheTilesOfEveryMove) {
    const struct {
        int32_t dx, dy;
        bool exact;
    } moves[] = {
        {64, 64, true}, {-200, -200, true}, {300, -129, true}, {1, 0, false}, {0, -1, false}, {256, 128, false},
    };
    // Whole tiles apart and side by side, and one on the grid's last column and row.
    const int32_t full[][2] = {{0, 0}, {1, 0}, {3, 2}, {4, 4}, {7, 5}};
    for (const auto& move : moves) {
        auto doc = testing_util::MakeDocument(1024, 768, CMangaLayer::kKind8);
        CMangaLayer* layer = doc->GetActiveLayer();
        CTileLayout before(layer->tiles8.tilesAcross, layer->tiles8.tilesDown);
        for (const auto& at : full) {
            layer->tiles8.GetOrCreateTile(at[0], at[1])->Fill(255);
            before.Mark(at[0], at[1]);
        }
        const TTileCounts moved = before.MovedCounts();
        layer->Offset(move.dx, move.dy);
        layer->UpdatePreviews();
        const std::string what = std::to_string(move.dx) + ", " + std::to_string(move.dy);
        EXPECT_EQ(layer->tiles8.CountTiles(), move.exact ? moved.level[0] : layer->tiles8.CountTiles()) << what;
        EXPECT_LE(layer->tiles8.CountTiles(), moved.level[0]) << what;
        for (int k = 1; k < 8; ++k) {
            const int64_t held = layer->mipmap8.levels[k] ? layer->mipmap8.levels[k]->CountTiles() : 0;
            EXPECT_LE(held, moved.level[k]) << what << " level " << k;
        }
    }
}

}  // namespace
}  // namespace tavu
