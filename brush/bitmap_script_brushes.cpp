// The bitmap brush, which stamps its grey tip picture scaled and optionally turned along the stroke
// straight into the layer, and the script brush, which hands each dab position to its script's
// "main" (or marks the stroke with red crosses when the script did not load).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "brush/brush_script.h"
#include "brush/brush_tip_bitmap.h"
#include "brush/manga_brush.h"
#include "image/blt_info.h"
#include "image/pixel_value.h"
#include "image/rotated_image8.h"
#include "image/safe_math.h"
#include "image/tile_blit.h"

namespace tavu {

namespace {

// The stroke's curve 0.01 further along than (i, f), the next segment when the fraction wraps.
void SampleAhead(const CBrushStroke& stroke, int32_t i, double f, double* x, double* y) {
    double g = f + 0.01;
    // One carry is enough for a fraction below 1: 0.995 steps to 1.005, which is read as 0.005 of
    // the next segment.
    if (g >= 1.0) {
        g -= 1.0;
        ++i;
    }
    double p, L;
    stroke.InterpolateCurve(i, g, x, y, &p, &L);
}

}  // namespace

// Draws the tip scaled and turned into the tip's scratch picture, cuts that by the mask and stamps
// it into the layer of the current depth. Answers false when there is no tip or the dab is too
// small.
bool CMangaBrush::BitmapDab(CBrushStroke& stroke, const TBrushDrawInfo& info, const CBrushInfo& brush,
                            TDabStep& step) {
    CMangaBrushBitmap* tip = brush.tipBitmap;
    if (!tip || !tip->Level(0)) return false;
    const int32_t w0 = tip->Level(0)->width, h0 = tip->Level(0)->height;
    // The tip's longer side is fitted to the dab's diameter: a 100 x 50 tip at radius 20 gets 40 /
    // 100 = 0.4.
    const double scale = w0 < h0 ? 2.0 * step.r / h0 : 2.0 * step.r / w0;
    if (!(scale > 1.0 / 128.0)) return false;
    int32_t level = 0;
    double residual = scale;
    if (scale <= 0.5) {
        // The level is chosen so that the scale left over stays above 0.5 and at most 1: 0.4 takes
        // level 1 with 0.8 left, 0.2 takes level 2 with 0.8 left. The 1/128 limit above keeps this
        // true at level 6.
        level = 1;
        while (level < 6 && scale <= std::ldexp(1.0, -(level + 1))) ++level;
        residual = std::ldexp(scale, level);
    }
    const CImage8* image = tip->Level(level);
    if (!image) return false;

    double angle = 0.0;
    if (brush.options.values[1] != 0) {
        double x0, y0, p, L, x1, y1;
        stroke.InterpolateCurve(step.index, step.fraction, &x0, &y0, &p, &L);
        SampleAhead(stroke, step.index, step.fraction, &x1, &y1);
        const double dx = x1 - x0, dy = y1 - y0;
        if (dx != 0.0 || dy != 0.0) angle = -std::atan2(dy, dx);
        // The curve through level points wobbles by rounding only; such a stroke is not turned.
        if (std::fabs(angle) < 1e-9) angle = 0.0;
    }
    const bool turned = angle != 0.0;
    // A turned picture needs room for its diagonal, at most 1.414 times the longer side; an
    // unturned one gets a tenth of margin.
    const double k = turned ? 1.42 : 1.1;
    const int32_t wL = image->width, hL = image->height;
    const int32_t s = TruncToInt32((wL < hL ? hL : wL) * residual * k);
    if (s <= 0) return false;
    CImage8& scratch = tip->scratch;
    if (!scratch.Resize(s, s)) return false;
    // The scratch picture stays with the tip between dabs, so the last dab's pixels are cleared
    // first.
    scratch.Fill(0);
    DrawRotatedImage8Centred(&scratch, *image, angle, residual, info.antiAlias, wL / 2, hL / 2);

    const double left = step.x - s / 2.0, top = step.y - s / 2.0;
    const int32_t lx = TruncToInt32(left), ly = TruncToInt32(top);
    CImageTile8* mask = depth == 32 ? mask32 : (depth == 8 ? mask8 : mask1);
    if (mask) {
        TBltInfo8 limit;
        limit.mode = 11;
        // Mask coordinates are layer coordinates plus the layer offset, hence the negated sum:
        // with left at 95 and an offset of 10, mask pixel 105 falls on scratch pixel 0.
        BltTile8ToImage8(limit, &scratch, TruncToInt32(-left - layerOffsetX), TruncToInt32(-top - layerOffsetY), mask);
    }
    if (depth == 32 && layer32) {
        TBltInfo32 paint;
        paint.mode = protectAlpha ? 12 : 25;
        paint.color = info.color;
        paint.opacity = step.alpha;
        BltImage8ToTile32(paint, layer32, lx, ly, &scratch);
    } else if (depth == 8 && layer8) {
        TBltInfo8 paint;
        paint.mode = 15;
        // An 8-bit layer holds dark as high: black paints 255 and white 0.
        paint.paintValue = uint8_t(255 - PixelLuminance(info.color));
        paint.opacity = step.alpha;
        BltImage8ToTile8(paint, layer8, lx, ly, &scratch);
    } else if (depth == 1 && layer1) {
        TBltInfo8 put;
        put.mode = PixelLuminance(info.color) > 127 ? 7 : 2;
        put.opacity = step.alpha;
        BltImage8ToTile1(put, layer1, lx, ly, &scratch);
    }
    // Goes back to the caller through the reference: a turned tip reaches further, so radius 50
    // becomes 71.
    if (turned) step.r *= 1.42;
    return true;
}

// Sets the members that describe the dab before the script's main runs, then adds the drawn area
// to scriptRect. Answers false only when a fallback cross is left out.
bool CMangaBrush::ScriptDab(CBrushStroke& stroke, const TBrushDrawInfo& info, const CBrushInfo& brush,
                            TDabStep& step, NRECT& scriptRect) {
    double x0, y0, p0, L;
    stroke.InterpolateCurve(step.index, step.fraction, &x0, &y0, &p0, &L);
    if (step.newStroke) BeginScript(stroke);
    double x1, y1;
    SampleAhead(stroke, step.index, step.fraction, &x1, &y1);
    CVector2<double> dir(x1 - x0, y1 - y0);
    const double length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // Where the curve stands still, direction and normal stay zero and nothing is divided by zero.
    if (length != 0.0) dir = CVector2<double>(dir.x / length, dir.y / length);
    const double c = std::cos(std::numbers::pi / 2), s = std::sin(std::numbers::pi / 2);
    direction = dir;
    // The direction turned by a quarter: (1, 0) becomes (0, 1) but for rounding.
    normal = CVector2<double>(dir.x * c - dir.y * s, dir.x * s + dir.y * c);
    foreColor = info.color;
    backColor = info.color2;
    scriptOpaque = brush.alpha;
    scriptAntiAlias = info.antiAlias;
    scriptOffsetX = layerOffsetX;
    scriptOffsetY = layerOffsetY;
    scriptWidth = 2.0 * step.r;
    scriptWidthMax = 2.0 * step.R;
    scriptWidthMin = 2.0 * step.Rmin;
    // Emptied for each dab, so that the union at the end adds this dab's share alone.
    dabRect.Clear();
    bool drew = true;
    if (scriptReady) {
        CallScriptMain(x0, y0, p0);
    } else {
        // A radius of at least 20 keeps the cross visible for a thin brush, and step.r carries it
        // back to the caller.
        const double r = std::max(step.r, 20.0);
        step.r = r;
        // At radius 20 a new cross needs more than 26 pixels from the last dab.
        if (step.newStroke || std::hypot(x0 - lastDabX, y0 - lastDabY) > 1.3 * r) {
            const std::vector<CVector2<double>> a = {{x0 + 0.3 * r, y0 - 0.5 * r},
                                                     {x0 + 0.5 * r, y0 - 0.3 * r},
                                                     {x0 - 0.3 * r, y0 + 0.5 * r},
                                                     {x0 - 0.5 * r, y0 + 0.3 * r}};
            const std::vector<CVector2<double>> b = {{x0 - 0.3 * r, y0 - 0.5 * r},
                                                     {x0 - 0.5 * r, y0 - 0.3 * r},
                                                     {x0 + 0.3 * r, y0 + 0.5 * r},
                                                     {x0 + 0.5 * r, y0 + 0.3 * r}};
            FillPolygon(a, 0xFFFF0000u, 255);
            FillPolygon(b, 0xFFFF0000u, 255);
        } else {
            drew = false;
        }
    }
    scriptRect.Union(dabRect);
    return drew;
}

}  // namespace tavu
