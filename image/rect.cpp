/*
 * Computes overlap, bounding union, growth and grid alignment in place, with the all-zero
 * rectangle standing for nothing.
 */
#include "image/rect.h"

#include <algorithm>

namespace tavu {

void NRECT::Intersect(const NRECT& a, const NRECT& b) {
    // a and b are read after this, so neither may be this rectangle.
    Clear();
    const NRECT& l1 = a.x <= b.x ? a : b;
    const NRECT& l2 = a.x <= b.x ? b : a;
    if (l2.x <= l1.Right()) {
        x = l2.x;
        width = int32_t(std::min(l1.Right(), l2.Right()) - l2.x);
    }
    const NRECT& t1 = a.y <= b.y ? a : b;
    const NRECT& t2 = a.y <= b.y ? b : a;
    if (t2.y <= t1.Bottom()) {
        y = t2.y;
        height = int32_t(std::min(t1.Bottom(), t2.Bottom()) - t2.y);
    }
    if (width <= 0 || height <= 0) Clear();
}

void NRECT::AlignToGrid(int32_t gx, int32_t gy) {
    if (IsEmpty()) return;
    int32_t nx = FloorToMultiple(x, gx);
    int32_t ny = FloorToMultiple(y, gy);
    // With x -3, width 4 and grid 8, nx is -8, so the span 1 + 8 = 9 rounds up to 16.
    width = CeilToMultiple(int32_t(Right() - nx), gx);
    height = CeilToMultiple(int32_t(Bottom() - ny), gy);
    x = nx;
    y = ny;
}

void NRECT::Inflate(int32_t dx, int32_t dy) {
    if (IsEmpty()) return;
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
}

void NRECT::Union(const NRECT& o) {
    if (o.IsEmpty()) return;
    if (IsEmpty()) {
        Assign(o);
        return;
    }
    // Both far edges are taken before x and y move, since Right and Bottom depend on them.
    int64_t r = std::max(Right(), o.Right());
    int64_t b = std::max(Bottom(), o.Bottom());
    x = std::min(x, o.x);
    y = std::min(y, o.y);
    width = int32_t(r - x);
    height = int32_t(b - y);
}

int32_t FloorToMultiple(int32_t v, int32_t n) {
    if (v > 0) return n * (v / n);
    if (v % n == 0) return v;
    // Division truncates toward zero: -3 / 8 is 0, so one more n is taken off to give -8.
    return n * (v / n) - n;
}

int32_t CeilToMultiple(int32_t v, int32_t n) {
    if (v % n == 0) return v;
    return n * (v / n) + n;
}

}  // namespace tavu
