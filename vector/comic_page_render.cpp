#include "vector/comic_page_render.h"

#include <cmath>
#include <initializer_list>

#include "image/safe_math.h"
#include "image/units.h"
#include "vector/thick_lines.h"

namespace tavu {

namespace {

// Drawing positions are whole pixels, rounded down: the same as truncation everywhere inside the
// canvas, and unlike truncation toward zero unchanged when the page is drawn in bands whose
// origin lies below parts of it (so band seams do not shift a guide by a pixel). TruncToInt32
// keeps far-off lines defined.
inline int32_t T(double v) {
    return TruncToInt32(std::floor(v));
}

}  // namespace

void DrawComicPage(CImage32* target, const TComicPageProp& page, int32_t canvasWidth, int32_t canvasHeight,
                   int32_t dpi, const TRenderParams& params) {
    if (!target || !target->pixels) return;
    const double sx = params.scaleX, sy = params.scaleY;
    auto px = [dpi](double cm) { return CmToPixel(cm, dpi); };

    const double cx = canvasWidth * sx * 0.5 + params.offsetX;
    const double cy = canvasHeight * sy * 0.5 + params.offsetY;
    const double arm = px(2.0) * sx;    // every crop-mark arm
    const double cross = px(1.0) * sx;  // half arm of a page's centre cross
    const double cut = px(page.cutSize) * sx;
    const double gap = px(page.openOffset) * sx;
    const double outerW = px(page.outerWidth) * sx;
    const double outerH = px(page.outerHeight) * sy;
    const double innerW = px(page.innerWidth) * sx;
    const double innerH = px(page.innerHeight) * sy;
    const double bleedW = px(page.outerWidth + 2 * page.cutSize) * sx;
    const double bleedH = px(page.outerHeight + 2 * page.cutSize) * sy;
    for (double v : {cx, cy, arm, cross, cut, gap, outerW, outerH, innerW, innerH, bleedW, bleedH})
        if (!std::isfinite(v)) return;

    // A spread has two page centres whose finished pages touch at the canvas centre when the
    // gap is 0.
    double centres[2] = {cx, cx};
    int pages = 1;
    if (page.open) {
        centres[0] = cx - outerW / 2 - gap;
        centres[1] = cx + outerW / 2 + gap;
        pages = 2;
    }

    if (!params.noGuides) {
        const double boxes[3][2] = {{innerW, innerH}, {outerW, outerH}, {bleedW, bleedH}};
        for (int i = 0; i < pages; ++i) {
            const double xc = centres[i], yc = cy;
            for (const auto& box : boxes) {
                const double w = box[0], h = box[1];
                // Two pixels wide, growing outwards.
                target->DrawRectOutline(T(xc - w / 2), T(yc - h / 2), T(w), T(h), kPageGuideColor,
                                        kPageGuideOpacity);
                target->DrawRectOutline(T(xc - w / 2 - 1), T(yc - h / 2 - 1), T(w + 2), T(h + 2),
                                        kPageGuideColor, kPageGuideOpacity);
            }
            DrawLine2H(target, T(xc - cross), T(yc), T(xc + cross), T(yc), kPageGuideColor,
                       kPageGuideOpacity);
            DrawLine2V(target, T(xc), T(yc - cross), T(xc), T(yc + cross), kPageGuideColor,
                       kPageGuideOpacity);
        }
    }

    // Crop marks around the bleed box, which spans both pages of a spread: none at the spine.
    const double hw = outerW * 0.5, hh = outerH * 0.5;
    const double xl = centres[0] - hw - cut, xr = centres[pages - 1] + hw + cut;
    const double yt = cy - hh - cut, yb = cy + hh + cut;
    const uint32_t black = kCropMarkColor;
    const struct {
        double x, y;
        int h, v;  // -1 towards the left or the top, +1 towards the right or the bottom
    } corners[4] = {{xl, yt, -1, -1}, {xr, yt, 1, -1}, {xl, yb, -1, 1}, {xr, yb, 1, 1}};
    for (const auto& k : corners) {
        // On the bleed lines, pointing away from the page.
        DrawLine3V(target, T(k.x), T(k.y), T(k.x), T(k.y + k.v * arm), black, 255);
        DrawLine3H(target, T(k.x), T(k.y), T(k.x + k.h * arm), T(k.y), black, 255);
        // On the finished page's edges.
        DrawLine3V(target, T(k.x - k.h * cut), T(k.y), T(k.x - k.h * cut), T(k.y + k.v * arm), black, 255);
        DrawLine3H(target, T(k.x), T(k.y - k.v * cut), T(k.x + k.h * arm), T(k.y - k.v * cut), black, 255);
    }
    const double hh2 = hh + cut;
    DrawLine3H(target, T(xl - arm), T(cy), T(xl), T(cy), black, 255);
    DrawLine3H(target, T(xr + arm), T(cy), T(xr), T(cy), black, 255);
    for (int i = 0; i < pages; ++i) {
        const double xc = centres[i];
        DrawLine3V(target, T(xc), T(cy - hh2 - arm), T(xc), T(cy - hh2), black, 255);
        DrawLine3V(target, T(xc), T(cy + hh2 + arm), T(xc), T(cy + hh2), black, 255);
    }
}

}  // namespace tavu
