// What the document asks of the window that shows it: after an undo step the view must rebuild
// its caches and recomposite and show what changed. The canvas view sits above the document and
// implements this; the document sees no more of it.
#pragma once

#include <cstdint>

#include "platform/forms_types.h"

namespace tavu {

class CDocumentView {
public:
    virtual ~CDocumentView() = default;

    // Recomputes the visible extent and, with rebuildLayers, the per-layer drawings (every layer
    // for layer -1).
    virtual void RefreshViewCaches(bool rebuildLayers, int32_t scrollMargin, int32_t layer) = 0;
    // Recomposites the visible document and, with present, shows it in the window.
    virtual void Redraw(platform::HWND window, bool present, bool scrolling, bool force) = 0;
    // Recomposites and shows one canvas rectangle.
    virtual void RedrawCanvasRect(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    // Centres the view on the document.
    virtual void CenterDocument() = 0;
};

}  // namespace tavu
