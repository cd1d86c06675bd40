// Bounding box in doubles; the brush scripts report the bounds of their polygons with it.
#pragma once

namespace tavu {

struct DRECT {
    double x = 0;
    double y = 0;
    double width = -1;
    double height = -1;

    DRECT() = default;

    // Negative extents mark the box as holding no point yet.
    void Clear() {
        x = y = 0;
        width = height = -1;
    }
    bool IsEmpty() const { return width < 0 || height < 0; }
    void UnionPoint(double px, double py);
};

}  // namespace tavu
