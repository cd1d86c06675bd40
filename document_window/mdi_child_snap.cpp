// What the snap keys and the snap window do to the snap settings through a document window.
#include <cmath>

#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "vector/manga_align.h"

namespace tavu {

void TMDIChild::ClearSnapMode() {
    if (CMangaAlign* align = DocumentWindowHost().align) {
        align->SetSnapMode(0);
        align->hasFixedCenter = false;
        align->showCenterMark = false;
    }
    RedrawCanvas();
}

void TMDIChild::SetSnapCenter(int32_t x, int32_t y) {
    if (CMangaAlign* align = DocumentWindowHost().align) {
        align->SetSnapMode(1);
        align->hasFixedCenter = true;
        align->showCenterMark = true;
        align->fixedCenter = CVector2<double>(x, y);
        align->centerX = x;
        align->centerY = y;
    }
    RedrawCanvas();
}

void BeginSnapShape(TMDIChild* window) {
    CMangaAlign* align = DocumentWindowHost().align;
    if (!window || !align || !window->view.info) return;
    const int8_t mode = align->GetSnapMode();
    if (mode == 1) {
        double cx = 0, cy = 0;
        window->view.GetCenterCanvasPoint(&cx, &cy);
        align->centerX = int32_t(std::lround(cx));
        align->centerY = int32_t(std::lround(cy));
    } else if (mode >= 3 && mode <= 6) {
        align->constructCount = 0;
        align->constructing = false;
        if (mode == 6) {
            // Escape puts the previous curve back.
            align->curveWork = align->curvePoints;
            align->ellipsePending = align->ellipse;
            align->curvePoints.clear();
        }
    }
    window->RedrawCanvas();
}

}  // namespace tavu
