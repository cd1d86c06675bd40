#include "view/manga_view.h"

namespace tavu {

void CMangaView::RefreshViewCaches(CMangaView* view, bool rebuildLayers, int32_t scrollMargin,
                                   int32_t layer) {
    // Nothing is cached yet: the view redraws from the document's layers every time.
    (void)view;
    (void)rebuildLayers;
    (void)scrollMargin;
    (void)layer;
}

void CMangaView::Redraw(CMangaView* view, platform::HWND window, bool present, bool scrolling, bool force) {
    (void)window;
    (void)present;
    (void)scrolling;
    (void)force;
    if (view) view->pendingAll = true;
}

void CMangaView::RedrawCanvasRect(CMangaView* view, platform::HWND window, int32_t x, int32_t y, int32_t w,
                                  int32_t h) {
    (void)window;
    if (!view || w <= 0 || h <= 0) return;
    view->pendingRect.Union(NRECT(x, y, w, h));
}

void CMangaView::CenterDocument(CMangaView* view) {
    if (view) view->pendingCenter = true;
}

}  // namespace tavu
