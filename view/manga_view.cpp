#include "view/manga_view.h"

namespace tavu {

void CMangaView::RefreshViewCaches(bool rebuildLayers, int32_t scrollMargin, int32_t layer) {
    // Nothing is cached yet: the view redraws from the document's layers every time.
    (void)rebuildLayers;
    (void)scrollMargin;
    (void)layer;
}

void CMangaView::Redraw(platform::HWND window, bool present, bool scrolling, bool force) {
    (void)window;
    (void)present;
    (void)scrolling;
    (void)force;
    pendingAll = true;
}

void CMangaView::RedrawCanvasRect(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h) {
    (void)window;
    if (w <= 0 || h <= 0) return;
    pendingRect.Union(NRECT(x, y, w, h));
}

void CMangaView::CenterDocument() {
    pendingCenter = true;
}

void CMangaView::RefreshViewCaches(CMangaView* view, bool rebuildLayers, int32_t scrollMargin,
                                   int32_t layer) {
    if (view) view->RefreshViewCaches(rebuildLayers, scrollMargin, layer);
}

void CMangaView::Redraw(CMangaView* view, platform::HWND window, bool present, bool scrolling, bool force) {
    if (view) view->Redraw(window, present, scrolling, force);
}

void CMangaView::RedrawCanvasRect(CMangaView* view, platform::HWND window, int32_t x, int32_t y, int32_t w,
                                  int32_t h) {
    if (view) view->RedrawCanvasRect(window, x, y, w, h);
}

void CMangaView::CenterDocument(CMangaView* view) {
    if (view) view->CenterDocument();
}

}  // namespace tavu
