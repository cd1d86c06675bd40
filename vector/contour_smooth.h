// Clean-up of a traced contour: the bucket fill on a vector layer traces the filled region along
// pixel edges into a closed polygon of whole-number points in unit steps, and before storing it
// runs RemoveCollinearPoints, MergeUnitSteps, RemoveCollinearPoints again and SmoothContour (30
// degrees), in that order. Every pass works in place and treats the list as closed.
#pragma once

#include <cstdint>
#include <vector>

#include "image/vector2.h"

namespace tavu {

// Drops points that lie on an axis-parallel run with both neighbours or exactly half-way between
// them, one at a time, each time looking again from the start of the list. Lists of fewer than 4
// points are left alone. Returns the number of points removed.
int32_t RemoveCollinearPoints(std::vector<CVector2<double>>& points);

// Merges each pair of whole-number points one unit apart into one point half a step across the
// run (turning pixel stairs into slanted edges), one pair at a time, each time looking again from
// the start. Lists of fewer than 4 points are left alone. Returns the number of merges.
int32_t MergeUnitSteps(std::vector<CVector2<double>>& points);

// Pulls every point that is not a corner a third of the way towards its neighbours, computing
// every new point from the old list. A point is a corner when the direction changes there by 88
// degrees or more, or by thresholdDegrees or more between the points two before and two after.
// Lists of 3 points or fewer are left alone.
void SmoothContour(std::vector<CVector2<double>>& points, double thresholdDegrees);

// Around point i: 1 when the contour runs at least as much vertically as horizontally between the
// points two before and two after, else 0; -1 for lists of 3 points or fewer.
int32_t DominantAxis(const std::vector<CVector2<double>>& points, int32_t i);

}  // namespace tavu
