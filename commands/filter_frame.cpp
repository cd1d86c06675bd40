// The bracket every filter of the active layer runs in: BeginFilter records the layer's tiles inside
// the filter area under the filter's caption, EndFilter reports the same area changed. The area is
// the bounds of the selection's mask tiles in layer coordinates, or the whole layer.
#include "commands/command_context.h"
#include "document/manga_undo.h"

namespace tavu {

namespace {

NRECT FilterArea(CMangaEngine* doc, const CMangaLayer* layer) {
    const CMangaSelect* select = doc->GetActiveSelect();
    if (select && select->mask.HasTiles()) {
        const NRECT b = select->mask.GetTileBounds();
        return NRECT(b.x - layer->prop.ofsx, b.y - layer->prop.ofsy, b.width, b.height);
    }
    return NRECT(0, 0, layer->GetWidth(), layer->GetHeight());
}

}  // namespace

void CMangaEvent::BeginFilter(platform::HWND, const std::string& caption) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsRaster() || !undo) return;
    const NRECT a = FilterArea(doc, layer);
    const int32_t index = doc->GetActiveLayerIndex();
    if (layer->kind == CMangaLayer::kKind32)
        undo->PushTiles32(&layer->tiles32, a, index, caption);
    else if (layer->kind == CMangaLayer::kKind8)
        undo->PushTiles8(&layer->tiles8, a, index, caption);
    else
        undo->PushTiles1(&layer->tiles1, a, index, caption);
}

void CMangaEvent::EndFilter() {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsRaster()) return;
    const NRECT a = FilterArea(doc, layer);
    NotifyLayerRectChanged(doc, layer, a.x, a.y, a.width, a.height);
}

}  // namespace tavu
