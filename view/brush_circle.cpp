/*
 * Draws the brush-size marker in two contrasting colours, switching method at radius 4: filled
 * dabs up to it, sampled outlines above it. The outline walks once round the circle and compares
 * each sample with the one before, so that a pixel row or column is not plotted again within a
 * run.
 */
#include "view/brush_circle.h"

#include <cmath>

#include "image/plot_pixel.h"
#include "image/round_dab.h"

namespace tavu {

bool DrawCircleOutline(CImage32* image, int32_t cx, int32_t cy, int32_t radius, uint32_t colour, uint8_t opacity) {
    const int32_t n = int32_t(radius * 9.42477796076938);
    // Samples lie about 2/3 pixel apart: radius 5 gives n = 47. Radius 0 gives n = 0, where the
    // guard avoids dividing by zero and the single centre pixel is plotted.
    const double step = n > 0 ? 2 * 3.14159265358979323846 / n : 0;
    int32_t firstX = 0, firstY = 0, prevPx = 0, prevPy = 0;
    double prevX = 0, prevY = 0;
    bool prevSteep = false;
    for (int32_t i = 0; i <= n; ++i) {
        const double x = cx + 0.5 + radius * std::cos(i * step), y = cy + 0.5 + radius * std::sin(i * step);
        const int32_t px = int32_t(x), py = int32_t(y);
        if (i == 0) {
            firstX = px;
            firstY = py;
            PlotPixelOnTransparent32(image, px, py, colour, opacity);
        } else {
            // The last sample comes back to the start, whose pixel must not be blended twice.
            if (px == firstX && py == firstY) continue;
            const bool steep = std::fabs(y - prevY) > std::fabs(x - prevX);
            // With radius 5 about (0, 0), samples 1 and 2 both fall on (5, 1) in a steep run, so
            // the second is skipped.
            const bool repeat = steep == prevSteep && (steep ? py == prevPy : px == prevPx);
            if (!repeat) PlotPixelOnTransparent32(image, px, py, colour, opacity);
            prevSteep = steep;
        }
        prevX = x;
        prevY = y;
        prevPx = px;
        prevPy = py;
    }
    return true;
}

namespace {
// Small circles are a black dab with a white dab one pixel smaller on top.
void DrawBrushDabRing(CImage32* image, int32_t cx, int32_t cy, double radius) {
    TDabParam dab;
    dab.color = 0xFF000000u;
    image->DrawRoundDab(cx, cy, radius, &dab);
    dab.color = 0xFFFFFFFFu;
    image->DrawRoundDab(cx, cy, radius - 1, &dab);
}
}  // namespace

void DrawBrushSizeCircle(CImage32* image, int32_t cx, int32_t cy, double radius) {
    if (radius <= 4) {
        DrawBrushDabRing(image, cx, cy, radius);
        return;
    }
    // Radius 4.5 gives white at 3 and black at 4; black goes last and wins any shared pixel.
    DrawCircleOutline(image, cx, cy, int32_t(radius - 1), 0xFFFFFFFFu, 255);
    DrawCircleOutline(image, cx, cy, int32_t(radius), 0xFF000000u, 255);
}

}  // namespace tavu
