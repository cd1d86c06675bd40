// The Select menu: clear, all, inverse, extend, shrink, blur, to rectangle and a layer's pixels as
// the selection. Each records the whole mask with the selection's state byte under its caption
// before it changes anything, then rebuilds the outline, sets the state and notifies.
#include <algorithm>
#include <cstring>

#include "commands/command_context.h"
#include "commands/selection_growth.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "filters/gaussian_blur_tiles8.h"
#include "filters/gaussian_blur_work.h"
#include "image/mask_invert.h"
#include "image/mask_morphology.h"
#include "image/tile_side.h"
#include "support/filter_target.h"

namespace tavu {

namespace {

// Bounds of what a selection command makes of the mask: every tile of the canvas, the tiles it
// has, or those and a layer's.
int64_t EveryTile(const CMangaSelect& select) {
    return select.mask.tileSlots;
}
int64_t SameTiles(const CMangaSelect& select) {
    return select.mask.CountTiles();
}

// The active selection, recorded whole under the caption once the program is found to hold the step
// and the mask as it may become (`tiles` tiles, with its levels and the document's copy of it), with
// `passing` more for a while; null without one, or when refused (the user told).
CMangaSelect* RecordSelection(CMangaEvent& controller, const char* caption,
                              int64_t (*tiles)(const CMangaSelect&) = EveryTile, int64_t more = 0,
                              const TMemoryUse& passing = {}) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    if (!select) return nullptr;
    const NRECT whole(0, 0, int32_t(select->mask.width), int32_t(select->mask.height));
    if (!AllowSelectionStep(controller, *select, whole, tiles(*select) + more, passing)) return nullptr;
    if (controller.undo)
        controller.undo->PushSelection(&select->mask, whole, doc->GetActiveSelectIndex(), select->shapeKind, caption);
    return select;
}

void NotifyRect(CMangaEngine* doc, CMangaSelect* select, const NRECT& r) {
    NotifySelectionRectChanged(doc, select, r.x, r.y, r.width, r.height);
}

// The layer's pixels as selection values, tile by tile: its grid is aligned to the canvas's tiles
// (its offset a multiple of 128).
template <class TGrid>
void SelectLayerTiles(const TGrid& grid, const TMangaLayerProp& prop, CImageTile8* mask, bool add) {
    const int32_t ox = prop.ofsx / kTileSide, oy = prop.ofsy / kTileSide;
    uint8_t values[kTileSide];
    for (int32_t p = 0; p < mask->tilesDown; ++p)
        for (int32_t q = 0; q < mask->tilesAcross; ++q) {
            const typename TGrid::Image* source = grid.GetTile(q - ox, p - oy);
            if (!source) continue;
            CImage8* tile = mask->GetOrCreateTile(q, p);
            if (!tile) return;
            for (int32_t j = 0; j < kTileSide; ++j) {
                const auto* row = TGrid::TileRow(source, j);
                for (int32_t i = 0; i < kTileSide; ++i) {
                    if constexpr (TGrid::kIs32)
                        values[i] = uint8_t(row[i] >> 24);
                    else if constexpr (TGrid::kIs8)
                        values[i] = row[i];
                    else
                        values[i] = ((row[i >> 3] >> (i & 7)) & 1) ? 255 : 0;
                }
                uint8_t* out = CImageTile8::TileRow(tile, j);
                if (add) {
                    for (int32_t i = 0; i < kTileSide; ++i) out[i] = std::max(out[i], values[i]);
                } else {
                    std::memcpy(out, values, kTileSide);
                }
            }
        }
}

// How far a feather of sigma s spreads the selected pixels: beyond the half-width of its kernel a
// pixel takes nothing of them.
int32_t FeatherSpread(int32_t s) {
    return int32_t(3.0 * std::max(s, 0)) + 1;
}

// The bounds widened by d on every side, on the mask's canvas; empty bounds stay empty.
NRECT Widened(const NRECT& bounds, int32_t d, const CImageTile8& mask) {
    if (bounds.IsEmpty()) return bounds;
    NRECT r;
    r.Intersect(NRECT(bounds.x - d, bounds.y - d, bounds.width + 2 * d, bounds.height + 2 * d),
                NRECT(0, 0, int32_t(mask.width), int32_t(mask.height)));
    return r;
}

// The tiles the mask holds once the rectangle's tiles are made too.
int64_t TilesWithin(const CImageTile8& mask, const NRECT& r) {
    int64_t n = 0;
    for (int32_t p = 0; p < mask.tilesDown; ++p)
        for (int32_t q = 0; q < mask.tilesAcross; ++q) {
            const bool meets = !r.IsEmpty() && q * kTileSide < r.Right() && (q + 1) * kTileSide > r.x &&
                               p * kTileSide < r.Bottom() && (p + 1) * kTileSide > r.y;
            if (meets || mask.GetTile(q, p)) ++n;
        }
    return n;
}

}  // namespace

void CMangaEvent::CmdSelectClear(platform::HWND) {
    if (IsDocumentBusy()) return;
    CMangaSelect* select = RecordSelection(*this, "Select (Clear)", SameTiles);
    if (!select) return;
    select->Clear();
    NotifySelectionCleared(DocumentOf(*this), select);
}

void CMangaEvent::CmdSelectAll(platform::HWND) {
    if (IsDocumentBusy()) return;
    CMangaSelect* select = RecordSelection(*this, "Select (All)");
    if (!select) return;
    select->mask.Fill(255);
    select->ants.BuildRect(select->mask, 0, 0, int32_t(select->mask.width), int32_t(select->mask.height));
    select->shapeKind = CMangaSelect::kShapeAll;
    NotifySelectionFilled(DocumentOf(*this), select);
}

void CMangaEvent::CmdSelectInverse(platform::HWND) {
    if (IsDocumentBusy()) return;
    CMangaSelect* select = RecordSelection(*this, "Select (Inverse)");
    if (!select) return;
    InvertMaskTiles(&select->mask);
    select->ants.Build(select->mask);
    select->shapeKind = CMangaSelect::kShapeOther;
    NotifyRect(DocumentOf(*this), select, NRECT(0, 0, int32_t(select->mask.width), int32_t(select->mask.height)));
}

void CMangaEvent::CmdSelectExtend(platform::HWND, int32_t r, TProgressCallback progress) {
    if (IsDocumentBusy()) return;
    CBusyScope busy;
    const CMangaSelect* active = DocumentOf(*this) ? DocumentOf(*this)->GetActiveSelect() : nullptr;
    if (!active) return;
    int64_t made = 0;
    const TMemoryUse work = MaskMorphologyUse(active->mask, r, true, &made);
    CMangaSelect* select = RecordSelection(
        *this, "Select (Extend)", [](const CMangaSelect&) { return int64_t(0); }, made, work);
    if (!select) return;
    DilateMask(&select->mask, r, progress);  // a cancel leaves what it left; the step can undo it
    select->ants.Build(select->mask);
    select->shapeKind = CMangaSelect::kShapeOther;
    NotifyRect(DocumentOf(*this), select, select->mask.GetTileBounds());
}

void CMangaEvent::CmdSelectShrink(platform::HWND, int32_t r, TProgressCallback progress) {
    if (IsDocumentBusy()) return;
    CBusyScope busy;
    const CMangaSelect* active = DocumentOf(*this) ? DocumentOf(*this)->GetActiveSelect() : nullptr;
    if (!active) return;
    int64_t made = 0;
    const TMemoryUse work = MaskMorphologyUse(active->mask, r, false, &made);
    CMangaSelect* select = RecordSelection(*this, "Select (Shrink)", SameTiles, 0, work);
    if (!select) return;
    NRECT area = select->mask.GetTileBounds();
    ErodeMask(&select->mask, r, progress);
    select->ants.Build(select->mask);
    select->shapeKind = CMangaSelect::kShapeOther;
    area.Union(select->mask.GetTileBounds());
    NotifyRect(DocumentOf(*this), select, area);
}

void CMangaEvent::CmdSelectGauss(platform::HWND, int32_t s, TProgressCallback progress) {
    if (IsDocumentBusy()) return;
    CBusyScope busy;
    const CMangaSelect* active = DocumentOf(*this) ? DocumentOf(*this)->GetActiveSelect() : nullptr;
    if (!active) return;
    // The feather can make pixels selected only within its spread of the selected ones. It runs over
    // the part of the canvas within twice that, where every pixel it can make selected finds all the
    // taps it would find on the whole canvas (the blur weighs only the taps inside its rectangle), so
    // that the result is that of the whole canvas.
    const NRECT bounds = active->mask.GetPixelBounds();
    TFilterTarget target;
    target.progress = progress;
    target.rect = Widened(bounds, 2 * FeatherSpread(s), active->mask);
    // The blur reads a copy of the mask, with its passes' own grid and lines beside it, and makes
    // tiles only where it spreads the selected pixels.
    TMemoryUse work = TileGridUse(8, active->mask.width, active->mask.height, active->mask.CountTiles(), false);
    work += GaussianBlurWorkUse(target, TFilterGrid::Of(active->mask), double(s), false);
    CMangaSelect* select = RecordSelection(
        *this, "Select (Gauss)", [](const CMangaSelect&) { return int64_t(0); },
        TilesWithin(active->mask, Widened(bounds, FeatherSpread(s), active->mask)), work);
    if (!select) return;
    CImageTile8 copy;
    copy.Copy(select->mask);
    GaussianBlurTiles8(target, copy, &select->mask, double(s));
    select->ants.Build(select->mask);
    select->shapeKind = CMangaSelect::kShapeOther;
    NotifyRect(DocumentOf(*this), select, select->mask.GetTileBounds());
}

void CMangaEvent::CmdSelectToRect(platform::HWND, TProgressCallback) {
    if (IsDocumentBusy()) return;
    CBusyScope busy;
    CMangaSelect* select = RecordSelection(*this, "Select (to Rect)");
    if (!select) return;
    const NRECT b = select->mask.GetPixelBounds();
    select->mask.DeleteTiles();
    TFillInfo8 info;
    info.mode = 1;
    info.opacity = 255;
    info.value = 255;
    if (!b.IsEmpty()) select->mask.FillRectOp(info, b.x, b.y, b.width, b.height);
    select->ants.BuildRect(select->mask, b.x, b.y, b.width, b.height);
    select->shapeKind = CMangaSelect::kShapeRect;
    NotifyRect(DocumentOf(*this), select, b);
}

void CMangaEvent::CmdSelectPixels(platform::HWND, int32_t layerIndex, bool add, TProgressCallback) {
    if (IsDocumentBusy()) return;
    CBusyScope busy;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetLayerAt(layerIndex) : nullptr;
    if (!layer || layer->IsVector()) return;
    CMangaSelect* select = RecordSelection(
        *this, "Select Pixels", add ? SameTiles : [](const CMangaSelect&) { return int64_t(0); },
        LayerTiles(*layer));
    if (!select) return;
    NRECT area = select->mask.GetTileBounds();
    if (!add) select->mask.DeleteTiles();
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            SelectLayerTiles(layer->tiles32, layer->prop, &select->mask, add);
            break;
        case CMangaLayer::kKind8:
            SelectLayerTiles(layer->tiles8, layer->prop, &select->mask, add);
            break;
        default:
            SelectLayerTiles(layer->tiles1, layer->prop, &select->mask, add);
            break;
    }
    select->ants.Build(select->mask);
    select->shapeKind = CMangaSelect::kShapeOther;
    area.Union(select->mask.GetTileBounds());
    NotifyRect(doc, select, area);
}

}  // namespace tavu
