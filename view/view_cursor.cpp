// The brush cursor: a circle of the brush's diameter drawn around the pointer on a copy of the
// presented picture, updated incrementally (only the old and new squares reach the window), with
// an optional half-transparent ghost; and the circle the brush control window shows while the
// size is dragged.
#include <cmath>

#include "image/plot_pixel.h"
#include "support/manga_system.h"
#include "view/brush_circle.h"
#include "view/manga_view.h"

namespace tavu {

void CMangaView::SetBrushCursorSize(int32_t size) {
    if (size < 2 || size >= 512) {
        cursorVisible = false;
        cursorImage.Resize(1, 1);
        cursorImage.Fill(0);
        return;
    }
    cursorVisible = true;
    if (cursorImage.width == size + 2) return;
    cursorImage.Resize(size + 2, size + 2);
    cursorImage.Fill(0);
    const double r = size * 0.5;
    DrawBrushCircle(&cursorImage, int32_t(r), int32_t(r), r);
}

void CMangaView::DrawBrushCircle(CImage32* image, int32_t cx, int32_t cy, double radius) const {
    DrawBrushSizeCircle(image, cx, cy, radius);
}

void CMangaView::DrawBrushCursor(platform::HWND window, bool incremental, bool ghost, int32_t ghostDX,
                                 int32_t ghostDY) {
    const int32_t cx = cursorX - cursorImage.width / 2, cy = cursorY - cursorImage.height / 2;
    const int32_t gx = int32_t(info->zoom * ghostDX + cx), gy = int32_t(info->zoom * ghostDY + cy);
    if (ghost) incremental = false;
    const NRECT next(cx, cy, cursorImage.width, cursorImage.height);
    NRECT update = cursorRect;
    update.Union(next);
    update.Inflate(2, 2);
    if (!cursorVisible || !cursorEnabled || !Settings().cursorOverlay) return;
    if (incremental)
        cursorScreen->CopyRectFrom(update.x, update.y, *PresentedPicture(), update.x, update.y, update.width,
                                   update.height);
    else
        CopyToCursorScreen();
    TBltInfo32 op;
    op.mode = 12;
    cursorScreen->BltImage(op, cx, cy, cursorImage);
    if (ghost) {
        op.opacity = 128;
        cursorScreen->BltImage(op, gx, gy, cursorImage);
    }
    cursorRect = next;
    if (incremental)
        cursorScreen->DrawRectToWindow(window, originX + update.x, originY + update.y, update.x, update.y,
                                       update.width, update.height);
    else
        cursorScreen->DrawToWindowAt(window, originX, originY);
}

void CMangaView::ShowBrushSizePreview(platform::HWND window, double size) {
    if (!Settings().cursorOverlay) return;
    CopyToCursorScreen();
    const double r = size * 0.5 * info->zoom;
    if (r >= 2) DrawBrushCircle(cursorScreen.get(), cursorScreen->width / 2, cursorScreen->height / 2, r);
    cursorScreen->DrawToWindowAt(window, originX, originY);
}

}  // namespace tavu
