// Quarter turns, half turns and mirrors of points in canvas coordinates. A vector object and the
// gradients of its fill list go through the same rules, so a fill stays on its object when the
// object or the whole canvas is turned or mirrored.
#pragma once

#include "image/vector2.h"

namespace tavu {

// A clockwise quarter turn of a canvas h high: (x, y) becomes (h - y, x).
inline void RotatePoint90CW(CVector2<double>& p, double h) {
    const double x = p.x;
    p.x = h - p.y;
    p.y = x;
}

// A counter-clockwise quarter turn of a canvas w wide: (x, y) becomes (y, w - x).
inline void RotatePoint90CCW(CVector2<double>& p, double w) {
    const double x = p.x;
    p.x = p.y;
    p.y = w - x;
}

inline void RotatePoint180(CVector2<double>& p, double w, double h) {
    p.x = w - p.x;
    p.y = h - p.y;
}

inline void FlipPointHorizontal(CVector2<double>& p, double w) {
    p.x = w - p.x;
}
inline void FlipPointVertical(CVector2<double>& p, double h) {
    p.y = h - p.y;
}

}  // namespace tavu
