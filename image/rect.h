// Integer rectangle: the vocabulary of dirty areas, clipping and tile loops.
#pragma once

#include <cstdint>

namespace tavu {

// x, y is the top-left corner; the right edge x + width and the bottom edge y + height are
// exclusive. Only the rectangle whose four fields are all 0 counts as empty.
struct NRECT {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    NRECT() = default;
    NRECT(int32_t x_, int32_t y_, int32_t w, int32_t h) : x(x_), y(y_), width(w), height(h) {}

    void Clear() { x = y = width = height = 0; }
    bool IsEmpty() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    bool IsFullSize(int32_t w, int32_t h) const { return x == 0 && y == 0 && width == w && height == h; }
    bool Equals(const NRECT& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator==(const NRECT& o) const { return Equals(o); }
    void Set(int32_t x_, int32_t y_, int32_t w, int32_t h) {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }
    const NRECT& Assign(const NRECT& src) {
        Set(src.x, src.y, src.width, src.height);
        return src;
    }
    // Edges are computed in 64 bits so that rectangles near the 32-bit limits do not wrap.
    int64_t Right() const { return int64_t(x) + width; }
    int64_t Bottom() const { return int64_t(y) + height; }

    bool Contains(int32_t px, int32_t py) const {
        return x <= px && px < Right() && y <= py && py < Bottom();
    }
    bool ContainsRect(const NRECT& o) const {
        return o.x >= x && o.y >= y && o.Right() <= Right() && o.Bottom() <= Bottom();
    }
    // This becomes the overlap of a and b; rectangles that only touch give the empty rectangle.
    void Intersect(const NRECT& a, const NRECT& b);
    bool OverlapsSize(int32_t w, int32_t h) const { return Right() > 0 && Bottom() > 0 && x < w && y < h; }
    void AlignToGrid(int32_t gx, int32_t gy);
    void AlignToGrid(int32_t g) { AlignToGrid(g, g); }
    void Inflate(int32_t dx, int32_t dy);
    void Divide(int32_t n) {
        x /= n;
        y /= n;
        width /= n;
        height /= n;
    }
    void Union(const NRECT& o);
    void UnionPoint(int32_t px, int32_t py) { Union(NRECT(px, py, 1, 1)); }
};

// The largest multiple of n not above v (n > 0), flooring negative values correctly.
int32_t FloorToMultiple(int32_t v, int32_t n);
// The smallest multiple of n not below v (v >= 0, n > 0).
int32_t CeilToMultiple(int32_t v, int32_t n);

}  // namespace tavu
