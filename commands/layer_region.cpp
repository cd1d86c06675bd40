// Growing, shrinking and homogenizing the drawn area of the active monochrome layer. Each holds the
// busy flag for its run, records the pixels before the change and notifies the layer afterwards;
// 32-bit and vector layers are only notified, and a hidden or locked layer is left alone.
#include <algorithm>

#include "commands/command_context.h"
#include "commands/paint_growth.h"
#include "commands/tiles1_morphology.h"
#include "document/manga_undo.h"
#include "filters/homogenize.h"
#include "image/mask_morphology.h"
#include "support/filter_target.h"

namespace tavu {

namespace {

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
    // Grown, the drawing may come to fill the layer.
    if (layer->kind <= CMangaLayer::kKind8 &&
        !AllowRectPaint(controller, *layer, whole, extend ? &whole : nullptr))
        return;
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
