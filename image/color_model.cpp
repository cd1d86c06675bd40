#include "image/color_model.h"

#include <algorithm>
#include <cmath>

#include "image/safe_math.h"

namespace tavu {

namespace {

// 1/255 as the colour models have always used it (rounded down).
constexpr double kByteToUnit = 0.00392156862745098;
// 1/60, applied as a multiplication.
constexpr double kSixtieth = 0.016666666666666666;

struct TUnitRgb {
    double r, g, b;
};

TUnitRgb ToUnit(uint32_t colour) {
    return {double((colour >> 16) & 0xFF) * kByteToUnit, double((colour >> 8) & 0xFF) * kByteToUnit,
            double(colour & 0xFF) * kByteToUnit};
}

// A channel in [0, 1] becomes trunc(x * 255); values outside the range (from saturations or
// values beyond 1 handed in by a caller) are held to the byte.
uint32_t UnitToByte(double x) {
    return uint32_t(std::clamp(TruncToInt32(x * 255), 0, 255));
}

uint32_t ClampByte(int64_t v) {
    return uint32_t(std::clamp<int64_t>(v, 0, 255));
}

// Writes the three colour bytes and keeps the target's alpha.
void SetRgb(uint32_t* colour, uint32_t r, uint32_t g, uint32_t b) {
    *colour = (*colour & 0xFF000000u) | r << 16 | g << 8 | b;
}

// The hue in degrees of a colour whose largest channel is mx, spread d = mx - min (d > 0). A tie
// takes the first matching channel: red, then green, then blue.
double HueOf(const TUnitRgb& c, double mx, double d) {
    double h;
    if (c.r == mx) {
        h = (c.g - c.b) / d;
    } else if (c.g == mx) {
        h = (c.b - c.r) / d + 2;
    } else {
        h = (c.r - c.g) / d + 4;
    }
    h *= 60;
    if (h < 0) h += 360;
    return h;
}

// The red, green and blue of a hue sector (0 to 5, sixths of the colour wheel) from the value v
// and the sector's mixes p, q and t; black for any other sector.
template <class T>
void SectorToRgb(int64_t sector, T v, T p, T q, T t, T* r, T* g, T* b) {
    switch (sector) {
        case 0:
            *r = v, *g = t, *b = p;
            break;
        case 1:
            *r = q, *g = v, *b = p;
            break;
        case 2:
            *r = p, *g = v, *b = t;
            break;
        case 3:
            *r = p, *g = q, *b = v;
            break;
        case 4:
            *r = t, *g = p, *b = v;
            break;
        case 5:
            *r = v, *g = p, *b = q;
            break;
        default:
            *r = *g = *b = 0;
            break;
    }
}

}  // namespace

bool RgbToHsv(uint32_t colour, double* h, double* s, double* v) {
    const TUnitRgb c = ToUnit(colour);
    const double mx = std::max({c.r, c.g, c.b});
    const double mn = std::min({c.r, c.g, c.b});
    *v = mx;
    *s = mx != 0 ? (mx - mn) / mx : 0;
    *h = *s == 0 ? -1 : HueOf(c, mx, mx - mn);
    return true;
}

bool HsvToRgb(double h, double s, double v, uint32_t* colour) {
    double r, g, b;
    if (s == 0) {
        if (h != -1) return false;
        r = g = b = v;
    } else {
        if (h == 360) h = 0;
        const double sector = h * kSixtieth;
        const int32_t i = TruncToInt32(std::floor(sector));
        const double f = sector - i;
        const double p = v * (1 - s);
        const double q = v * (1 - s * f);
        const double t = v * (1 - s * (1 - f));
        SectorToRgb(i, v, p, q, t, &r, &g, &b);
    }
    SetRgb(colour, UnitToByte(r), UnitToByte(g), UnitToByte(b));
    return true;
}

bool RgbToHsvInt(uint32_t colour, int32_t* h, int32_t* s, int32_t* v) {
    const int32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    const int32_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
    *v = mx;
    *s = mx != 0 ? (mx - mn) * 1000 / mx : 0;
    if (*s == 0) {
        *h = -1;
        return true;
    }
    const int32_t d = mx - mn;
    int32_t hue;
    if (r == mx) {
        hue = (g - b) * 100 / d;
    } else if (g == mx) {
        hue = (b - r) * 100 / d + 200;
    } else {
        hue = (r - g) * 100 / d + 400;
    }
    hue *= 6;
    if (hue < 0) hue += 3600;
    *h = hue;
    return true;
}

bool HsvToRgbInt(int32_t h, int32_t s, int32_t v, uint32_t* colour) {
    if (s == 0) {
        const uint32_t grey = ClampByte(v);
        SetRgb(colour, grey, grey, grey);
        return true;
    }
    if (h == 3600) h = 0;
    // 64-bit products: the filters hand in values in range, but nothing here may overflow.
    const int64_t V = v, S = s;
    const int64_t f = int64_t(h / 6) * 10 - int64_t(h / 600) * 1000;  // 0 to 990 within the sector
    const int64_t p = V * (1000 - S) / 1000;
    const int64_t t = V * (1000 - (1000 - f) * S / 1000) / 1000;
    const int64_t q = V * (1000 - f * S / 1000) / 1000;
    int64_t r, g, b;
    SectorToRgb(h / 600, V, p, q, t, &r, &g, &b);
    SetRgb(colour, ClampByte(r), ClampByte(g), ClampByte(b));
    return true;
}

bool RgbToHls(uint32_t colour, double* h, double* l, double* s) {
    const TUnitRgb c = ToUnit(colour);
    const double mx = std::max({c.r, c.g, c.b});
    const double mn = std::min({c.r, c.g, c.b});
    *l = (mx + mn) * 0.5;
    if (mx == mn) {
        *s = 0;
        *h = -1;
        return true;
    }
    const double d = mx - mn;
    *s = *l > 0.5 ? d / (2 - (mx + mn)) : d / (mx + mn);
    *h = HueOf(c, mx, d);
    return true;
}

double HlsHueToValue(double m1, double m2, double hue) {
    if (hue > 360) {
        hue -= 360;
    } else if (hue < 0) {
        hue += 360;
    }
    if (hue < 60) return m1 + (m2 - m1) * hue * kSixtieth;
    if (hue < 180) return m2;
    if (hue < 240) return m1 + (m2 - m1) * (240 - hue) * kSixtieth;
    return m1;
}

bool HlsToRgb(double h, double l, double s, uint32_t* colour) {
    double r, g, b;
    if (s == 0) {
        if (h != -1) return false;
        r = g = b = l;
    } else {
        const double m2 = l > 0.5 ? l + s - l * s : l * (1 + s);
        const double m1 = 2 * l - m2;
        r = HlsHueToValue(m1, m2, h + 120);
        g = HlsHueToValue(m1, m2, h);
        b = HlsHueToValue(m1, m2, h - 120);
    }
    SetRgb(colour, UnitToByte(r), UnitToByte(g), UnitToByte(b));
    return true;
}

bool IsColorBlack(uint32_t colour) {
    return (colour & 0x00FFFFFFu) == 0;
}

}  // namespace tavu
