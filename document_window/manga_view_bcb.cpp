#include "document_window/manga_view_bcb.h"

#include <cmath>

#include "platform/forms_scroll_bar.h"

namespace tavu {

void CMangaViewBCB::UpdateScrollRanges() {
    if (!hScrollBar || !vScrollBar || !info) return;
    const double z = info->zoom;
    const int32_t vw = GetWidth();
    const int32_t vh = GetHeight();
    hScrollBar->SetRawPage(vw);
    vScrollBar->SetRawPage(vh);
    hScrollBar->SetLargeChange(32);
    hScrollBar->SetSmallChange(16);
    hScrollBar->SetMax(int(std::trunc(CanvasWidth() * z + 2.0 * vw)));
    hScrollBar->SetMin(0);
    vScrollBar->SetLargeChange(32);
    vScrollBar->SetSmallChange(16);
    vScrollBar->SetMax(int(std::trunc(CanvasHeight() * z + 2.0 * vh)));
    vScrollBar->SetMin(0);
    UpdateScrollPositions();
    if (!hScrollBar->Visible()) hScrollBar->SetVisible(true);
    if (!vScrollBar->Visible()) vScrollBar->SetVisible(true);
}

void CMangaViewBCB::UpdateScrollPositions() {
    if (!hScrollBar || !vScrollBar || !info) return;
    const double z = info->zoom;
    const int32_t vw = GetWidth();
    const int32_t vh = GetHeight();
    int x, y;
    if (IsBitmapPriority()) {
        x = int(std::trunc(vw + z * CanvasWidth() * 0.5 - info->offsetX - vw / 2));
        y = int(std::trunc(vh + z * CanvasHeight() * 0.5 - info->offsetY - vh / 2));
    } else {
        x = int(std::trunc(vw - info->offsetX));
        y = int(std::trunc(vh - info->offsetY));
    }
    if (hScrollBar->Position() != x) hScrollBar->SetPosition(x);
    if (vScrollBar->Position() != y) vScrollBar->SetPosition(y);
}

void CMangaViewBCB::ScrollBarsChanged() {
    if (!hScrollBar || !vScrollBar || !info) return;
    const double z = info->zoom;
    const int32_t vw = GetWidth();
    const int32_t vh = GetHeight();
    const int px = hScrollBar->Position();
    const int py = vScrollBar->Position();
    if (IsBitmapPriority()) {
        info->SetOffsetRaw(vw + z * CanvasWidth() * 0.5 - px - vw / 2, vh + z * CanvasHeight() * 0.5 - py - vh / 2);
    } else {
        info->SetOffsetRaw(vw - px, vh - py);
    }
    RefreshViewCaches(true, 0, -1);
}

}  // namespace tavu
