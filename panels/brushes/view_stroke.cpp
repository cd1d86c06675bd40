/*
 * Draws the recorded strokes into an off-screen picture and copies it to the window in one go.
 * Resize gives the picture its size and the scroll bar its range, so it comes before Draw, which
 * turns the bar's position into a row offset.
 */
#include "panels/brushes/view_stroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/fading_line_aa.h"
#include "panels/brushes/form_stroke_analyze_texts.h"
#include "platform/forms_scroll_bar.h"
#include "support/number_text.h"
#include "support/text_render.h"
#include "widgets/scroll_bar_range.h"

namespace tavu {

CMangaViewStroke::CMangaViewStroke(platform::TScrollBar* bar) : scrollBar(bar) {}

void CMangaViewStroke::Resize(platform::HWND, const TStrokeList* strokes, int32_t width, int32_t height) {
    // A zero or negative size becomes one pixel.
    image.Resize(std::max(1, width), std::max(1, height));
    if (scrollBar) SetScrollBarRange(scrollBar, strokes ? int32_t(strokes->size()) : 0, kRowHeight, height);
}

void CMangaViewStroke::Draw(platform::HWND window, const TStrokeList* strokes) {
    if (!strokes) return;
    image.Fill(0xFF808080u);
    const int32_t scroll = scrollBar ? scrollBar->Position() : 0;
    const int32_t W = image.width;
    const int32_t count = int32_t(strokes->size());
    const std::string label = InLanguage(kStrokePointCount);
    for (int32_t row = 0; row < count; ++row) {
        // Row 0 takes the last stroke: with five strokes it shows index 4.
        const int32_t index = count - 1 - row;
        const std::vector<TStrokePoint>& points = (*strokes)[size_t(index)];
        const int32_t top = row * kRowHeight - scroll;
        // Rows wholly outside the picture are skipped. At scroll 100, row 1 spans -52 to -4 and is
        // left out, while row 2 starts at -4 and is drawn.
        if (top + kRowHeight <= 0 || top >= image.height) continue;
        image.FillRect(0, top, W, kRowHeight, 0xFFFFFFFFu);
        const int32_t n = int32_t(points.size());
        if (n > 0) {
            for (int32_t x = 0; x < W; ++x) {
                // x / W stays below 1, so the index stays within the samples; with W 200 and 101
                // samples, column 100 reads sample 50.
                const TStrokePoint& p = points[size_t(int32_t(double(x) / W * (n - 1)))];
                // Pressure 0.5 gives h = 24, a column from top + 24 to top + 47.
                const int32_t h = int32_t(std::clamp(p.pressure, 0.0, 1.0) * kRowHeight);
                if (h > 0) image.BlendVLine(x, top + kRowHeight - h, top + kRowHeight - 1, 0xFF000000u, 64);
            }
            // The tilt marks go over the whole graph.
            for (int32_t x = 0; x < W; x += 16) {
                const TStrokePoint& p = points[size_t(int32_t(double(x) / W * (n - 1)))];
                // Both values at zero count as no tilt; the formula below would otherwise draw a
                // full 32-pixel needle.
                if (p.altitude != 0.0 || p.azimuth != 0.0) {
                    const double length = (1.0 - p.altitude) * 32.0;
                    // Azimuth is a fraction of a turn. The quarter turn taken off makes 0 point up
                    // and 0.25 point right, as y grows downwards.
                    const double angle = p.azimuth * 2.0 * std::numbers::pi - std::numbers::pi / 2.0;
                    const double y0 = top + 24.0;
                    // Opaque at the sample's column, fading to nothing at the tip.
                    DrawFadingLineAA32(&image, x, y0, 255, x + std::cos(angle) * length,
                                       y0 + std::sin(angle) * length, 0, 0xFF000000u);
                }
            }
        }
        if (image.MemoryDC()) {
            CTextRender render;
            render.SetHeight(12);
            render.SetColors(0xFF000000u, 0xFFFFFFFFu);
            NRECT bounds{0, 0, 0, 0};
            render.DrawText(image.MemoryDC(), IntToString(index) + label + IntToString(n), 3, top + 3, bounds, true);
        }
        image.DrawRectOutline(0, top, W, kRowHeight, 0xFF000000u, 128);
    }
    if (window) image.DrawToWindowAt(window, 0, 0);
}

}  // namespace tavu
