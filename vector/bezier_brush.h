// A Bezier path that turns itself into the closed outline of a stroke of varying width: one side
// from the start of the path to its end, then the other side back to the start. The caller
// scan-converts the outline as a polygon.
//
// When the path's clip area is set, segments whose control points lie wholly outside it are
// sampled with a single step, so strokes reaching far beyond the target stay cheap. An outline
// that would hold a point that is not finite is not built.
#pragma once

#include <cstdint>
#include <vector>

#include "vector/bezier_path.h"

namespace tavu {

class CBezierBrush : public CBezierPath {
public:
    CBezierBrush() = default;
    ~CBezierBrush() = default;

    // The width factor at t of segment i of n, from w0 at the start through w1 half-way (counted
    // in segments, not length) to w2 at the end, limited to 0..1.
    static double WidthProfile(int32_t i, double t, int32_t n, double w0, double w1, double w2);
    // (1 - t) x a + t x b limited to 0..1.
    static double Lerp01(double t, double a, double b);
    // The half width at pressure p: ratio x halfWidth at 0 up to halfWidth at 1.
    static double PressureWidth(double halfWidth, double ratio, double p);

    // Empties the outline and builds it with the half width halfWidth x the profile factor;
    // returns the number of points (0 for a path without segments or refused numbers).
    int32_t BuildProfileOutline(std::vector<CVector2<double>>& outline, double halfWidth, double w0,
                                double w1, double w2) const;
    // Builds the outline with one pressure per point the path was built through (segment count + 1),
    // interpolated along each segment's parameter. Returns the number of points, or 0 with the
    // outline untouched when the path has no segments or the pressures do not match it.
    int32_t BuildPressureOutline(std::vector<CVector2<double>>& outline, double halfWidth, double ratio,
                                 const std::vector<double>& pressures) const;

private:
    // Steps of segment i on each side: one for a segment outside the clip area.
    int32_t ClippedSteps(int32_t i, int32_t steps) const;
};

}  // namespace tavu
