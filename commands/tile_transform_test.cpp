/*
 * Checks the quad drawing of the three grid depths against a plain loop that samples and writes
 * one pixel at a time. Quad builds the test shape, Reference draws it with the loop through
 * depth-specific sample and write rules, and Draw calls the function under test.
 * ExpectDrawsAsThePixelRule compares the two grids for one case over filtering, starting content,
 * vector level and thread count, and the single test at the end feeds it the cases.
 */
#include "commands/tile_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <string>

#include "image/pixel_test_util.h"
#include "image/plot_tile_pixel.h"
#include "image/scaling_test_util.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

// The quad pixel after pixel, as the transform drew it before it went tile by tile: each target
// pixel of a row inside the quad takes the sample at its interpolated position.
template <class Grid, class Sample, class Write>
void QuadPixelByPixel(Grid* target, const TQuadVertices& quad, bool filtering, Sample sample, Write write) {
    // The geometry follows the same steps in the same order as the drawing under test, since a
    // rounding difference in a crossing or a step could move a sample to the next source pixel and
    // fail the exact comparison.
    const int32_t W = int32_t(target->width), H = int32_t(target->height);
    double ymin = quad.vertices[0].y, ymax = ymin;
    for (int32_t i = 1; i < quad.count; ++i) {
        ymin = std::min(ymin, quad.vertices[i].y);
        ymax = std::max(ymax, quad.vertices[i].y);
    }
    const int32_t y0 = int32_t(std::clamp(ymin, -1.0, double(H))),
                  y1 = int32_t(std::clamp(ymax, -1.0, double(H)));
    TQuadEdges edges;
    for (int32_t i = 0; i < quad.count; ++i)
        AddQuadEdge(&edges, &quad.vertices[i], &quad.vertices[(i + 1) % quad.count]);
    for (int32_t y = std::clamp(y0, 0, H - 1); y <= std::clamp(y1, 0, H - 1); ++y) {
        double xs[2], us[2], vs[2];
        int32_t found = 0;
        for (int32_t e = 0; e < edges.count && found < 2; ++e)
            if (GetQuadEdgeAtScanline(edges, e, y + 0.5, &xs[found], &us[found], &vs[found])) ++found;
        if (found < 2) continue;
        const int32_t a = xs[0] <= xs[1] ? 0 : 1, b = 1 - a;
        double xa = xs[a], xb = xs[b];
        if (xa == xb) continue;
        const double du = (us[b] - us[a]) / (xb - xa), dv = (vs[b] - vs[a]) / (xb - xa);
        double u = us[a], v = vs[a];
        if (xa < 0) {
            u -= xa * du;
            v -= xa * dv;
            xa = 0;
        }
        if (xb > W) xb = W;
        if (xa >= xb) continue;
        const double f = xa - std::trunc(xa);
        u += (0.5 - f) * du;
        v += (0.5 - f) * dv;
        // Scaling by 65536 gives 16 fraction bits, so 2.5 becomes 163840. The casts truncate
        // towards zero, which matters for negative positions and steps.
        int64_t U = int64_t(u * 65536), V = int64_t(v * 65536);
        const int64_t dU = int64_t(du * 65536), dV = int64_t(dv * 65536);
        // 32768 is half a pixel at this scale.
        if (filtering) {
            U -= 32768;
            V -= 32768;
        }
        for (int32_t x = int32_t(xa); x < int32_t(xb); ++x, U += dU, V += dV) {
            // Tested at each pixel, while U and V keep stepping in the loop header, so a row may
            // leave the 32-bit range and come back. The drawing under test settles the same
            // question once per row by narrowing the run.
            if (U < INT32_MIN || U > INT32_MAX || V < INT32_MIN || V > INT32_MAX) continue;
            write(x, y, sample(int32_t(U), int32_t(V)));
        }
    }
}

// The centre (190, 160) is close to the middle of the 390 x 330 target. An unturned 300 x 200
// source fits inside it, covering x 40 to 340 and y 60 to 260, while larger scales run over the
// edges and exercise the clipping.
TQuadVertices Quad(double degrees, double kx, double ky, int32_t rx, int32_t ry, int32_t w, int32_t h) {
    const double angle = degrees * std::numbers::pi / 180, c = std::cos(angle), s = std::sin(angle);
    const double corners[4][2] = {
        {-w * 0.5, -h * 0.5}, {w * 0.5, -h * 0.5}, {w * 0.5, h * 0.5}, {-w * 0.5, h * 0.5}};
    const double texture[4][2] = {{double(rx), double(ry)},
                                  {double(rx + w), double(ry)},
                                  {double(rx + w), double(ry + h)},
                                  {double(rx), double(ry + h)}};
    TQuadVertices quad;
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0] * kx, y = corners[i][1] * ky;
        AddQuadVertex(&quad, x * c - y * s + 190, x * s + y * c + 160, texture[i][0], texture[i][1]);
    }
    return quad;
}

template <class Grid>
void Reference(Grid* target, const Grid& source, const TQuadVertices& quad, const TTransformDrawInfo& info) {
    // 1-bit grids take the nearest pixel even when filtering is asked for.
    const bool filtering = info.filtering && !Grid::kIs1;
    QuadPixelByPixel(
        target, quad, filtering,
        [&](int32_t U, int32_t V) {
            typename Grid::Value c = 0;
            // Decided at compile time, so the bilinear call is not instantiated for 1-bit grids.
            if constexpr (!Grid::kIs1)
                if (filtering) {
                    source.SampleBilinear(U, V, &c);
                    return c;
                }
            // The shift rounds down rather than towards zero: half a pixel left of the source,
            // -32768, gives column -1 and not column 0.
            return source.GetPixel(U >> 16, V >> 16);
        },
        [&](int32_t x, int32_t y, typename Grid::Value c) {
            // In all three branches an empty sample leaves the target pixel untouched. The 8-bit
            // branch blends full ink, 255, with the sample as its opacity, and the 1-bit branch
            // can set bits but never clears one.
            if constexpr (Grid::kIs32) {
                if (c) PlotTilePixelOnTransparent32(target, x, y, c, info.opacity);
            } else if constexpr (Grid::kIs8) {
                if (c) target->BlendPixel(x, y, 255, c);
            } else {
                if (c & 1) target->SetPixel(x, y, 1);
            }
        });
}

// Picks the function by grid depth at compile time, so one templated check serves all three.
template <class Grid>
bool Draw(Grid* target, const Grid& source, const TQuadVertices& quad, const TTransformDrawInfo& info) {
    if constexpr (Grid::kIs32)
        return DrawTexturedQuad32(target, source, quad, info);
    else if constexpr (Grid::kIs8)
        return DrawTexturedQuad8(target, source, quad, info);
    else
        return DrawTexturedQuad1(target, source, quad, info);
}

// One shape to draw: the turn in degrees and the scale along each source axis, where a negative
// scale mirrors.
struct TQuadCase {
    double degrees, kx, ky;
    bool part = false;  // a rectangle of the source rather than all of it
};

// The transform drawn tile by tile beside the pixel-by-pixel rule, onto an empty layer and onto one
// with tiles, with and without filtering, at every vector level and at one and three threads.
template <class Grid>
void ExpectDrawsAsThePixelRule(const TQuadCase& c, uint8_t opacity) {
    Grid source;
    // Neither side is a multiple of the 128-pixel tile, so the last column and row of tiles are
    // only partly inside the grid.
    source.Resize(300, 200);
    testing_util::FillSparseRandom(&source, 21);
    // The part runs from (40, 70) to (240, 170), so it starts and ends inside tiles and leaves
    // source pixels around it that must not be drawn.
    const TQuadVertices quad =
        c.part ? Quad(c.degrees, c.kx, c.ky, 40, 70, 200, 100) : Quad(c.degrees, c.kx, c.ky, 0, 0, 300, 200);
    for (uint8_t filtering : {0, 1}) {
        TTransformDrawInfo info;
        info.filtering = filtering;
        info.opacity = opacity;
        for (bool onEmpty : {true, false}) {
            Grid start;
            start.Resize(390, 330);
            if (!onEmpty) testing_util::FillSparseRandom(&start, 22);
            // The expected grid depends on neither vector level nor thread count, so it is drawn
            // once and compared with every combination below.
            Grid want;
            want.Copy(start);
            Reference(&want, source, quad, info);
            for (TSimdLevel level : testing_util::SupportedSimdLevels()) {
                for (int32_t threads : {1, 3}) {
                    // Both settings last for one pass of the loop body, so each drawing runs under
                    // its own pair.
                    testing_util::ScopedSimdLevel scopedLevel(level);
                    testing_util::ScopedThreadCount scopedThreads(threads);
                    Grid got;
                    // Drawing changes the grid in place, so each run needs a fresh copy of the
                    // start.
                    got.Copy(start);
                    ASSERT_TRUE(Draw(&got, source, quad, info));
                    ASSERT_TRUE(testing_util::SameTiles(got, want))
                        << Grid::kBitsPerPixel << " bits, " << c.degrees << " degrees, " << c.kx << " x "
                        << c.ky << (c.part ? ", part" : "") << ", filtering " << int(filtering)
                        << ", opacity " << int(opacity) << (onEmpty ? ", onto nothing, " : ", onto tiles, ")
                        << testing_util::SimdLevelName(level) << ", " << threads << " threads";
                }
            }
        }
    }
}

TEST(TileTransform, DrawsAsThePixelRuleAtEveryDepthLevelAndThreadCount) {
    // Quarter turns give edges along the axes, and 89.999 degrees gives edges that only just lean.
    // The others cover uneven scales, enlarging past the target edges, shrinking and mirroring.
    const TQuadCase cases[] = {{0, 1, 1},        {90, 1, 1},       {180, 1, 1},    {270, 1, 1},
                               {89.999, 1, 1},   {30, 1, 1},       {30, 0.9, 1.4}, {-20, 2.5, 2.5, true},
                               {200, 0.3, 0.35}, {10, -1, 1, true}};
    for (const TQuadCase& c : cases) {
        ExpectDrawsAsThePixelRule<CImageTile32>(c, 255);
        ExpectDrawsAsThePixelRule<CImageTile8>(c, 255);
        ExpectDrawsAsThePixelRule<CImageTile1>(c, 255);
    }
    // Below full opacity, even a sample drawn onto nothing is weakened.
    ExpectDrawsAsThePixelRule<CImageTile32>({30, 1, 1}, 140);
}

}  // namespace
}  // namespace tavu
