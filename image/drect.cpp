/*
 * Grows a bounding box point by point, the first point turning the empty box into a zero-sized
 * one.
 */
#include "image/drect.h"

namespace tavu {

void DRECT::UnionPoint(double px, double py) {
    if (IsEmpty()) {
        x = px;
        y = py;
        width = height = 0;
        return;
    }
    if (px < x) {
        // Width grows before x moves, keeping the right edge in place.
        width += x - px;
        x = px;
    }
    if (py < y) {
        height += y - py;
        y = py;
    }
    if (x + width < px) width = px - x;
    if (y + height < py) height = py - y;
}

}  // namespace tavu
