// Moving, turning, snapping and scaling a vector object, and the handles of its displayed
// rectangle: the move and rotate commands, the layer rotation and the canvas resampling use them.
#include <cmath>

#include "image/safe_math.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

// a + b limited to the 32-bit range, so a move can never wrap a rectangle around.
int32_t AddSaturating(int32_t a, int32_t b) {
    // The sum is made in 64 bits, where it cannot overflow: 2147483647 + 1 becomes 2147483648
    // there and is returned as 2147483647.
    const int64_t s = int64_t(a) + b;
    if (s > INT32_MAX) return INT32_MAX;
    if (s < INT32_MIN) return INT32_MIN;
    return int32_t(s);
}

// Document dpi over image dpi: how many canvas pixels one raster pixel covers at zoom 1.
double ImageResolutionFactor(const CObjectCanvas* owner, int32_t dpi) {
    // Without an owner or with a dpi below 1 the factor is a neutral 1, which also keeps the
    // division away from zero. A 300 dpi image on a 600 dpi canvas gives 2.
    if (!owner || dpi < 1 || owner->GetDpi() < 1) return 1.0;
    return double(owner->GetDpi()) / dpi;
}

}  // namespace

// Objects made of points or strokes have no position of their own to set and stay as they are.
// Unlike Offset, this leaves the fills where they were.
void CMangaVector::SetPosition(int32_t x, int32_t y) {
    if (!prop.IsRectKind()) return;
    rect.x = x;
    rect.y = y;
}

// Moves whichever geometry the kind uses, and the fills for every kind, so a fill keeps its place
// relative to the shape. Returns the object itself so that calls can be chained.
CMangaVector& CMangaVector::Offset(int32_t dx, int32_t dy) {
    if (prop.IsRectKind()) {
        rect.x = AddSaturating(rect.x, dx);
        rect.y = AddSaturating(rect.y, dy);
    }
    if (prop.IsPointListKind()) {
        for (CVector2<double>& p : points) {
            p.x += dx;
            p.y += dy;
        }
    }
    if (prop.IsStrokeKind()) {
        for (CStrokePoint& p : strokePoints) {
            p.x += dx;
            p.y += dy;
        }
    }
    fills.Offset(dx, dy);
    return *this;
}

// Only a placed image has a rect counted in raster pixels; for the other kinds the rect is already
// in canvas pixels, hence 1. At a resolution factor of 2 and zoomx 0.5 the result is 1.
double CMangaVector::GetDisplayFactorX() const {
    if (prop.kind != TMangaVectorProp::kImage) return 1.0;
    return ImageResolutionFactor(owner, prop.dpi) * prop.zoomx;
}

double CMangaVector::GetDisplayFactorY() const {
    if (prop.kind != TMangaVectorProp::kImage) return 1.0;
    return ImageResolutionFactor(owner, prop.dpi) * prop.zoomy;
}

// Even indices are corners and odd ones edge middles, clockwise from the top left. The rotation of
// the object is not applied. A rect at (10, 10) of 40 by 20 with factor 1 has handle 4 at (50,
// 30).
CVector2<double> CMangaVector::GetHandlePoint(int32_t index) const {
    const double x = rect.x, y = rect.y;
    const double w = rect.width * GetDisplayFactorX(), h = rect.height * GetDisplayFactorY();
    switch (index) {
        case 0:
            return {x, y};
        case 1:
            return {x + w / 2, y};
        case 2:
            return {x + w, y};
        case 3:
            return {x + w, y + h / 2};
        case 4:
            return {x + w, y + h};
        case 5:
            return {x + w / 2, y + h};
        case 6:
            return {x, y + h};
        case 7:
            return {x, y + h / 2};
        default:
            return {0, 0};
    }
}

// The arguments are checked before anything is written, so false means an unchanged object. A kind
// without a path also stays unchanged but counts as success. The angle is in radians.
bool CMangaVector::RotateAbout(double angle, double cx, double cy) {
    if (!std::isfinite(angle) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
    if (!prop.IsPathKind()) return true;
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](double& x, double& y) {
        // Both differences are taken before x is overwritten, because the new y still needs the
        // old x. A quarter turn about (0, 0) takes (1, 0) to (0, 1).
        const double dx = x - cx, dy = y - cy;
        x = dx * c - dy * s + cx;
        y = dx * s + dy * c + cy;
    };
    if (prop.IsStrokeKind()) {
        for (CStrokePoint& p : strokePoints) turn(p.x, p.y);
    } else {
        for (CVector2<double>& p : points) turn(p.x, p.y);
    }
    return true;
}

void CMangaVector::SnapToAlignment(const CMangaAlign* align, const CMangaSystem* settings,
                                   const CObjectCanvas* document) {
    if (prop.IsRectKind()) {
        // The results start at the current position, so a coordinate that SnapPoint does not write
        // stays where it was.
        double x = rect.x, y = rect.y;
        CMangaAlign::SnapPoint(align, settings, document, rect.x, rect.y, &x, &y);
        rect.x = TruncToInt32(x);
        rect.y = TruncToInt32(y);
    } else if (prop.IsPointListKind()) {
        for (CVector2<double>& p : points)
            CMangaAlign::SnapPoint(align, settings, document, p.x, p.y, &p.x, &p.y);
    }
}

// Scales about the canvas origin, or about the object's own top-left corner when aboutOwnCorner is
// set. Factors that are not finite are refused before any change.
bool CMangaVector::Scale(double sx, double sy, bool aboutOwnCorner) {
    if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
    const int8_t k = prop.kind;
    if (prop.IsRectKind()) {
        if (!aboutOwnCorner) {
            rect.x = TruncToInt32(sx * rect.x);
            rect.y = TruncToInt32(sy * rect.y);
        }
        // An image keeps its rect, which must match its raster, and grows through its zooms. A
        // text keeps its size here and at most moves.
        if (k == TMangaVectorProp::kImage) {
            prop.zoomx *= sx;
            prop.zoomy *= sy;
        } else if (k != TMangaVectorProp::kText) {
            rect.width = TruncToInt32(sx * rect.width);
            rect.height = TruncToInt32(sy * rect.height);
        }
    }
    auto scalePoints = [&](auto& list) {
        // The corner search reads list[0], so an empty list has to leave first; the caller then
        // returns with line width and fills untouched.
        if (list.empty()) return false;
        // The corner starts at the first point; only a strictly smaller value replaces it.
        double minX = list[0].x, minY = list[0].y;
        for (const auto& p : list) {
            if (p.x < minX) minX = p.x;
            if (p.y < minY) minY = p.y;
        }
        for (auto& p : list) {
            if (aboutOwnCorner) {
                // With minX 10 and sx 2, a point at 15 goes to 20 while the corner itself stays at
                // 10.
                p.x = (p.x - minX) * sx + minX;
                p.y = (p.y - minY) * sy + minY;
            } else {
                p.x *= sx;
                p.y *= sy;
            }
        }
        return true;
    };
    // A line has one width for both axes, so it takes the mean factor: width 4 with factors 1 and
    // 2 becomes 6.
    const int32_t scaledWidth = TruncToInt32(prop.lineWidth * (sx + sy) / 2);
    if (prop.IsPointListKind()) {
        if (!scalePoints(points)) return true;
        if (k == TMangaVectorProp::kFrame || k == TMangaVectorProp::kLine) prop.lineWidth = scaledWidth;
    } else if (prop.IsStrokeKind()) {
        if (!scalePoints(strokePoints)) return true;
        prop.lineWidth = scaledWidth;
    }
    for (int32_t i = 0; i < fills.fills.count; ++i) fills.fills.items[i]->Scale(sx, sy);
    return true;
}

}  // namespace tavu
