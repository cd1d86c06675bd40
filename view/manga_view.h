// The view of one document in its window: zoom, scroll, rotation and the caches it draws the
// document from.
//
// So far only the entry points the document and the undo history call after a change are here;
// until the canvas view draws, the redraw requests are only noted (what must be recomposited and
// shown, and whether the document must be centred).
#pragma once

#include <cstdint>

#include "document/document_view.h"
#include "image/rect.h"
#include "platform/forms_types.h"

namespace tavu {

class CMangaEngine;

class CMangaView : public CDocumentView {
public:
    // The document shown; not owned.
    CMangaEngine* document = nullptr;
    // Requests not drawn yet: the union of the canvas rectangles asked for, and whether the whole
    // view or the centring of the document was asked for.
    NRECT pendingRect;
    bool pendingAll = false;
    bool pendingCenter = false;

    // The requests of the document (see CDocumentView).
    void RefreshViewCaches(bool rebuildLayers, int32_t scrollMargin, int32_t layer) override;
    void Redraw(platform::HWND window, bool present, bool scrolling, bool force) override;
    void RedrawCanvasRect(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h) override;
    void CenterDocument() override;

    // The same for a view that may be null, which does nothing.
    static void RefreshViewCaches(CMangaView* view, bool rebuildLayers, int32_t scrollMargin, int32_t layer);
    static void Redraw(CMangaView* view, platform::HWND window, bool present, bool scrolling, bool force);
    static void RedrawCanvasRect(CMangaView* view, platform::HWND window, int32_t x, int32_t y, int32_t w,
                                 int32_t h);
    static void CenterDocument(CMangaView* view);
};

}  // namespace tavu
