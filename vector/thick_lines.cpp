/*
 * Builds a thick line by drawing the same segment two or three times, each copy moved by one whole
 * pixel. The H functions stack copies vertically and the V functions side by side, so the caller
 * picks by the line's direction: a vertical segment from (5, 0) to (5, 10) given to DrawLine2H
 * stays in one column and gains length, not width.
 */
#include "vector/thick_lines.h"

namespace tavu {

namespace {

// Shifts are applied in doubles, so coordinates at the ends of the 32-bit range do not wrap.
void DrawShifted(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, double sx, double sy,
                 uint32_t colour, uint8_t opacity) {
    // A double holds each 32-bit integer exactly, so the sum is exact too: 2147483647 + 1 gives
    // 2147483648.
    image->DrawLine(double(x0) + sx, double(y0) + sy, double(x1) + sx, double(y1) + sy, colour, opacity);
}

}  // namespace

void DrawLine2H(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t opacity) {
    DrawShifted(image, x0, y0, x1, y1, 0, 0, colour, opacity);
    DrawShifted(image, x0, y0, x1, y1, 0, -1, colour, opacity);
}

void DrawLine2V(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t opacity) {
    DrawShifted(image, x0, y0, x1, y1, 0, 0, colour, opacity);
    DrawShifted(image, x0, y0, x1, y1, -1, 0, colour, opacity);
}

void DrawLine3H(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t opacity) {
    DrawShifted(image, x0, y0, x1, y1, 0, 1, colour, opacity);
    DrawShifted(image, x0, y0, x1, y1, 0, 0, colour, opacity);
    DrawShifted(image, x0, y0, x1, y1, 0, -1, colour, opacity);
}

void DrawLine3V(CImage32* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                uint8_t opacity) {
    DrawShifted(image, x0, y0, x1, y1, 1, 0, colour, opacity);
    DrawShifted(image, x0, y0, x1, y1, 0, 0, colour, opacity);
    DrawShifted(image, x0, y0, x1, y1, -1, 0, colour, opacity);
}

}  // namespace tavu
