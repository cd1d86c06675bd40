#include "commands/contour_trace.h"

#include <algorithm>
#include <bit>

#include "image/flood_fill.h"
#include "image/flood_fill_scan.h"
#include "vector/contour_smooth.h"

namespace tavu {

namespace {

bool In(const CImageTile1& mask, int32_t x, int32_t y, uint8_t v) {
    return mask.IsInside(x, y) && mask.GetPixel(x, y) == v;
}

// The set bits of a 1-bit grid as the reference of the seed fill.
struct TBitRow {
    const CImageTile1* mask;
    int32_t y;
    bool operator()(int32_t x) const { return mask->GetPixel(x, y) != 0; }
};
struct TBitRef {
    const CImageTile1* mask;
    int32_t width, height;
    TBitRow Row(int32_t y) const { return {mask, y}; }
};

// The walk from a start corner: at each corner the first edge, in the order up, left, right, down,
// that does not lead back to the corner just left. Stops at the start again (true) or after
// maxSteps steps or at a corner without edges (false, points cleared).
bool Walk(const CImageTile1& mask, int32_t sx, int32_t sy, int64_t maxSteps, std::vector<CVector2<double>>& points) {
    points.clear();
    points.push_back({double(sx), double(sy)});
    int32_t x = sx, y = sy, px = INT32_MIN, py = INT32_MIN;
    for (int64_t step = 0; step < maxSteps; ++step) {
        const uint8_t edges = GetBoundaryEdges(mask, x, y, 1);
        if (!edges) break;
        static constexpr struct {
            uint8_t edge;
            int32_t dx, dy;
        } kOrder[4] = {{kEdgeUp, 0, -1}, {kEdgeLeft, -1, 0}, {kEdgeRight, 1, 0}, {kEdgeDown, 0, 1}};
        bool moved = false;
        for (const auto& o : kOrder) {
            if (!(edges & o.edge) || (x + o.dx == px && y + o.dy == py)) continue;
            px = x;
            py = y;
            x += o.dx;
            y += o.dy;
            moved = true;
            break;
        }
        if (!moved) break;
        if (x == sx && y == sy) return true;
        points.push_back({double(x), double(y)});
    }
    points.clear();
    return false;
}

bool Contains(const std::vector<CVector2<double>>& points, int32_t x, int32_t y) {
    return std::any_of(points.begin(), points.end(), [&](const CVector2<double>& p) { return p.x == x && p.y == y; });
}

}  // namespace

uint8_t GetBoundaryEdges(const CImageTile1& mask, int32_t x, int32_t y, uint8_t v) {
    const bool tl = In(mask, x - 1, y - 1, v), tr = In(mask, x, y - 1, v);
    const bool bl = In(mask, x - 1, y, v), br = In(mask, x, y, v);
    return uint8_t((tl != tr ? kEdgeUp : 0) | (tr != br ? kEdgeRight : 0) | (bl != br ? kEdgeDown : 0) |
                   (tl != bl ? kEdgeLeft : 0));
}

int32_t ClassifyDiagonalPair(const CImageTile1& mask, int32_t x, int32_t y, uint8_t v) {
    const bool tl = In(mask, x - 1, y - 1, v), tr = In(mask, x, y - 1, v);
    const bool bl = In(mask, x - 1, y, v), br = In(mask, x, y, v);
    if (tl && br && !tr && !bl) return 1;
    if (tr && bl && !tl && !br) return 2;
    return 0;
}

bool TraceMaskBoundary(CImageTile1* mask, int32_t x, int32_t y, std::vector<CVector2<double>>& points) {
    if (!mask || mask->GetPixel(x, y) != 1) return false;
    const int32_t W = int32_t(mask->width), H = int32_t(mask->height);

    // Corner-only contacts joined, corner by corner in rows; a pixel set here counts for the
    // corners after it. Only corners between set pixels can change, so the scan keeps to them.
    const NRECT b = mask->GetPixelBounds();
    for (int32_t cy = std::max(b.y, 1); cy < std::min<int64_t>(b.Bottom(), H); ++cy)
        for (int32_t cx = std::max(b.x, 1); cx < std::min<int64_t>(b.Right(), W); ++cx) {
            const int32_t kind = ClassifyDiagonalPair(*mask, cx, cy, 1);
            if (kind == 1) mask->SetPixel(cx, cy - 1, 1);
            if (kind == 2) mask->SetPixel(cx, cy, 1);
        }

    // The seed's region: its size bounds the walk, and its topmost row's leftmost pixel has a
    // top-left corner on the outer boundary.
    CImageTile1 region;
    if (!region.Resize(W, H)) return false;
    TBitRef ref{mask, W, H};
    TFloodMask1 marks{&region};
    ScanlineFloodFill(ref, marks, x, y, nullptr, nullptr);
    int64_t count = 0;
    for (int32_t i = 0; i < region.tileSlots; ++i) {
        const CImage1* tile = region.tiles[i];
        if (!tile) continue;
        const uint8_t* bytes = CImageTile1::TileRow(tile, 0);
        for (size_t k = 0; k < CImageTile1::kTileBytes; ++k) count += std::popcount(bytes[k]);
    }
    const NRECT rb = region.GetPixelBounds();
    int32_t topX = rb.x;
    while (topX < rb.Right() && !region.GetPixel(topX, rb.y)) ++topX;
    const int64_t maxSteps = std::min<int64_t>(int64_t(W + 1) * (H + 1), 4 * count + 4);

    // The boundary found going down from the seed's corner; when that is a hole's boundary (it
    // misses the outer corner), the outer boundary is walked instead.
    int32_t sy = y;
    while (sy < H && !(GetBoundaryEdges(*mask, x, sy, 1) & (kEdgeRight | kEdgeLeft))) ++sy;
    std::vector<CVector2<double>> outline;
    if (!Walk(*mask, x, sy, maxSteps, outline) || !Contains(outline, topX, rb.y)) {
        if (!Walk(*mask, topX, rb.y, maxSteps, outline)) return false;
    }
    points.insert(points.end(), outline.begin(), outline.end());
    return true;
}

bool TraceMaskContour(CImageTile1* mask, int32_t x, int32_t y, std::vector<CVector2<double>>& points,
                      bool smooth) {
    std::vector<CVector2<double>> outline;
    if (!TraceMaskBoundary(mask, x, y, outline)) return false;
    RemoveCollinearPoints(outline);
    MergeUnitSteps(outline);
    RemoveCollinearPoints(outline);
    if (smooth) SmoothContour(outline, 30.0);
    points.insert(points.end(), outline.begin(), outline.end());
    return true;
}

}  // namespace tavu
