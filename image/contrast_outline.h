// One-pixel black-and-white outlines drawn straight onto a window, so that they stay visible on any
// background: rubber bands and drag feedback over the canvas. Each draws a black and a white copy
// one pixel apart; the copy drawn second lies on top where they meet.
#pragma once

#include <cstdint>
#include <vector>

#include "image/vector2.h"
#include "platform/forms_types.h"

namespace tavu {

// Black from (x0, y0) to (x1, y1), then white one pixel lower for a shallow line, one pixel to the
// right otherwise (steep or 45 degrees). The end pixels are not drawn.
void DrawContrastLine(platform::HWND window, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Four contrast lines with right = x + w and bottom = y + h (nothing is subtracted).
void DrawContrastRect(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h);
// The ellipse in the box in black, then in white one pixel lower when the box is wider than tall,
// else one pixel to the right.
void DrawContrastEllipse(platform::HWND window, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The open polyline through the outline's points (truncated toward zero): white through (x + 1,
// y + 1), then black through (x, y) on top.
void DrawContrastPolyline(platform::HWND window, const std::vector<CVector2<double>>& outline);

}  // namespace tavu
