/*
 * Draws a scaled and turned tile image by scan-converting its outline and stepping through the
 * texture. The whole-source calls hand their full size to the rectangle calls, which build a quad
 * and pass it to the fill for their depth. Those fills share one template, differing only in the
 * source grid type and the function that plots a sample. Nothing is kept between calls, so each
 * draw depends only on its arguments and the target's present pixels.
 */
#include "view/transformed_tiles.h"

#include <algorithm>
#include <cmath>

#include "image/quad_pixel.h"

namespace tavu {

namespace {

// The quad of the source rectangle (sx, sy, w, h) scaled, turned by the angle (clockwise on
// screen, y pointing down) and centred on (cx, cy).
TQuadVertices BuildQuad(int32_t cx, int32_t cy, double angle, double scaleX, double scaleY, int32_t sx, int32_t sy,
                        int32_t w, int32_t h) {
    const double hw = w * 0.5, hh = h * 0.5;
    // Corners run round the outline, since FillQuad joins each to the next. Texture ends lie one
    // past the last pixel: sx 8 and w 4 give 8 to 12.
    const double corners[4][4] = {{-hw, -hh, double(sx), double(sy)},
                                  {hw, -hh, double(sx) + w, double(sy)},
                                  {hw, hh, double(sx) + w, double(sy) + h},
                                  {-hw, hh, double(sx), double(sy) + h}};
    const double c = std::cos(angle), s = std::sin(angle);
    TQuadVertices quad;
    for (const auto& k : corners) {
        // Scaling comes before turning, so it follows the source's own axes. At a quarter turn
        // with scales 2 and 1, corner (-50, -20) becomes (-100, -20), then lands at (cx + 20, cy -
        // 100).
        const double x = k[0] * scaleX, y = k[1] * scaleY;
        AddQuadVertex(&quad, x * c - y * s + cx, x * s + y * c + cy, k[2], k[3]);
    }
    return quad;
}

// Reads the source at a 16.16 position: nearest pixel, or the depth's smoothing sampler.
template <class TGrid>
typename TGrid::Value ReadSample(const TGrid& source, int64_t u, int64_t v, bool smoothing) {
    typename TGrid::Value value = 0;
    if (smoothing) {
        // The 1-bit grid takes nearest samples even when smoothing, and need not offer
        // SampleBilinear at all.
        if constexpr (TGrid::kIs1)
            source.SampleNearest(int32_t(u), int32_t(v), &value);
        else
            source.SampleBilinear(int32_t(u), int32_t(v), &value);
        return value;
    }
    // The shift rounds down, so a position just below zero gives pixel -1 and is rejected instead
    // of reading pixel 0.
    const int64_t x = u >> 16, y = v >> 16;
    if (x < 0 || y < 0 || x >= int64_t(source.width) || y >= int64_t(source.height)) return 0;
    return source.GetPixel(int32_t(x), int32_t(y));
}

// Returns false only for fewer than three vertices; a quad wholly outside the target still gives
// true.
template <class TGrid, class TPlot>
bool FillQuad(CImage32* target, const TGrid& source, const TQuadVertices& quad, const TQuadPaint& paint,
              TPlot plot) {
    if (quad.count < 3) return false;
    TQuadEdges edges;
    for (int32_t i = 0; i < quad.count; ++i)
        AddQuadEdge(&edges, &quad.vertices[i], &quad.vertices[(i + 1) % quad.count]);
    double minY = quad.vertices[0].y, maxY = minY;
    for (int32_t i = 1; i < quad.count; ++i) {
        minY = std::min(minY, quad.vertices[i].y);
        maxY = std::max(maxY, quad.vertices[i].y);
    }
    const int32_t height = target->height, width = target->width;
    // Dropping the fraction may include a row too many: minY 2.7 starts at row 2, but its centre
    // 2.5 lies above the quad and finds no edges.
    int32_t ymin = int32_t(std::max(minY, -1e9)), ymax = int32_t(std::min(maxY, 1e9));
    ymin = std::max(ymin, 0);
    if (ymin >= height) ymin = height - 1;
    if (ymax < 0) ymax = 0;
    if (ymax >= height) ymax = height - 1;
    TQuadPixelParam pixel;
    pixel.color = paint.color;
    pixel.opacity = paint.opacity;
    for (int32_t y = ymin; y <= ymax; ++y) {
        double xs[2], us[2], vs[2];
        int32_t found = 0;
        // Counting up to three separates rows with exactly two crossings from those with more,
        // which are skipped; only two are stored.
        for (int32_t e = 0; e < edges.count && found < 3; ++e) {
            double x, u, v;
            if (!GetQuadEdgeAtScanline(edges, e, y + 0.5, &x, &u, &v)) continue;
            if (found < 2) {
                xs[found] = x;
                us[found] = u;
                vs[found] = v;
            }
            ++found;
        }
        if (found != 2) continue;
        const int l = xs[0] <= xs[1] ? 0 : 1, r = 1 - l;
        double xl = xs[l], xr = xs[r], u = us[l], v = vs[l];
        // An empty span would divide by zero in the steps below.
        if (xl == xr) continue;
        const double du = (us[r] - us[l]) / (xr - xl), dv = (vs[r] - vs[l]) / (xr - xl);
        // Texture moves along with the clipped edge: xl -4 with du 0.5 advances u by 2.
        if (xl < 0) {
            u += -xl * du;
            v += -xl * dv;
            xl = 0;
        }
        if (xr > width) xr = width;
        if (xl >= xr) continue;
        // Moves the texture from the span's edge to the centre of its first pixel. With xl 10.75
        // that is pixel 10, centre 10.5, so t is -0.25.
        const double t = 0.5 - (xl - std::trunc(xl));
        u += t * du;
        v += t * dv;
        int64_t U = int64_t(u * 65536), V = int64_t(v * 65536);
        const int64_t dU = int64_t(du * 65536), dV = int64_t(dv * 65536);
        // Smoothing counts from pixel centres: 3.5, the middle of source pixel 3, becomes exactly
        // 3.0.
        if (paint.smoothing) {
            U -= 0x8000;
            V -= 0x8000;
        }
        // Both ends are cut to whole pixels and the right one is excluded, so spans meeting at
        // 20.9 share no pixel: one ends at 19, the next starts at 20.
        const int32_t x1 = int32_t(xr);
        for (int32_t x = int32_t(xl); x < x1; ++x) {
            plot(target, x, y, ReadSample(source, U, V, paint.smoothing), pixel);
            U += dU;
            V += dV;
        }
    }
    return true;
}

}  // namespace

bool FillTexturedQuad32(CImage32* target, const CImageTile32& source, const TQuadVertices& quad,
                        const TQuadPaint& paint) {
    return FillQuad(target, source, quad, paint, PlotQuadPixel32);
}

bool FillTexturedQuad8(CImage32* target, const CImageTile8& source, const TQuadVertices& quad,
                       const TQuadPaint& paint) {
    return FillQuad(target, source, quad, paint, PlotQuadAlpha8To32);
}

bool FillTexturedQuad1(CImage32* target, const CImageTile1& source, const TQuadVertices& quad,
                       const TQuadPaint& paint) {
    return FillQuad(target, source, quad, paint, PlotQuadBit1To32);
}

// The fill's result can be dropped, as BuildQuad supplies four corners.
void DrawTransformedTileRect32(CImage32* target, int32_t cx, int32_t cy, double angle, double scaleX, double scaleY,
                               const CImageTile32& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                               const TQuadPaint& paint) {
    FillTexturedQuad32(target, source, BuildQuad(cx, cy, angle, scaleX, scaleY, sx, sy, w, h), paint);
}

// The rectangle sets texture coordinates and is no clip: samples are checked against the whole
// source, so a border pixel may read just outside the rectangle.
void DrawTransformedTileRect8(CImage32* target, int32_t cx, int32_t cy, double angle, double scaleX, double scaleY,
                              const CImageTile8& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                              const TQuadPaint& paint) {
    FillTexturedQuad8(target, source, BuildQuad(cx, cy, angle, scaleX, scaleY, sx, sy, w, h), paint);
}

void DrawTransformedTileRect1(CImage32* target, int32_t cx, int32_t cy, double angle, double scaleX, double scaleY,
                              const CImageTile1& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                              const TQuadPaint& paint) {
    FillTexturedQuad1(target, source, BuildQuad(cx, cy, angle, scaleX, scaleY, sx, sy, w, h), paint);
}

void DrawTransformedTiles32(CImage32* target, int32_t cx, int32_t cy, double angle, double scaleX, double scaleY,
                            const CImageTile32& source, const TQuadPaint& paint) {
    DrawTransformedTileRect32(target, cx, cy, angle, scaleX, scaleY, source, 0, 0, int32_t(source.width),
                              int32_t(source.height), paint);
}

void DrawTransformedTiles8(CImage32* target, int32_t cx, int32_t cy, double angle, double scaleX, double scaleY,
                           const CImageTile8& source, const TQuadPaint& paint) {
    DrawTransformedTileRect8(target, cx, cy, angle, scaleX, scaleY, source, 0, 0, int32_t(source.width),
                             int32_t(source.height), paint);
}

// The middle of the whole source lands on (cx, cy), whatever the scale or angle.
void DrawTransformedTiles1(CImage32* target, int32_t cx, int32_t cy, double angle, double scaleX, double scaleY,
                           const CImageTile1& source, const TQuadPaint& paint) {
    DrawTransformedTileRect1(target, cx, cy, angle, scaleX, scaleY, source, 0, 0, int32_t(source.width),
                             int32_t(source.height), paint);
}

}  // namespace tavu
