// The coverage model of a round dab, shared by every rasteriser of discs (plain images, tile
// grids at every depth, copy dabs): the dab's box, the corner test at 1/32 pixel that sorts the
// pixels of a row into whole, rim and outside, and the supersampled coverage of rim pixels.
//
// The rule, pixel by pixel: with X32 = trunc(32x), Y32 = trunc(32y), R32 = trunc(32r), pixel
// (px, py) has the corners (32px - X32, 32py - Y32) + {0, 32} x {0, 32}, each inside when its
// squared length is below R32 squared. Its coverage counts the samples (g px + sx - trunc(g x),
// g py + sy - trunc(g y)), sx and sy running over 0, step, 2 step ... below g, whose squared length
// is below trunc(g r) squared, as count x 255 / samples taken.
//
// The class answers both without visiting the corners or the samples one by one: per row it
// solves the circle once for each corner row and each sample row (an integer square root) and then
// counts what lies in those ranges, which gives exactly the per-sample answer.
#pragma once

#include <cstdint>
#include <vector>

#include "image/param3.h"

namespace tavu {

// Dabs of a radius above this (or not above 0) are refused.
constexpr double kMaxDabRadius = 500.0;

class CRoundDabCoverage {
public:
    // Largest number of sample positions per pixel side; larger grids are reduced to it.
    static constexpr int32_t kMaxSamples = 64;

    // Clipped box: columns left .. right - 1 and rows top .. bottom - 1.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // trunc(x), trunc(y): the pixel the falloff distances are measured from.
    int32_t centreX = 0, centreY = 0;
    // Radius at most 3: every pixel of the box is supersampled, no corner test.
    bool small = false;

    // The box is x0 = trunc(x - r), y0 = trunc(y - r), trunc(2r + 2) on each side, clipped to
    // width x height. False when r is not in (0, 500], a value is not finite or the box misses.
    bool Setup(double x, double y, double r, const TParam3& grid, int32_t width, int32_t height);

    // Prepares row py (inside the box) for the queries below.
    void BeginRow(int32_t py);

    // After BeginRow: the pixels of the row with at least one corner inside are edgeFirst ..
    // edgeLast, and those with all four inside wholeFirst .. wholeLast (a sub-range; empty when
    // wholeFirst > wholeLast). Both are clipped to the box. For small dabs the edge range is the
    // whole box row and the whole range is empty.
    int32_t edgeFirst = 0, edgeLast = -1;
    int32_t wholeFirst = 0, wholeLast = -1;

    // Corners of pixel px (in the current row) inside the circle, 0 to 4.
    int32_t CornerCount(int32_t px) const;
    // Supersampled coverage of pixel px (in the current row), 0 to 255.
    int32_t Coverage(int32_t px) const;

    int32_t SamplesTaken() const { return taken_; }


private:
    int64_t x32_ = 0, y32_ = 0, r32sq_ = 0;
    int64_t g_ = 5, stepX_ = 1, stepY_ = 1, xg_ = 0, yg_ = 0, rgsq_ = 0;
    int32_t taken_ = 1;
    int32_t sampleRows_ = 0;
    // Pixel ranges of the left corners in the row's top and bottom corner lines.
    int64_t topFirst_ = 0, topLast_ = -1, bottomFirst_ = 0, bottomLast_ = -1;
    // Half-widths, in sample units, of the circle on each sample row of the current pixel row;
    // -1 where the row misses it.
    int64_t sampleHalf_[kMaxSamples] = {};
    // With fewer sample columns than sample rows taken (a dab moving sideways), the circle is
    // solved once per sample column of the whole box instead of once per sample row of every row:
    // columnHalf_ holds, for each box column and each of its sample columns, the half-height of the
    // circle in sample units (-1 where the column misses it).
    bool byColumns_ = false;
    int32_t sampleColumns_ = 0;
    std::vector<int64_t> columnHalf_;
    int64_t rowBase_ = 0;
    int32_t floorStepY_[kMaxSamples] = {};
    int32_t ceilStepY_[kMaxSamples] = {};
    // Sample columns taken up to a position inside a pixel: floorStep_[i] = i / stepX and
    // ceilStep_[i] = ceil(i / stepX), so a rim pixel is counted without dividing.
    int32_t floorStep_[kMaxSamples] = {};
    int32_t ceilStep_[kMaxSamples] = {};
};

// Largest s with s * s < t, or -1 when t <= 0.
int64_t CircleHalfWidth(int64_t t);

}  // namespace tavu
