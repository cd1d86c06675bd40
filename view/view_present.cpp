// Putting the view's pictures into the window without composing the document again: after a
// redraw (turned in vector-priority display, with the rulers), a scroll step from the margin
// picture, and the last picture again while the document is busy.
#include "document/manga_engine.h"
#include "support/manga_system.h"
#include "view/manga_view.h"

namespace tavu {

// In vector-priority display a transformed view is shown from rotatedScreen, which holds only what
// the last DrawRotated or DrawRotatedRect left there, so a redraw has to come before the picture
// is used here. Bitmap-priority display shows screen even when the view is transformed.
CImageView* CMangaView::PresentedPicture() const {
    if (!IsBitmapPriority() && info->IsTransformed()) return rotatedScreen.get();
    return screen.get();
}

void CMangaView::Present(platform::HWND window, bool complete) {
    if (IsBitmapPriority()) {
        ComposeAndPresentAll(window, true, false, true);
        return;
    }
    const CMangaSystem& settings = Settings();
    CImageView* picture = screen.get();
    if (info->IsTransformed()) {
        const double factors[2] = {info->scaleX, info->scaleY};
        // Smoothing is left to the complete pass and to oblique angles; an incomplete redraw turns
        // the picture unsmoothed.
        const bool smooth = settings.rotAA && complete && IsObliqueAngle(info->angle);
        rotatedScreen->DrawRotated(*screen, info->angle, 1.0, smooth, factors, int32_t(screen->width * 0.5),
                                   int32_t(screen->height * 0.5));
        picture = rotatedScreen.get();
    }
    if (settings.rulerShow) DrawRulerOverlay(picture);
    picture->DrawToWindowAt(window, originX, originY);
    // Comes after the rulers are drawn, so that the copy under the cursor overlay carries them
    // too.
    if (cursorVisible) CopyToCursorScreen();
}

void CMangaView::PresentScrolled(platform::HWND window) {
    const CMangaSystem& settings = Settings();
    // The margin picture was composed kMargin further out, so with no scroll since then it lands
    // at -kMargin. If offsetX has grown by 10, it lands at 10 - kMargin. Redraw composes it anew
    // once either shift reaches kMargin.
    if (settings.marginScroll)
        screen->CopyFrom(int32_t(info->offsetX - lastDrawOffsetX) - kMargin,
                         int32_t(info->offsetY - lastDrawOffsetY) - kMargin, *marginScreen);
    CImageView* picture = screen.get();
    if (info->IsTransformed()) {
        const double factors[2] = {info->scaleX, info->scaleY};
        rotatedScreen->DrawRotated(*screen, info->angle, 1.0, false, factors, int32_t(screen->width * 0.5),
                                   int32_t(screen->height * 0.5));
        picture = rotatedScreen.get();
    }
    if (settings.rulerShow) DrawRulerOverlay(picture);
    picture->DrawToWindowAt(window, originX, originY);
}

void CMangaView::PresentWithoutComposite(platform::HWND window) {
    PresentedPicture()->DrawToWindowAt(window, originX, originY);
}

CImageView* CMangaView::PrepareOverlay() {
    CImageView* shown = PresentedPicture();
    // A missing cursorScreen, a missing picture and a failed copy all give null, so the caller
    // must test the result before drawing on it.
    if (!cursorScreen || !shown || !cursorScreen->Copy(*shown)) return nullptr;
    return cursorScreen.get();
}

bool CMangaView::CopyToCursorScreen() {
    if (!Settings().cursorOverlay) return false;
    cursorScreen->Copy(*PresentedPicture());
    return true;
}

}  // namespace tavu
