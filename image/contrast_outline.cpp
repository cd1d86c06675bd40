/*
 * Draws two-tone lines, rectangles, ellipses and polylines on a window's device context. The line,
 * ellipse and polyline functions each fetch that context themselves and return without drawing
 * when there is none; the rectangle is built from four calls to the line function. Lines and
 * ellipses put black at the given coordinates and white over it, while the polyline paints white
 * first. One saturating helper does the coordinate sums.
 */
#include "image/contrast_outline.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/safe_math.h"
#include "platform/gdi_device_context.h"

namespace tavu {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// a + b held in the 32-bit range (window coordinates never come near it; absurd ones stay defined).
int32_t Add(int32_t a, int64_t b) {
    // The sum is taken in 64 bits before the range check, so INT32_MAX plus 1 stays INT32_MAX
    // instead of overflowing.
    const int64_t v = int64_t(a) + b;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

void Line(platform::TDeviceContext& dc, uint32_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dc.SetPen(colour);
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

}  // namespace

void DrawContrastLine(platform::HWND window, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    auto dc = platform::GetWindowDC(window);
    if (!dc) return;
    Line(*dc, kBlack, x0, y0, x1, y1);
    // Widening first keeps the difference of far-apart coordinates from overflowing. From (0, 0)
    // to (10, 3), 3 < 10 sends white to (0, 1)-(10, 4); from (0, 0) to (5, 5) the test fails and
    // white goes to (1, 0)-(6, 5).
    if (std::abs(int64_t(y0) - y1) < std::abs(int64_t(x0) - x1))
        Line(*dc, kWhite, x0, Add(y0, 1), x1, Add(y1, 1));
    else
        Line(*dc, kWhite, Add(x0, 1), y0, Add(x1, 1), y1);
}

void DrawContrastRect(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t right = Add(x, w), bottom = Add(y, h);
    DrawContrastLine(window, x, y, right, y);
    DrawContrastLine(window, x, bottom, right, bottom);
    // The upright sides come last, so they cover the level ones where they cross.
    DrawContrastLine(window, x, y, x, bottom);
    DrawContrastLine(window, right, y, right, bottom);
}

void DrawContrastEllipse(platform::HWND window, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    auto dc = platform::GetWindowDC(window);
    if (!dc) return;
    dc->SetPen(kBlack);
    dc->Ellipse(x0, y0, x1, y1);
    dc->SetPen(kWhite);
    if (std::abs(int64_t(y1) - y0) < std::abs(int64_t(x1) - x0))
        dc->Ellipse(x0, Add(y0, 1), x1, Add(y1, 1));
    else
        dc->Ellipse(Add(x0, 1), y0, Add(x1, 1), y1);
}

void DrawContrastPolyline(platform::HWND window, const std::vector<CVector2<double>>& outline) {
    auto dc = platform::GetWindowDC(window);
    if (!dc || outline.empty()) return;
    std::vector<platform::TPoint> points;
    points.reserve(outline.size());
    for (const auto& p : outline)
        points.push_back(platform::TPoint{TruncToInt32(p.x + 1), TruncToInt32(p.y + 1)});
    dc->SetPen(kWhite);
    dc->Polyline(points.data(), int(points.size()));
    // Shifting the truncated points back keeps the two copies one pixel apart: x = 3.7 gives white
    // 4, then black 3.
    for (auto& p : points) {
        p.x = Add(p.x, -1);
        p.y = Add(p.y, -1);
    }
    dc->SetPen(kBlack);
    dc->Polyline(points.data(), int(points.size()));
}

}  // namespace tavu
