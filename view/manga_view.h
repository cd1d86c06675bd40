// The view of one document in its window: zoom, scroll, rotation and the caches it draws the
// document from.
//
// So far only the entry points the document calls after a change are here; the drawing itself
// comes with the canvas view.
#pragma once

#include <cstdint>

namespace tavu {

class CMangaEngine;

class CMangaView {
public:
    // The document shown; not owned.
    CMangaEngine* document = nullptr;

    // Recomputes the visible extent and, with rebuildLayers, the per-layer drawings (every layer
    // for layer -1). A null view does nothing.
    static void RefreshViewCaches(CMangaView* view, bool rebuildLayers, int32_t scrollMargin, int32_t layer);
};

}  // namespace tavu
