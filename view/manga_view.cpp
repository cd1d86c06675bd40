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

}  // namespace tavu
