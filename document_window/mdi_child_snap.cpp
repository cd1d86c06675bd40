// What the snap keys and the snap window do to the snap settings through a document window.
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

}  // namespace tavu
