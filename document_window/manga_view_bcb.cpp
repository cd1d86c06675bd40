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

void CMangaViewBCB::ShownPositions(int* x, int* y) const {
    const double z = info->zoom;
    const int32_t vw = GetWidth();
    const int32_t vh = GetHeight();
    if (IsBitmapPriority()) {
        *x = int(std::trunc(vw + z * CanvasWidth() * 0.5 - info->offsetX - vw / 2));
        *y = int(std::trunc(vh + z * CanvasHeight() * 0.5 - info->offsetY - vh / 2));
    } else {
        *x = int(std::trunc(vw - info->offsetX));
        *y = int(std::trunc(vh - info->offsetY));
    }
}

void CMangaViewBCB::UpdateScrollPositions() {
    if (!hScrollBar || !vScrollBar || !info) return;
    int x, y;
    ShownPositions(&x, &y);
    if (hScrollBar->Position() != x) hScrollBar->SetPosition(x);
    if (vScrollBar->Position() != y) vScrollBar->SetPosition(y);
}

void CMangaViewBCB::ScrollBarsChanged() {
    if (!hScrollBar || !vScrollBar || !info) return;
    // The view moves by as many window pixels as the bars moved from the positions its offset
    // shows. Taking the offset from the bars' positions instead would drop the fraction that the
    // positions truncate: the view would land between pixels, where the layers, placed on whole
    // pixels, and the page and grid, placed exactly, part by a pixel.
    int shownX, shownY;
    ShownPositions(&shownX, &shownY);
    info->SetOffsetRaw(info->offsetX - (hScrollBar->Position() - shownX),
                       info->offsetY - (vScrollBar->Position() - shownY));
    RefreshViewCaches(true, 0, -1);
}

}  // namespace tavu
