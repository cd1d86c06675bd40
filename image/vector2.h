// Plane vector used by vector-object geometry, picking and the brush scripts.
#pragma once

#include <cmath>

#include "image/safe_math.h"

namespace tavu {

template <typename T>
struct CVector2 {
    T x = 0;
    T y = 0;

    CVector2() = default;
    CVector2(T x_, T y_) : x(x_), y(y_) {}

    // Scales the vector to the length; length 0 gives (0, 0) and a zero vector stays as it is.
    void SetLength(T len) {
        if (len == 0) {
            x = y = 0;
            return;
        }
        T q = x * x + y * y;
        if (q == 0) return;
        if (len != 1) {
            T k = std::sqrt(len * len / q);
            x *= k;
            y *= k;
        } else {
            T d = std::sqrt(q);
            x /= d;
            y /= d;
        }
    }
};

// Whether every point of the list has finite coordinates; the geometry refuses lists holding a NaN
// or an infinity.
template <class TPoints>
bool AllPointsFinite(const TPoints& points) {
    for (const auto& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return true;
}

inline double VectorLength(double x, double y) {
    return SafeSqrt(x * x + y * y);
}

}  // namespace tavu
