#include "view/view_overlays.h"

#include <cmath>

#include "image/blit_clip.h"
#include "support/manga_system.h"

namespace tavu {

void FillDocumentBackground(CImage32& target, const CMangaSystem& settings, const NRECT& rect, int32_t originX,
                            int32_t originY) {
    if (settings.checkerBG)
        target.FillCheckerRect(rect.x, rect.y, rect.width, rect.height, 0xFFF8F8F8u, 0xFFE8E8E8u, 16, originX,
                               originY);
    else
        target.FillRect(rect.x, rect.y, rect.width, rect.height, 0xFFFFFFFFu);
}

void FillAroundCopy(CImage32& target, uint32_t colour, int32_t sourceW, int32_t sourceH, int32_t dx, int32_t dy,
                    int32_t sx, int32_t sy, int32_t w, int32_t h) {
    TBltRect r{sx, sy, w, h, dx, dy};
    if (!ClipBltRect(sourceW, sourceH, target.width, target.height, &r) || r.width <= 0 || r.height <= 0) {
        target.Fill(colour);
        return;
    }
    const int32_t W = target.width, H = target.height;
    const int32_t bottom = r.dstY + r.height, right = r.dstX + r.width;
    target.FillRect(0, 0, W, r.dstY, colour);
    target.FillRect(0, bottom, W, H - bottom, colour);
    target.FillRect(0, r.dstY, r.dstX, r.height, colour);
    target.FillRect(right, r.dstY, W - right, r.height, colour);
}

void DrawLinePair(CImage32* target, double x0, double y0, double x1, double y1, uint32_t first, uint32_t second,
                  uint8_t opacity) {
    target->DrawLine(x0, y0, x1, y1, first, opacity);
    if (std::fabs(x1 - x0) > std::fabs(y1 - y0))
        target->DrawLine(x0, y0 + 1, x1, y1 + 1, second, opacity);
    else
        target->DrawLine(x0 + 1, y0, x1 + 1, y1, second, opacity);
}

}  // namespace tavu
