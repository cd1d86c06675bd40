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

// The tiles of the grid within `reach` tiles of a present one: along its rows only (the first pass
// of a growth) and along rows and columns (the grown drawing).
struct TTilesInReach {
    int64_t across = 0, both = 0;
};

template <class Grid>
TTilesInReach TilesInReach(const Grid& grid, int32_t reach) {
    const int64_t w = grid.tilesAcross, h = grid.tilesDown;
    std::vector<uint8_t> rows(size_t(w * h), 0), both(size_t(w * h), 0);
    TTilesInReach n;
    for (int64_t r = 0; r < h; ++r)
        for (int64_t c = 0; c < w; ++c) {
            if (!grid.GetTile(int32_t(c), int32_t(r))) continue;
            for (int64_t q = std::max<int64_t>(c - reach, 0); q <= std::min<int64_t>(c + reach, w - 1); ++q)
                rows[size_t(r * w + q)] = 1;
        }
    for (int64_t r = 0; r < h; ++r)
        for (int64_t c = 0; c < w; ++c) {
            if (!rows[size_t(r * w + c)]) continue;
            ++n.across;
            for (int64_t p = std::max<int64_t>(r - reach, 0); p <= std::min<int64_t>(r + reach, h - 1); ++p)
                both[size_t(p * w + c)] = 1;
        }
    for (uint8_t b : both) n.both += b;
    return n;
}

// Weighs growing or shrinking the drawing of a monochrome layer by r pixels, recorded whole: the
// drawing grows by at most the tiles within r of its own (a shrink makes none), and the work holds
// a grid of the first pass beside the layer (an 8-bit layer also the grid of the result, made
// before the layer's own tiles go, and four buffers as tall as a strip of tile columns with its
// reach above and below: the strip, its result, and the running extremes' two).
template <class Grid>
bool AllowGrowOrShrink(CMangaEvent& controller, const CMangaLayer& layer, const Grid& grid, int32_t r, bool extend) {
    const int64_t tiles = grid.CountTiles();
    const TTilesInReach reach = extend ? TilesInReach(grid, TileReachOfRadius(r)) : TTilesInReach{tiles, tiles};
    const int bits = Grid::kIs8 ? 8 : 1;
    TMemoryUse work = TileGridUse(bits, grid.width, grid.height, reach.across, false);
    if constexpr (Grid::kIs8) {
        work += TileGridUse(bits, grid.width, grid.height, tiles, false);
        work += TMemoryUse{4 * (int64_t(grid.height) + 2 * r) * Grid::kTileSize + 3 * grid.RowBufferBytes()};
    }
    const NRECT whole(0, 0, layer.GetWidth(), layer.GetHeight());
    return AllowDrawingChange(controller, layer, whole, std::max(tiles, reach.both), work);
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
