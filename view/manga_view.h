// The view of one document in its window: zoom, scroll, rotation and the caches it draws the
// document from.
//
// So far only the entry points the document and the undo history call after a change are here;
// until the canvas view draws, the redraw requests are only noted (what must be recomposited and
// shown, and whether the document must be centred).
#pragma once

#include <cstdint>

#include "image/rect.h"
#include "platform/forms_types.h"

namespace tavu {

class CMangaEngine;

class CMangaView {
public:
    // The document shown; not owned.
    CMangaEngine* document = nullptr;
    // Requests not drawn yet: the union of the canvas rectangles asked for, and whether the whole
    // view or the centring of the document was asked for.
    NRECT pendingRect;
    bool pendingAll = false;
    bool pendingCenter = false;

    // Recomputes the visible extent and, with rebuildLayers, the per-layer drawings (every layer
    // for layer -1). A null view does nothing.
    static void RefreshViewCaches(CMangaView* view, bool rebuildLayers, int32_t scrollMargin, int32_t layer);
    // Recomposites the visible document and, with present, shows it in the window.
    static void Redraw(CMangaView* view, platform::HWND window, bool present, bool scrolling, bool force);
    // Recomposites and shows one canvas rectangle.
    static void RedrawCanvasRect(CMangaView* view, platform::HWND window, int32_t x, int32_t y, int32_t w,
                                 int32_t h);
    // Centres the view on the document.
    static void CenterDocument(CMangaView* view);
};

}  // namespace tavu
