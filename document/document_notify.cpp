// The change notifications. Each runs after the content changed and brings the derived data up
// to date: the layer's or selection's previews, the document's copies of the active layer and
// selection, the navigator's change rectangle and the modified and changed marks. What cannot be
// reached (no layer, no active selection) is skipped silently.
#include "document/manga_engine.h"

namespace tavu {

void NotifyLayerRectChanged(CMangaEngine* document, CMangaLayer* layer, int32_t x, int32_t y, int32_t w,
                            int32_t h) {
    if (!document || !layer) return;
    layer->UpdateMipmapRect(x, y, w, h);
    // The copy follows the active layer, whichever layer changed.
    document->UpdateActiveCopyRect(x, y, w, h);
    document->AddDirtyRect(x + layer->prop.ofsx, y + layer->prop.ofsy, w, h);
    document->SetModified();
    layer->MarkChanged();
}

void NotifyLayerChanged(CMangaEngine* document, CMangaLayer* layer) {
    NotifyLayerChangedEx(document, layer, true);
}

void NotifyLayerChangedEx(CMangaEngine* document, CMangaLayer* layer, bool refreshCopy) {
    if (!document || !layer) return;
    layer->ResizeThumbnail();
    layer->ClearThumbnail();
    layer->UpdatePreviews();
    if (refreshCopy) {
        document->RefreshActiveCopy();
        document->InvalidateCanvas();
    }
    document->SetModified();
    layer->MarkChanged();
}

void NotifyLayerCleared(CMangaEngine* document, CMangaLayer* layer) {
    if (!document || !layer) return;
    layer->ClearPreviews();
    document->RefreshActiveCopy();
    document->InvalidateCanvas();
    document->SetModified();
    layer->MarkChanged();
}

void NotifySelectionRectChanged(CMangaEngine* document, CMangaSelect* select, int32_t x, int32_t y, int32_t w,
                                int32_t h) {
    if (!document || !select) return;
    select->UpdateRect(x, y, w, h);
    document->UpdateSelectionCopyRect(x, y, w, h);
    select->MarkChanged();
}

void NotifySelectionChanged(CMangaEngine* document, CMangaSelect* select, int32_t x, int32_t y, int32_t w,
                            int32_t h) {
    if (!document || !select) return;
    select->RebuildWithin(x, y, w, h);
    document->RefreshSelectionCopy();
    select->MarkChanged();
}

void NotifySelectionCleared(CMangaEngine* document, CMangaSelect* select) {
    if (!document || !select) return;
    select->ClearLevels();
    document->RefreshSelectionCopy();
    select->MarkChanged();
}

void NotifySelectionFilled(CMangaEngine* document, CMangaSelect* select) {
    if (!document || !select) return;
    select->FillLevels();
    document->RefreshSelectionCopy();
    select->MarkChanged();
}

}  // namespace tavu
