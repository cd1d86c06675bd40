/*
 * Turns a quad, whose vertices pair a target position with a source position, into at most one run
 * of pixels per target row, then hands all the runs to the target grid in a single DrawTurned
 * call. The whole-grid forms pass through the rectangle forms, which build the quad with QuadOf,
 * and the quad form of each depth chooses the paint settings before DrawQuad works out the runs.
 * DrawQuad writes no pixel itself, so everything before that last call is geometry.
 */
#include "commands/tile_transform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "image/fixed16.h"

namespace tavu {

namespace {

// Each target row inside the quad samples the source along the line between the row's two edge
// crossings, from the middle of its first pixel; bilinear positions stand half a pixel back, as
// the bilinear sampler reads the block from its top-left pixel. Positions beyond 32-bit fixed
// point read as outside the source.
template <class Grid>
bool DrawQuad(Grid* target, const Grid& source, const TQuadVertices& quad, const TTurnedPaint& paint) {
    // Too few vertices is the one failure reported. An empty target counts as success, and leaving
    // early for it keeps H - 1 from going negative in the clamps below.
    if (quad.count < 3) return false;
    const int32_t W = int32_t(target->width), H = int32_t(target->height);
    if (W <= 0 || H <= 0) return true;
    double ymin = quad.vertices[0].y, ymax = ymin;
    for (int32_t i = 1; i < quad.count; ++i) {
        ymin = std::min(ymin, quad.vertices[i].y);
        ymax = std::max(ymax, quad.vertices[i].y);
    }
    // Rows far off the target cost nothing.
    const int32_t y0 = int32_t(std::clamp(ymin, -1.0, double(H))), y1 = int32_t(std::clamp(ymax, -1.0, double(H)));
    // Clamping both ends leaves at least one row, so the array is never empty. A quad from y = -50
    // to -20 gives y0 = y1 = -1 and so row 0, where no edge crosses and the row stays as
    // constructed.
    const int32_t first = std::clamp(y0, 0, H - 1), last = std::clamp(y1, 0, H - 1);
    TQuadEdges edges;
    for (int32_t i = 0; i < quad.count; ++i)
        AddQuadEdge(&edges, &quad.vertices[i], &quad.vertices[(i + 1) % quad.count]);
    std::vector<TTurnedRow> rows(size_t(last - first + 1));
    for (int32_t y = first; y <= last; ++y) {
        double xs[2], us[2], vs[2];
        int32_t found = 0;
        // Edges are cut at the middle of the row, and the search stops at the second crossing, so
        // a row holds one run at most.
        for (int32_t e = 0; e < edges.count && found < 2; ++e)
            if (GetQuadEdgeAtScanline(edges, e, y + 0.5, &xs[found], &us[found], &vs[found])) ++found;
        if (found < 2) continue;
        const int32_t a = xs[0] <= xs[1] ? 0 : 1, b = 1 - a;
        double xa = xs[a], xb = xs[b];
        // Equal crossings span no width and would divide by zero in the next step.
        if (xa == xb) continue;
        const double du = (us[b] - us[a]) / (xb - xa), dv = (vs[b] - vs[a]) / (xb - xa);
        double u = us[a], v = vs[a];
        // The source position has to move along with the clipped start: with xa = -10, du = 0.5
        // and u = 3, the run starts at x = 0 with u = 8.
        if (xa < 0) {
            u -= xa * du;
            v -= xa * dv;
            xa = 0;
        }
        // After both clips, a run wholly left of the target has xb below xa = 0, and one wholly to
        // the right has xa at or past xb = W, so the next test drops either.
        if (xb > W) xb = W;
        if (xa >= xb) continue;
        // Moves the sample from the crossing to the middle of the pixel containing it: 12.3 goes
        // forward by 0.2 and 12.8 back by 0.3, both to 12.5.
        const double f = xa - std::trunc(xa);
        u += (0.5 - f) * du;
        v += (0.5 - f) * dv;
        int64_t U = ToFixed16(u), V = ToFixed16(v);
        const int64_t dU = ToFixed16(du), dV = ToFixed16(dv);
        if (paint.bilinear) {
            U -= 32768;
            V -= 32768;
        }
        const int32_t left = int32_t(xa);
        // Both ends are truncated and the end is exclusive, so crossings at 12.3 and 20.7 draw
        // pixels 12 to 19. A run starting at 20.7 would take over at pixel 20, without gap or
        // overlap.
        int64_t from = 0, to = int64_t(int32_t(xb)) - left;
        // The upper bound is exclusive, hence the + 1, which needs 64 bits. V narrows what U has
        // left, so the remaining steps suit both.
        NarrowStepRun(U, dU, INT32_MIN, int64_t(INT32_MAX) + 1, &from, &to);
        NarrowStepRun(V, dV, INT32_MIN, int64_t(INT32_MAX) + 1, &from, &to);
        if (from >= to) continue;
        TTurnedRow& row = rows[size_t(y - first)];
        // Leaving out the first steps shifts the first pixel, so u and v must advance by the same
        // count.
        row.begin = int32_t(left + from);
        row.end = int32_t(left + to);
        row.u = U + from * dU;
        row.v = V + from * dV;
        row.du = dU;
        row.dv = dV;
    }
    target->DrawTurned(source, rows.data(), first, last - first + 1, paint, nullptr);
    return true;
}

// Corners and texture positions are listed in the same order, and only the corners are scaled and
// turned. A negative kx therefore mirrors the picture, as the left source edge lands on the right.
TQuadVertices QuadOf(int32_t cx, int32_t cy, double angle, double kx, double ky, int32_t rx, int32_t ry, int32_t w,
                     int32_t h) {
    const double hw = w * 0.5, hh = h * 0.5;
    const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const double texture[4][2] = {{double(rx), double(ry)},
                                  {double(rx + w), double(ry)},
                                  {double(rx + w), double(ry + h)},
                                  {double(rx), double(ry + h)}};
    const double c = std::cos(angle), s = std::sin(angle);
    TQuadVertices quad;
    for (int i = 0; i < 4; ++i) {
        // With y pointing down, a positive angle turns clockwise: for w = 100, h = 40 and a
        // quarter turn, the top-left corner (-50, -20) lands at (cx + 20, cy - 50).
        const double x = corners[i][0] * kx, y = corners[i][1] * ky;
        AddQuadVertex(&quad, x * c - y * s + cx, x * s + y * c + cy, texture[i][0], texture[i][1]);
    }
    return quad;
}

}  // namespace

bool DrawTexturedQuad32(CImageTile32* target, const CImageTile32& source, const TQuadVertices& quad,
                        const TTransformDrawInfo& info) {
    TTurnedPaint paint;
    paint.bilinear = info.filtering != 0;
    paint.opacity = info.opacity;
    return DrawQuad(target, source, quad, paint);
}

// 8-bit samples are the opacity of full ink.
bool DrawTexturedQuad8(CImageTile8* target, const CImageTile8& source, const TQuadVertices& quad,
                       const TTransformDrawInfo& info) {
    TTurnedPaint paint;
    paint.bilinear = info.filtering != 0;
    paint.ink = true;
    return DrawQuad(target, source, quad, paint);
}

bool DrawTexturedQuad1(CImageTile1* target, const CImageTile1& source, const TQuadVertices& quad,
                       const TTransformDrawInfo&) {
    // The draw settings are ignored at this depth: a bit is either set or not, so filtering and
    // opacity change nothing.
    return DrawQuad(target, source, quad, TTurnedPaint());
}

bool TransformTileRect32(CImageTile32* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                         const CImageTile32& source, int32_t rx, int32_t ry, int32_t w, int32_t h,
                         const TTransformDrawInfo& info) {
    return DrawTexturedQuad32(target, source, QuadOf(cx, cy, angle, kx, ky, rx, ry, w, h), info);
}

bool TransformTileRect8(CImageTile8* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile8& source, int32_t rx, int32_t ry, int32_t w, int32_t h,
                        const TTransformDrawInfo& info) {
    return DrawTexturedQuad8(target, source, QuadOf(cx, cy, angle, kx, ky, rx, ry, w, h), info);
}

bool TransformTileRect1(CImageTile1* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile1& source, int32_t rx, int32_t ry, int32_t w, int32_t h,
                        const TTransformDrawInfo& info) {
    return DrawTexturedQuad1(target, source, QuadOf(cx, cy, angle, kx, ky, rx, ry, w, h), info);
}

bool TransformTiles32(CImageTile32* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                      const CImageTile32& source, const TTransformDrawInfo& info) {
    // Taking the rectangle from (0, 0) over the full size puts the middle of the grid on (cx, cy).
    return TransformTileRect32(target, cx, cy, angle, kx, ky, source, 0, 0, int32_t(source.width),
                               int32_t(source.height), info);
}

bool TransformTiles8(CImageTile8* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                     const CImageTile8& source, const TTransformDrawInfo& info) {
    return TransformTileRect8(target, cx, cy, angle, kx, ky, source, 0, 0, int32_t(source.width),
                              int32_t(source.height), info);
}

bool TransformTiles1(CImageTile1* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                     const CImageTile1& source, const TTransformDrawInfo& info) {
    return TransformTileRect1(target, cx, cy, angle, kx, ky, source, 0, 0, int32_t(source.width),
                              int32_t(source.height), info);
}

}  // namespace tavu
