// Where the zoomed document lies in the view's buffers, and the view caches of vector layers:
// each vector layer's objects drawn once per refresh for the current zoom and position, so that
// a repaint only blits them. Nothing here tracks validity: whoever changes the document or the
// view asks for a refresh, of one layer or of all.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/manga_engine.h"
#include "image/blit_clip.h"
#include "image/block_fill.h"
#include "image/parallel_for.h"
#include "image/units.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "vector/render_params.h"
#include "view/manga_view.h"
#include "view/view_scale.h"

namespace tavu {

namespace {

// A cache as large as the view cleared on the worker threads, band by band of rows (each band a
// block of whole rows), past the processor's caches: the objects are drawn over it next. What an
// object will cover with opaque pixels whatever lies under it (`covered`, clipped to the cache) is
// left as it is: those pixels are all written again.
void ClearInBands(CImage32* cache, const std::vector<NRECT>& covered) {
    if (!cache->pixels) return;
    ParallelRanges(cache->height, 32, [cache, &covered](int64_t from, int64_t to) {
        if (covered.empty()) {
            StreamFillBlock32(cache->pixels + from * cache->width, (to - from) * cache->width, 0);
            return;
        }
        std::vector<std::pair<int64_t, int64_t>> spans;
        for (int64_t y = from; y < to; ++y) {
            spans.clear();
            for (const NRECT& r : covered)
                if (y >= r.y && y < r.Bottom()) spans.emplace_back(r.x, r.Right());
            std::sort(spans.begin(), spans.end());
            uint32_t* row = cache->pixels + y * cache->width;
            int64_t x = 0;
            for (const auto& span : spans) {
                if (span.first > x) StreamFillBlock32(row + x, span.first - x, 0);
                x = std::max(x, span.second);
            }
            if (x < cache->width) StreamFillBlock32(row + x, cache->width - x, 0);
        }
    });
}

// Keeps an opaque cover worth leaving uncleared: clipped to the cache, a sizeable area, and only
// the first few, so that clearing never costs more per row than it saves.
void AddCover(const CImage32& cache, NRECT cover, std::vector<NRECT>* covered) {
    constexpr size_t kMostCovers = 16;
    constexpr int64_t kLeastPixels = int64_t(1) << 14;
    if (covered->size() >= kMostCovers || cover.width <= 0 || cover.height <= 0) return;
    if (!ClipRectToSize(cache.width, cache.height, &cover)) return;
    if (int64_t(cover.width) * cover.height >= kLeastPixels) covered->push_back(cover);
}

// The objects of the cache whose pixels are left unwritten and kept as solid rectangles instead
// (flagged in the answer): the opaque plain rectangles of the last run of them that no later one
// overlaps. Every pixel of such a rectangle is its colour whatever was drawn before it, and the
// later objects, plain rectangles too, draw exactly their own areas, none of it. The rest, and
// the small ones not worth a cut of the compose pieces, are drawn as usual.
std::vector<bool> FindSolids(const CImage32& cache,
                             const std::vector<std::pair<const CMangaVector*, TRenderParams>>& drawn,
                             std::vector<TSolidRect>* solids) {
    constexpr int64_t kLeastPixels = int64_t(1) << 12;
    std::vector<bool> solid(drawn.size(), false);
    std::vector<NRECT> later;  // the areas of the run from k on, unclipped
    for (size_t k = drawn.size(); k-- > 0;) {
        uint32_t colour = 0;
        const NRECT area = drawn[k].first->OpaqueCover(drawn[k].second, &colour);
        if (area.width <= 0 || area.height <= 0) break;
        bool overlapped = false;
        for (const NRECT& r : later)
            overlapped = overlapped || (std::max<int64_t>(area.x, r.x) < std::min(area.Right(), r.Right()) &&
                                        std::max<int64_t>(area.y, r.y) < std::min(area.Bottom(), r.Bottom()));
        later.push_back(area);
        NRECT inside = area;
        if (overlapped || !ClipRectToSize(cache.width, cache.height, &inside) ||
            int64_t(inside.width) * inside.height < kLeastPixels)
            continue;
        solids->push_back(TSolidRect{inside, colour});
        solid[k] = true;
        if (solids->size() == kMostSolidRects) break;
    }
    return solid;
}

}  // namespace

void CMangaView::RefreshViewCaches(bool rebuildLayers, int32_t scrollingArg, int32_t layerIndex) {
    if (!document) return;
    const bool scrolling = scrollingArg != 0;
    if (!IsBitmapPriority()) {
        const bool margin = scrolling && Settings().marginScroll;
        double ox = info->offsetX, oy = info->offsetY;
        if (margin) {
            ox += kMargin;
            oy += kMargin;
        }
        const double z = info->zoom;
        int32_t w = int32_t(std::floor(CanvasWidth() * z));
        int32_t h = int32_t(std::floor(CanvasHeight() * z));
        if (z < 1) {
            w -= w & 1;
            h -= h & 1;
        }
        const CImage32& dest = margin ? *marginScreen : *screen;
        const int32_t fx = int32_t(std::floor(ox)), fy = int32_t(std::floor(oy));
        bufferOriginX = std::max(fx, 0);
        bufferOriginY = std::max(fy, 0);
        extentValid = true;
        TBltRect blt;
        blt.width = w;
        blt.height = h;
        blt.dstX = fx;
        blt.dstY = fy;
        if (!ClipBltRect(w, h, dest.width, dest.height, &blt)) return;
        composite->Resize(blt.width, blt.height);
        clipGroup->Resize(blt.width, blt.height);
    }
    if (rebuildLayers) RefreshLayerCaches(scrolling, layerIndex);
}

void CMangaView::RefreshLayerCaches(bool scrolling, int32_t layerIndex) {
    if (!document) return;
    for (int32_t i = 0; i < document->GetLayerCount(); ++i)
        if (layerIndex == -1 || i == layerIndex) RefreshLayerCache(i, scrolling);
}

NRECT CMangaView::LevelCacheRect(double* levelScale) const {
    const double z = info->zoom;
    const TViewScale vs = ComputeViewScale(z);
    const double e = vs.enlargement, r = vs.remaining;
    const double ew = levelScreen->width / e, eh = levelScreen->height / e;
    const int32_t W = CanvasWidth(), H = CanvasHeight();
    int32_t x0 = int32_t(std::floor(W / 2.0 - ew / 2 - (info->offsetX / r) / e));
    int32_t y0 = int32_t(std::floor(H / 2.0 - eh / 2 - (info->offsetY / r) / e));
    int32_t x1 = int32_t(x0 + ew + 2), y1 = int32_t(y0 + eh + 2);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    NRECT rect(x0, y0, x1 - x0, y1 - y0);
    if (z < 1) rect.AlignToGrid(int32_t(1 / vs.levelScale));
    *levelScale = vs.levelScale;
    return rect;
}

int64_t CMangaView::VectorLayerCacheBytes() const {
    if (!document) return 0;
    if (!IsBitmapPriority()) return int64_t(composite->width) * composite->height * 4;
    double ls = 1;
    const NRECT rect = LevelCacheRect(&ls);
    return int64_t(rect.width * ls) * int64_t(rect.height * ls) * 4;
}

void CMangaView::RefreshLayerCache(int32_t layerIndex, bool scrolling) {
    CMangaLayer* layer = document ? document->GetLayerAt(layerIndex) : nullptr;
    if (!layer) return;
    const CMangaLayer* active = document->GetActiveLayer();
    if (layer->IsVector())
        for (int32_t k = 0; k < layer->objects.Count(); ++k) layer->objects.Get(k)->outline.clear();
    if (!layer->IsVector() || !layer->prop.visible) return;
    layer->viewCacheSolids.clear();

    const CMangaSystem& settings = Settings();
    const double z = info->zoom;
    TRenderParams base;
    base.aaMode = layer->prop.aa ? 1 : 0;
    base.viewFlag = 1;
    double f = z;
    if (IsBitmapPriority()) {
        double ls = 1;
        const NRECT rect = LevelCacheRect(&ls);
        layerCacheX = rect.x;
        layerCacheY = rect.y;
        layer->viewCache.Resize(int32_t(rect.width * ls), int32_t(rect.height * ls));
        base.offsetX = -rect.x * ls;
        base.offsetY = -rect.y * ls;
        base.scaleX = base.scaleY = ls;
        if (scrolling) base.aaMode = 2;
        f = ls;
    } else {
        layer->viewCache.Resize(composite->width, composite->height);
        int32_t ox = int32_t(info->offsetX), oy = int32_t(info->offsetY);
        if (scrolling && settings.marginScroll) {
            ox += kMargin;
            oy += kMargin;
            base.aaMode = 2;
        }
        base.offsetX = ox < 0 ? ox : 0;
        base.offsetY = oy < 0 ? oy : 0;
        base.scaleX = base.scaleY = z;
    }
    int32_t marginX = 0, marginY = 0;
    if (dragging) {
        if (settings.frameMarginUnit == 1) {
            marginX = int32_t(settings.frameMarginX * f);
            marginY = int32_t(settings.frameMarginY * f);
        } else {
            marginX = int32_t(CmToPixel(settings.frameMarginX * 0.1 * f, document->GetDpi())) + 1;
            marginY = int32_t(CmToPixel(settings.frameMarginY * 0.1 * f, document->GetDpi())) + 1;
        }
    }
    const bool inActiveGroup = active && layer->group != -1 && layer->group == active->group;
    const bool shift = IsKeyDown(kVirtualKeyShift);
    const double moveX = std::floor(layer->GetMoveOffsetX(shift) + 0.5);
    const double moveY = std::floor(layer->GetMoveOffsetY(shift) + 0.5);
    // Each visible object with the parameters it is drawn at.
    std::vector<std::pair<const CMangaVector*, TRenderParams>> drawn;
    std::vector<NRECT> covered;
    for (int32_t k = 0; k < layer->objects.Count(); ++k) {
        const CMangaVector* object = layer->objects.Get(k);
        if (!object->prop.visible) continue;
        TRenderParams params = base;
        if (layer->objects.IsSelected(k) || inActiveGroup) {
            params.moveX = moveX;
            params.moveY = moveY;
        }
        if (dragging) {
            params.frameMarginX = marginX;
            params.frameMarginY = marginY;
            if (layer == active && k == layer->objects.GetCurrentIndex()) {
                params.activeObject = true;
                params.activeIndex = dragPart;
            }
        }
        AddCover(layer->viewCache, object->OpaqueCover(params), &covered);
        drawn.emplace_back(object, params);
    }
    ClearInBands(&layer->viewCache, covered);
    const std::vector<bool> solid = FindSolids(layer->viewCache, drawn, &layer->viewCacheSolids);
    for (size_t k = 0; k < drawn.size(); ++k) {
        const auto& [object, params] = drawn[k];
        if (solid[k])
            object->BuildGeometry(layer->viewCache, params);
        else
            object->Render(&layer->viewCache, params);
    }
}

}  // namespace tavu
