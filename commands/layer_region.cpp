// Growing, shrinking and homogenizing the drawn area of the active monochrome layer. Each holds the
// busy flag for its run, records the pixels before the change and notifies the layer afterwards;
// 32-bit and vector layers are only notified, and a hidden or locked layer is left alone.
#include <algorithm>
#include <vector>

#include "commands/command_context.h"
#include "commands/paint_growth.h"
#include "commands/tiles1_morphology.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "filters/homogenize.h"
#include "image/mask_morphology.h"
#include "support/filter_target.h"

namespace tavu {

namespace {

// The tiles a growth of the grid's drawing by r pixels holds: along the rows of each tile row,
// those within reach of its present tiles (the first pass), and those the drawn pixels of each
// tile, widened by r, meet (the grown drawing).
struct TTilesInReach {
    int64_t across = 0;
    TTileCounts grown;
    // What an 8-bit grid's column pass holds beside the grids (MorphColumnPassBytes).
    int64_t columnPass = 0;
};

template <class Grid>
TTilesInReach TilesInReach(const Grid& grid, int32_t r) {
    const int64_t w = grid.tilesAcross, h = grid.tilesDown, reach = TileReachOfRadius(r);
    std::vector<uint8_t> rows(size_t(w * h), 0);
    CTileLayout grown(w, h);
    const auto tileOf = [](int64_t v) { return v / Grid::kTileSize; };
    for (int64_t p = 0; p < h; ++p)
        for (int64_t c = 0; c < w; ++c) {
            if (!grid.GetTile(int32_t(c), int32_t(p))) continue;
            for (int64_t q = std::max<int64_t>(c - reach, 0); q <= std::min<int64_t>(c + reach, w - 1); ++q)
                rows[size_t(p * w + q)] = 1;
            const NRECT b = grid.GetTilePixelBounds(int32_t(c), int32_t(p));
            if (b.IsEmpty()) continue;
            const int64_t c0 = tileOf(std::max<int64_t>(int64_t(b.x) - r, 0));
            const int64_t c1 = std::min<int64_t>(tileOf(b.Right() - 1 + r), w - 1);
            const int64_t r0 = tileOf(std::max<int64_t>(int64_t(b.y) - r, 0));
            const int64_t r1 = std::min<int64_t>(tileOf(b.Bottom() - 1 + r), h - 1);
            for (int64_t y = r0; y <= r1; ++y)
                for (int64_t x = c0; x <= c1; ++x) grown.Mark(x, y);
        }
    TTilesInReach n;
    for (uint8_t v : rows) n.across += v;
    n.grown = grown.Counts();
    n.columnPass = MorphColumnPassBytes(rows.data(), int32_t(w), int32_t(h), grid.height, r, true);
    return n;
}

// A shrink makes no tile: its first pass holds at most the tiles of the drawing.
template <class Grid>
TTilesInReach TilesOfAShrink(const Grid& grid, int32_t r) {
    const int64_t w = grid.tilesAcross, h = grid.tilesDown;
    std::vector<uint8_t> present(size_t(w * h), 0);
    for (int64_t p = 0; p < h; ++p)
        for (int64_t c = 0; c < w; ++c) present[size_t(p * w + c)] = grid.GetTile(int32_t(c), int32_t(p)) ? 1 : 0;
    TTilesInReach n;
    n.across = grid.CountTiles();
    n.grown = TileCountsUpTo(grid.width, grid.height, n.across);
    n.columnPass = MorphColumnPassBytes(present.data(), int32_t(w), int32_t(h), grid.height, r, false);
    return n;
}

// Weighs growing or shrinking the drawing of a monochrome layer by r pixels, recorded whole: the
// drawing grows into the tiles its pixels widened by r meet (a shrink makes none), and the work holds
// a grid of the first pass beside the layer (an 8-bit layer also the grid of the result, made
// before the layer's own tiles go, and the buffers of its column pass).
template <class Grid>
bool AllowGrowOrShrink(CMangaEvent& controller, const CMangaLayer& layer, const Grid& grid, int32_t r, bool extend) {
    const int64_t tiles = grid.CountTiles();
    const TTilesInReach reach = extend ? TilesInReach(grid, r) : TilesOfAShrink(grid, r);
    const int bits = Grid::kIs8 ? 8 : 1;
    TMemoryUse work = TileGridUse(bits, grid.width, grid.height, reach.across, false);
    if constexpr (Grid::kIs8) {
        work += TileGridUse(bits, grid.width, grid.height, tiles, false);
        work += TMemoryUse{reach.columnPass + 3 * grid.RowBufferBytes()};
    }
    const NRECT whole(0, 0, layer.GetWidth(), layer.GetHeight());
    return AllowDrawingChange(controller, layer, whole, reach.grown, work);
}

void ExtendOrShrink(CMangaEvent& controller, int32_t r, TProgressCallback progress, bool extend) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!IsLayerEditable(layer)) return;
    CBusyScope busy;
    const char* caption = extend ? "Layer (Extend)" : "Layer (Shrink)";
    const NRECT whole(0, 0, layer->GetWidth(), layer->GetHeight());
    const int32_t index = doc->GetActiveLayerIndex();
    r = std::max(r, 1);
    if (layer->kind == CMangaLayer::kKind1 && !AllowGrowOrShrink(controller, *layer, layer->tiles1, r, extend)) return;
    if (layer->kind == CMangaLayer::kKind8 && !AllowGrowOrShrink(controller, *layer, layer->tiles8, r, extend)) return;
    if (layer->kind == CMangaLayer::kKind1) {
        if (controller.undo) controller.undo->PushTiles1(&layer->tiles1, whole, index, caption);
        if (extend)
            DilateTiles1(&layer->tiles1, r, progress);
        else
            ErodeTiles1(&layer->tiles1, r, progress);
    } else if (layer->kind == CMangaLayer::kKind8) {
        if (controller.undo) controller.undo->PushTiles8(&layer->tiles8, whole, index, caption);
        if (extend)
            DilateMask(&layer->tiles8, r, progress);
        else
            ErodeMask(&layer->tiles8, r, progress);
    }
    NotifyLayerChanged(doc, layer);
}

}  // namespace

void CMangaEvent::CmdLayerExtend(platform::HWND, int32_t r, TProgressCallback progress) {
    ExtendOrShrink(*this, r, progress, true);
}

void CMangaEvent::CmdLayerShrink(platform::HWND, int32_t r, TProgressCallback progress) {
    ExtendOrShrink(*this, r, progress, false);
}

void CMangaEvent::CmdLayerHomogenize(platform::HWND, uint8_t h, TProgressCallback progress) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!IsLayerEditable(layer)) return;
    CBusyScope busy;
    // Level 0 would erase the layer's drawing: the level is at least 1.
    h = std::max<uint8_t>(h, 1);
    if (layer->kind == CMangaLayer::kKind8) {
        TFilterTarget target;
        target.progress = progress;
        target.rect = NRECT(0, 0, layer->GetWidth(), layer->GetHeight());
        NRECT u = target.rect;
        CMangaSelect* select = doc->GetActiveSelect();
        if (select && select->mask.HasTiles()) {
            target.mask = &select->mask;
            target.offsetX = layer->prop.ofsx;
            target.offsetY = layer->prop.ofsy;
            const NRECT b = select->mask.GetTileBounds();
            u = NRECT(b.x - layer->prop.ofsx, b.y - layer->prop.ofsy, b.width, b.height);
        }
        if (!AllowRectPaint(*this, *layer, u, nullptr)) return;
        if (undo) undo->PushTiles8(&layer->tiles8, u, doc->GetActiveLayerIndex(), "Layer (Homogenize)");
        HomogenizeTiles8(target, &layer->tiles8, h);
    }
    NotifyLayerChanged(doc, layer);
}

}  // namespace tavu
