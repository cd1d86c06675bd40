#include "view/view_overlays.h"

#include <cmath>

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

void DrawLinePair(CImage32* target, double x0, double y0, double x1, double y1, uint32_t first, uint32_t second,
                  uint8_t opacity) {
    target->DrawLine(x0, y0, x1, y1, first, opacity);
    if (std::fabs(x1 - x0) > std::fabs(y1 - y0))
        target->DrawLine(x0, y0 + 1, x1, y1 + 1, second, opacity);
    else
        target->DrawLine(x0 + 1, y0, x1 + 1, y1, second, opacity);
}

}  // namespace tavu
