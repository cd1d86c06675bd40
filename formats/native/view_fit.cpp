/*
 * Sets the zoom and position of a view from the sizes of its document and window.
 */
#include "formats/native/view_fit.h"

#include <algorithm>

#include "document/manga_engine.h"
#include "view/manga_view.h"
#include "view/view_info.h"

namespace tavu {

void FitViewAfterOpen(CMangaView* view, bool fitZoom) {
    if (!view || !view->document) return;
    if (fitZoom && view->info && view->document->width > 0 && view->document->height > 0) {
        // The tighter side decides: 4000 by 1000 in an 800 by 600 view gives min(0.6, 0.2) = 0.2.
        const double scale = std::min(double(view->GetHeight()) / view->document->height,
                                      double(view->GetWidth()) / view->document->width);
        if (scale < 1.0) {
            view->info->SetZoomClamped(scale);
            view->info->ZoomOut();
        }
    }
    view->CenterDocument();
}

}  // namespace tavu
