// Evening out and thinning the outline of a stroke drawn on a vector layer before it becomes a
// stroke object: weighted smoothing passes and simplification passes that drop points where the
// outline hardly turns.
#pragma once

#include <cstdint>
#include <vector>

#include "vector/stroke_point.h"

namespace tavu {

// Every inner point becomes w0 * previous + w1 * itself + w2 * next of the list before the pass
// (kind 0: 0.15, 0.7, 0.15; kind 1: 0.25, 0.5, 0.25); the ends stay. Lists of 3 points or fewer
// are left as they are.
void SmoothStrokePoints(std::vector<CStrokePoint>& points, int32_t kind);

// Drops the inner points whose turn, accumulated since the last kept point, stays below the
// tolerance (degrees); stops once 7 points remain. Lists of 7 points or fewer stay. Answers the
// number of points removed.
int32_t SimplifyStrokePoints(std::vector<CStrokePoint>& points, double toleranceDegrees);

// The unsigned change of direction at b on the way a, b, c: 0 straight on, pi for a reversal.
double TurnAngle(double ax, double ay, double bx, double by, double cx, double cy);

}  // namespace tavu
