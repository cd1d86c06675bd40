// A two-point gradient of a fill list. The points are in the object's own coordinates; before
// drawing, SetTransform derives the points in output pixels and, for the linear shape, a 16.16
// mapping from a pixel to the gradient parameter, so the per-pixel work is integer arithmetic
// (and a square root only for repeating and mirrored circles).
#pragma once

#include <cstdint>

#include "image/vector2.h"

namespace tavu {

struct TFillerGradient {
    static constexpr uint8_t kLinear = 0;
    static constexpr uint8_t kCircle = 1;
    static constexpr uint8_t kCircle2 = 2;  // a circle with the parameter reversed
    static constexpr uint8_t kClamp = 0;
    static constexpr uint8_t kRepeat = 1;
    static constexpr uint8_t kMirror = 2;
    static constexpr uint8_t kForeBack = 0;  // colour A to colour B
    static constexpr uint8_t kFore = 1;      // colour A fading out

    // Stored with the object (document names "grad", "wrap", "fill", "x0", "y0", "x1", "y1",
    // "c0", "c1").
    uint8_t shape = 0;
    uint8_t wrap = 0;
    uint8_t fill = 0;
    CVector2<double> pointA;
    CVector2<double> pointB;
    uint32_t colorA = 0;
    uint32_t colorB = 0;

    // Derived by SetTransform for one output origin and scale.
    // (B' - A')^2 truncated to an integer, and the same value as a double; the length is its root.
    int64_t sqLength = 0;
    double sqLengthReal = 0.0;
    double length = 0.0;
    // The points in output pixels.
    CVector2<double> outA;
    CVector2<double> outB;
    // Linear shape: a 2 x 3 matrix in 16.16 fixed point whose first row gives the parameter: the
    // projection of (pixel - A') on the direction A' to B', divided by the length (0 at A', 65536
    // at B'). The entries are 64-bit: a short gradient far from the origin needs more than 32 bits.
    int64_t mapping[6] = {0, 0, 0, 0, 0, 0};

    void SetTransform(int32_t originX, int32_t originY, double scale);
    void Offset(double dx, double dy) {
        pointA.x += dx;
        pointA.y += dy;
        pointB.x += dx;
        pointB.y += dy;
    }
    // The gradient parameter 0 to 255 at output pixel (x, y), after wrapping and the reversal of
    // the second circle shape.
    uint8_t ParameterAt(int32_t x, int32_t y) const;
    // Draws the gradient at (x, y) into the running colour: A to B puts colour B over colour A by
    // the parameter; A fading out puts colour A over the colour by the inverse of the parameter.
    void BlendInto(uint32_t& color, int32_t x, int32_t y) const;
};

}  // namespace tavu
