#include "image/filler_gradient.h"

#include <cmath>
#include <cstdlib>

#include "image/blend_pixel.h"

namespace tavu {

namespace {

// Truncation toward zero into 64 bits; beyond +-2^62 the value is held at the limit, which every
// caller treats as far outside, and NaN gives 0.
int64_t TruncToInt64(double v) {
    if (!(v == v)) return 0;
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (v >= kLimit) return int64_t(1) << 62;
    if (v <= -kLimit) return -(int64_t(1) << 62);
    return int64_t(v);
}

// Clamp, repeat or mirror of a parameter v where 256 steps are one length of the gradient.
uint8_t WrapParameter(int64_t v, uint8_t wrap) {
    switch (wrap) {
        case TFillerGradient::kRepeat:
            return uint8_t(v & 255);
        case TFillerGradient::kMirror: {
            const uint64_t a = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
            const uint8_t t = uint8_t(a & 255);
            return ((a >> 8) & 1) ? uint8_t(255 - t) : t;
        }
        default:
            return v < 0 ? 0 : (v > 254 ? 255 : uint8_t(v));
    }
}

}  // namespace

void TFillerGradient::SetTransform(int32_t originX, int32_t originY, double scale) {
    outA = CVector2<double>(originX + scale * pointA.x, originY + scale * pointA.y);
    outB = CVector2<double>(originX + scale * pointB.x, originY + scale * pointB.y);
    const double dx = outB.x - outA.x;
    const double dy = outB.y - outA.y;
    sqLength = TruncToInt64(dx * dx + dy * dy);
    sqLengthReal = double(sqLength);
    length = std::sqrt(sqLengthReal);
    for (int64_t& m : mapping) m = 0;
    if (shape != kLinear) return;

    const double theta = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx);
    const double c = std::cos(theta), s = std::sin(theta);
    const double k = sqLength == 0 ? 1.0 : 1.0 / length;
    mapping[0] = TruncToInt64(c * k * 65536.0);
    mapping[1] = TruncToInt64(s * k * 65536.0);
    mapping[2] = TruncToInt64(-(outA.x * c + outA.y * s) * k * 65536.0);
    mapping[3] = TruncToInt64(-s * k * 65536.0);
    mapping[4] = TruncToInt64(c * k * 65536.0);
    mapping[5] = TruncToInt64((outA.x * s - outA.y * c) * k * 65536.0);
}

uint8_t TFillerGradient::ParameterAt(int32_t x, int32_t y) const {
    uint8_t t;
    if (shape == kLinear) {
        // Each entry is below 2^62 and a pixel below 2^31 in size, so the products are summed in
        // 128 bits; the shift floors like the arithmetic shift of the 32-bit sum it replaces.
        const __int128 sum = __int128(x) * mapping[0] + __int128(y) * mapping[1] + mapping[2];
        const __int128 v = sum >> 8;
        const int64_t limit = int64_t(1) << 62;
        const int64_t v64 = v > limit ? limit : (v < -limit ? -limit : int64_t(v));
        return WrapParameter(v64, wrap);
    }
    if (wrap == kClamp) {
        // The clamped circle follows the square of the distance: no root per pixel.
        const int64_t dx = TruncToInt64(x - outA.x);
        const int64_t dy = TruncToInt64(y - outA.y);
        const unsigned __int128 d =
            (unsigned __int128)((__int128)dx * dx) + (unsigned __int128)((__int128)dy * dy);
        if (sqLength == 0 || d >= (unsigned __int128)sqLength)
            t = 255;
        else
            t = uint8_t(d * 255 / (unsigned __int128)sqLength);
    } else {
        const double ex = x - outA.x, ey = y - outA.y;
        const double r = std::sqrt(ex * ex + ey * ey);
        const int64_t v = length != 0 ? TruncToInt64(r * 255.0 / length) : 0;
        t = WrapParameter(v, wrap);
    }
    return shape == kCircle2 ? uint8_t(255 - t) : t;
}

void TFillerGradient::BlendInto(uint32_t& color, int32_t x, int32_t y) const {
    const uint8_t t = ParameterAt(x, y);
    if (fill == kFore) {
        BlendPixelOver(color, colorA, uint8_t(255 - t));
    } else {
        color = colorA;
        BlendPixelOver(color, colorB, t);
    }
}

}  // namespace tavu
