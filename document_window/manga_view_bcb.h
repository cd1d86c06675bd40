// The view of a document window bound to the window's two scroll bars: the bars mirror the view
// offset, and moving a bar moves the view. The range lets the canvas travel until its far edge
// touches the opposite edge of the view.
#pragma once

#include "view/manga_view.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

class CMangaViewBCB : public CMangaView {
public:
    platform::TScrollBar* hScrollBar = nullptr;
    platform::TScrollBar* vScrollBar = nullptr;

    // Pages, steps and ranges from the view size, zoom and canvas size; then the positions.
    void UpdateScrollRanges() override;
    // Positions from the view offset; a bar is set only when its position differs.
    void UpdateScrollPositions() override;
    // The view offset moved by what the user moved the bars; the layer caches follow.
    void ScrollBarsChanged() override;

private:
    // The bar positions that the view offset shows.
    void ShownPositions(int* x, int* y) const;
};

}  // namespace tavu
