// The marching ants of the active selection, drawn straight onto the window on every tick of the
// main window's ants timer and never part of the composed picture. Small outlines are set pixel by
// pixel on the window; large ones are painted into a copy of the picture and blitted once.
#include "document/manga_engine.h"
#include "platform/gdi_device_context.h"
#include "support/manga_system.h"
#include "view/manga_view.h"

namespace tavu {

namespace {
constexpr size_t kDirectEdges = 20000;
}

void CMangaView::DrawSelectionOutline(platform::HWND window, int32_t phase, int32_t dx, int32_t dy, bool force,
                                      bool overPreview) {
    const CMangaSystem& settings = Settings();
    CMangaSelect* select = document ? document->GetActiveSelect() : nullptr;
    if (!select || !settings.selectOutline) return;
    CMangaAnts& ants = select->ants;
    if (ants.runs.empty() || transformActive || settings.quickMask) return;
    if (settings.selectDisplayMode != 1 && settings.selectDisplayMode != 3 && !force) return;
    double x0 = 0, y0 = 0;
    CanvasToWindow(dx, dy, &x0, &y0);
    x0 += originX;
    y0 += originY;
    if (settings.rulerShow) {
        ants.clipX = originX + kRulerSize;
        ants.clipY = originY + kRulerSize;
        ants.clipWidth = width - kRulerSize;
        ants.clipHeight = height - kRulerSize;
    } else {
        ants.clipX = originX;
        ants.clipY = originY;
        ants.clipWidth = width;
        ants.clipHeight = height;
    }
    ants.originX = ants.originY = 0;
    ants.angle = -info->angle;
    ants.zoom = info->zoom;
    ants.mirrored = info->scaleX != 1;
    const uint8_t step = uint8_t(phase);
    if (ants.runs.size() < kDirectEdges) {
        if (auto dc = platform::GetWindowDC(window)) ants.DrawToWindow(dc.get(), step, 0xFFFFFF, 0, int32_t(x0), int32_t(y0));
        return;
    }
    if (overPreview) {
        CImageView picture;
        picture.Copy(*cursorScreen);
        ants.DrawToImage(&picture, step, 0xFFFFFFFFu, 0xFF000000u, int32_t(x0), int32_t(y0));
        picture.DrawToWindowAt(window, 0, 0);
        return;
    }
    cursorScreen->Copy(*PresentedPicture());
    ants.DrawToImage(cursorScreen.get(), step, 0xFFFFFFFFu, 0xFF000000u, int32_t(x0), int32_t(y0));
    cursorScreen->DrawToWindowAt(window, 0, 0);
}

}  // namespace tavu
