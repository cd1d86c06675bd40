// The vector notifications. Each runs after an object of a vector layer changed and brings the
// derived data up to date: the view's caches, the object's thumbnails, the layer's reduced image,
// the navigator's change rectangle and the modified mark. The document is the one the
// controller's view shows; without a controller, a view or a document nothing happens.
#include "input/vector_notify.h"

#include "document/manga_engine.h"
#include "input/manga_event.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

// Both vector notifications; the reduced vector image is redrawn only when asked.
void NotifyVector(CMangaEvent* controller, CMangaLayer* layer, CMangaVector* object, bool redrawVectorImage) {
    CMangaView* view = controller ? controller->view : nullptr;
    CMangaEngine* document = view ? view->document : nullptr;
    if (!document) return;
    CMangaView::RefreshViewCaches(view, true, 0, document->GetActiveLayerIndex());
    if (object) {
        object->ResetThumbnail();
        object->UpdateThumbnail();
    }
    if (layer) {
        layer->MarkChanged();
        if (redrawVectorImage) layer->UpdateVectorImage();
    }
    document->InvalidateCanvas();
    document->SetModified();
}

}  // namespace

void NotifyVectorLayerChanged(CMangaEvent* controller, CMangaLayer* layer, CMangaVector* object) {
    NotifyVector(controller, layer, object, true);
}

void NotifyVectorObjectChanged(CMangaEvent* controller, CMangaLayer* layer, CMangaVector* object) {
    NotifyVector(controller, layer, object, false);
}

}  // namespace tavu
