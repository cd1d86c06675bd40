// The snap guide placed from the document window.
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "vector/manga_align.h"

namespace tavu {

void TMDIChild::SetSnapCenter(int32_t x, int32_t y) {
    CMangaAlign* align = document ? document->align : nullptr;
    if (!align) return;
    align->snapX = x;
    align->snapY = y;
    align->SetSnapMode(1);
    align->active = true;
    RedrawCanvas();
}

}  // namespace tavu
