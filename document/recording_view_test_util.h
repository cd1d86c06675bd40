// A stand-in for the window's view in document tests: it notes what an undo step asks it to
// redraw and does nothing else.
#pragma once

#include "document/document_view.h"
#include "image/rect.h"

namespace tavu::testing_util {

struct RecordingView : CDocumentView {
    NRECT pendingRect;
    bool pendingAll = false;

    void RefreshViewCaches(bool, int32_t, int32_t) override {}
    void Redraw(platform::HWND, bool, bool, bool) override { pendingAll = true; }
    void RedrawCanvasRect(platform::HWND, int32_t x, int32_t y, int32_t w, int32_t h) override {
        pendingRect.Union(NRECT(x, y, w, h));
    }
    void CenterDocument() override {}
};

}  // namespace tavu::testing_util
