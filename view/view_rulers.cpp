// The rulers along the top and left edges, in centimetres of the document: millimetre ticks,
// longer ones every 5 and 10, labels every 10 (or 100, or 1000 on very wide canvases) millimetres,
// thinned so that ticks stay 5 pixels and labels 21 pixels apart, and a mark at the pointer. A
// mirrored view shows the top ruler inverted, its numbers growing the other way.
#include <cmath>
#include <cstdlib>
#include <string>

#include "document/manga_engine.h"
#include "image/opaque_colors.h"
#include "image/units.h"
#include "support/manga_system.h"
#include "support/text_render.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

struct TRulerStyle {
    uint32_t back, ink, mark;
};

// Ticks and labels of one ruler. `along` is the ruler's length, `origin` the window position of
// the canvas origin along it, `g` view pixels per centimetre, `count` millimetres to cover.
void DrawRulerTicks(CImageView* ruler, bool horizontal, int32_t along, double origin, double g, int64_t count,
                    bool mirrored, const TRulerStyle& style) {
    CTextRender text;
    text.SetHeight(12);
    text.SetColors(style.ink, style.back);
    int64_t labelStep = 10;
    if (count / 10 > 99) labelStep = 100;
    if (count / 10 > 999) labelStep = 1000;
    for (int dir : {1, -1}) {
        double last = -9999999, lastLabel = -9999999;
        for (int64_t l = 0; l <= count; ++l) {
            double t = double(l) * dir;
            if (mirrored) t = -t;
            const int32_t length = l % 10 == 0 ? 15 : l % 5 == 0 ? 10 : 5;
            const double pos = std::floor(t * g * 0.1 + origin);
            // Ticks only move further out of the ruler from here on.
            if ((t * g > 0 && pos > along + 20) || (t * g < 0 && pos < -20)) break;
            const int32_t x = int32_t(pos);
            const bool labelDue = l % labelStep == 0 && (l == 0 || std::abs(x - lastLabel) > 20);
            bool tick = std::abs(x - last) > 4 || l % labelStep == 0;
            if (g < 50 && length < 15) tick = false;
            if (l == 0) tick = true;
            if (tick) {
                last = x;
                if (horizontal)
                    ruler->DrawLine(x, 19 - length, x, 19, style.ink, 255);
                else
                    ruler->DrawLine(19 - length, x, 19, x, style.ink, 255);
                if (l % (10 * labelStep) == 0) {
                    if (horizontal)
                        ruler->DrawLine(x + 1, 19 - length, x + 1, 19, style.ink, 255);
                    else
                        ruler->DrawLine(19 - length, x + 1, 19, x + 1, style.ink, 255);
                }
            }
            if (labelDue) {
                lastLabel = x;
                if (x >= -20 && x <= along + 20) {
                    text.SetBold(l == 0);
                    NRECT bounds;
                    const std::string label = std::to_string(l / 10);
                    if (horizontal)
                        text.DrawText(ruler->MemoryDC(), label, x + 4, 1, bounds, true);
                    else
                        text.DrawText(ruler->MemoryDC(), label, 1, x + 4, bounds, true);
                }
            }
        }
    }
}

}  // namespace

CMangaView::TRulerKey CMangaView::RulerKey() const {
    TRulerKey key;
    if (!document) return key;
    CanvasToWindow(0, 0, &key.originX, &key.originY);
    const int32_t dpi = document->GetDpi();
    key.pixelsPerCm = CmToPixel(1, dpi) * info->zoom;
    const double stretch = info->IsTransformed() ? 1.5 : 1.0;
    key.ticksX = int64_t(PixelToCm(10.0 * CanvasWidth(), dpi) * stretch);
    key.ticksY = int64_t(PixelToCm(10.0 * CanvasHeight(), dpi) * stretch);
    key.cursorX = cursorX;
    key.cursorY = cursorY;
    key.width = hRuler->width;
    key.height = vRuler->height;
    key.mirrored = info->IsMirrored();
    return key;
}

void CMangaView::DrawRulers() {
    // Drawn on purpose: what the rulers hold no longer has its corner square.
    rulersCurrent_ = false;
    if (document) DrawRulersFor(RulerKey());
}

void CMangaView::DrawRulersFor(const TRulerKey& k) {
    const TRulerStyle plain{kWhite, kBlack, kRed};
    const TRulerStyle top = k.mirrored ? TRulerStyle{kBlack, kWhite, kWhite} : plain;
    hRuler->Fill(top.back);
    vRuler->Fill(plain.back);
    const double g = k.pixelsPerCm;

    hRuler->BlendHLine(0, hRuler->width - 1, 19, top.ink, 255);
    hRuler->BlendHLine(0, hRuler->width - 1, 18, top.ink, 255);
    if (g > 0) DrawRulerTicks(hRuler.get(), true, hRuler->width, k.originX, g, k.ticksX, k.mirrored, top);
    hRuler->DrawLine(cursorX, 0, cursorX, 20, top.mark, 128);

    vRuler->BlendVLine(19, 0, vRuler->height - 1, plain.ink, 255);
    vRuler->BlendVLine(18, 0, vRuler->height - 1, plain.ink, 255);
    if (g > 0) DrawRulerTicks(vRuler.get(), false, vRuler->height, k.originY, g, k.ticksY, false, plain);
    vRuler->DrawLine(0, cursorY, 20, cursorY, plain.mark, 128);
}

void CMangaView::DrawRulersWithCorner() {
    const TRulerKey key = RulerKey();
    if (document) {
        if (rulersCurrent_ && key == drawnRulers_) return;
        DrawRulersFor(key);
    }
    vRuler->BlendRect(0, 0, 19, 19, kWhite, 255);
    vRuler->DrawRectOutline(0, 0, 18, 18, kBlack, 127);
    drawnRulers_ = key;
    rulersCurrent_ = document != nullptr;
}

void CMangaView::DrawRulerOverlay(CImage32* picture) {
    DrawRulersWithCorner();
    picture->CopyFrom(0, 0, *hRuler);
    picture->CopyFrom(0, 0, *vRuler);
}

void CMangaView::PresentWithRulers(platform::HWND window) {
    if (Settings().rulerShow) DrawRulerOverlay(screen.get());
    screen->DrawToWindowAt(window, originX, originY);
}

void CMangaView::PresentRulers(platform::HWND window) {
    if (!Settings().rulerShow) return;
    DrawRulersWithCorner();
    hRuler->DrawRectToWindow(window, originX + kRulerSize, originY, kRulerSize, 0, hRuler->width - kRulerSize,
                             kRulerSize);
    vRuler->DrawRectToWindow(window, originX, originY + kRulerSize, 0, kRulerSize, kRulerSize,
                             vRuler->height - kRulerSize);
}

}  // namespace tavu
