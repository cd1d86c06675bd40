// The grid over the composed picture: lines every so many pixels, or every centimetre with
// millimetre lines once a centimetre is wide enough, and at high zoom a grid around every canvas
// pixel. Drawn into the unrotated picture (composite, or the level picture) before it is turned.
//
// The settings come from config.xml, so a step of zero, a negative or absurdly small step, or a
// resolution of zero must neither divide by zero nor run a loop of billions of lines: a step that
// is not at least one canvas pixel draws no lines in that direction.
#include <cmath>

#include "document/manga_engine.h"
#include "image/opaque_colors.h"
#include "image/units.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

constexpr uint32_t kGridBlue = 0xFF0000FFu;

struct TGridLines {
    CImage32* target;
    NRECT clip;
    double z, ox, oy;
    int32_t spanX0, spanX1, spanY0, spanY1;  // the extent of the document in the picture

    // A vertical line at picture column x across the document, limited to the clip rectangle.
    void Vertical(int32_t x, uint32_t colour, uint8_t opacity) const {
        if (x < clip.x || x >= clip.Right() || x < 0 || x > target->width) return;
        const int32_t y0 = std::max<int32_t>(spanY0, clip.y), y1 = int32_t(std::min<int64_t>(spanY1, clip.Bottom() - 1));
        if (y0 <= y1) target->BlendVLine(x, y0, y1, colour, opacity);
    }
    void Horizontal(int32_t y, uint32_t colour, uint8_t opacity) const {
        if (y < clip.y || y >= clip.Bottom() || y < 0 || y > target->height) return;
        const int32_t x0 = std::max<int32_t>(spanX0, clip.x), x1 = int32_t(std::min<int64_t>(spanX1, clip.Right() - 1));
        if (x0 <= x1) target->BlendHLine(x0, x1, y, colour, opacity);
    }
};

// Narrows [*first, *last] to the line numbers i whose position floor(step * i + origin) can fall in
// [lo, hi), with two to spare on each side: a piece of the picture then looks at its own few lines
// rather than at every line of the page, and draws the same ones.
void LinesNear(double step, double origin, int32_t lo, int32_t hi, int64_t* first, int64_t* last) {
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(origin)) return;
    const double a = std::floor((lo - origin) / step) - 2, b = std::ceil((hi - origin) / step) + 2;
    if (a > double(*first)) *first = a <= double(*last) ? int64_t(a) : *last + 1;
    if (b < double(*last)) *last = b >= double(*first) ? int64_t(b) : *first - 1;
}

}  // namespace

void CMangaView::DrawGrid(CImage32* target, const NRECT& clip, bool scrolling) {
    if (!document || !target) return;
    const CMangaSystem& st = Settings();
    const CMangaAlign* align = Align();
    if (st.skipGrid && align && align->GetSnapMode() != 0) return;
    const bool pixelGrid = info->zoom >= 6 && st.gridZoomEnabled;
    if (!st.gridShow && !pixelGrid) return;

    TGridLines g{target, clip, 0, 0, 0, 0, 0, 0, 0};
    if (IsBitmapPriority()) {
        g.z = levelScale;
        g.ox = overlayOriginX;
        g.oy = overlayOriginY;
    } else {
        g.z = info->zoom;
        int32_t tx = int32_t(info->offsetX), ty = int32_t(info->offsetY);
        if (scrolling && st.marginScroll) {
            tx += kMargin;
            ty += kMargin;
        }
        info->CanvasToBufferAt(tx, ty, 0, 0, &g.ox, &g.oy);
    }
    const int32_t cw = CanvasWidth(), ch = CanvasHeight();
    const double z = g.z;
    const int32_t W = int32_t(cw * z), H = int32_t(ch * z);
    g.spanX0 = int32_t(g.ox);
    g.spanX1 = int32_t(W + g.ox);
    g.spanY0 = int32_t(g.oy);
    g.spanY1 = int32_t(H + g.oy);

    if (st.gridUnit == 0 || pixelGrid) {
        const uint32_t colour = pixelGrid ? kBlack : kGridBlue;
        const int64_t sx = pixelGrid ? 1 : st.gridPixelX, sy = pixelGrid ? 1 : st.gridPixelY;
        const int64_t n = st.gridZoom;
        auto opacity = [&](int64_t i) -> uint8_t {
            if (!pixelGrid) return i % 10 == 0 ? 64 : 32;
            if (n >= 1 && i % (n * n) == 0) return 112;
            if (n >= 1 && i % n == 0) return 64;
            return 32;
        };
        int64_t i0 = 1, i1 = sx >= 1 ? cw / sx : 0, j0 = 1, j1 = sy >= 1 ? ch / sy : 0;
        LinesNear(double(sx) * z, g.ox, clip.x, int32_t(clip.Right()), &i0, &i1);
        LinesNear(double(sy) * z, g.oy, clip.y, int32_t(clip.Bottom()), &j0, &j1);
        if (sx >= 1)
            for (int64_t i = i0; i <= i1; ++i) {
                const int32_t x = int32_t(std::floor(double(i * sx) * z + g.ox));
                g.Vertical(x, colour, opacity(i));
                if (pixelGrid) g.Vertical(x + 1, kWhite, opacity(i));
            }
        if (sy >= 1)
            for (int64_t j = j0; j <= j1; ++j) {
                const int32_t y = int32_t(std::floor(double(j * sy) * z + g.oy));
                g.Horizontal(y, colour, opacity(j));
                if (pixelGrid) g.Horizontal(y + 1, kWhite, opacity(j));
            }
        return;
    }

    const int32_t dpi = document->GetDpi();
    const double cx = CmToPixel(st.gridCmX, dpi), cy = CmToPixel(st.gridCmY, dpi);
    const bool stepX = cx >= 1 && std::isfinite(cx), stepY = cy >= 1 && std::isfinite(cy);
    const int64_t nx = stepX ? int64_t(PixelToCm(cw, dpi) / st.gridCmX) : 0;
    const int64_t ny = stepY ? int64_t(PixelToCm(ch, dpi) / st.gridCmY) : 0;
    if (st.gridCmX == 1.0 && st.gridCmY == 1.0 && cx * z > 100) {
        auto mmOpacity = [](int64_t i) -> uint8_t { return i % 5 == 0 && i % 10 != 0 ? 48 : 32; };
        int64_t i0 = 1, i1 = 10 * nx + 10, j0 = 1, j1 = 10 * ny + 10;
        LinesNear(z * cx * 0.1, g.ox, clip.x, int32_t(clip.Right()), &i0, &i1);
        LinesNear(z * cy * 0.1, g.oy, clip.y, int32_t(clip.Bottom()), &j0, &j1);
        for (int64_t i = i0; i <= i1; ++i)
            g.Vertical(int32_t(std::floor(z * cx * i * 0.1 + g.ox)), kGridBlue, mmOpacity(i));
        for (int64_t j = j0; j <= j1; ++j)
            g.Horizontal(int32_t(std::floor(z * cy * j * 0.1 + g.oy)), kGridBlue, mmOpacity(j));
    }
    int64_t i0 = 1, i1 = nx, j0 = 1, j1 = ny;
    LinesNear(z * cx, g.ox, clip.x, int32_t(clip.Right()), &i0, &i1);
    LinesNear(z * cy, g.oy, clip.y, int32_t(clip.Bottom()), &j0, &j1);
    for (int64_t i = i0; i <= i1; ++i) g.Vertical(int32_t(std::floor(z * cx * i + g.ox)), kGridBlue, 64);
    for (int64_t j = j0; j <= j1; ++j) g.Horizontal(int32_t(std::floor(z * cy * j + g.oy)), kGridBlue, 64);
}

}  // namespace tavu
