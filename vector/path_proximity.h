// Searches for the part of a path or polyline nearest to a point: the tone-curve editor's hits on
// control points and on the curve, its level table, and the hit test of object outlines. The path
// searches are members of CBezierPath (NearestPoint, ParameterForX); all are exhaustive searches
// by sampling and change nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "image/vector2.h"
#include "vector/bezier_path.h"

namespace tavu {

// Distance to the nearest point of the list and its index (ties go to the later point); 0 with
// index 0 for an empty list.
double NearestPointIndex(const std::vector<CVector2<double>>& points, double x, double y, int32_t* index);

// Distance to the nearest edge beside which (x, y) lies (between the perpendiculars through its
// ends), with the edge's index and the foot of the perpendicular. A closed polyline also has the
// edge from its last point back to the first. When no edge qualifies the answer is 0 with edge -1
// and the foot untouched, so callers look at the edge first.
double NearestPolylineEdge(const std::vector<CVector2<double>>& points, bool closed, double x, double y,
                           int32_t* edge, double* footX, double* footY);

}  // namespace tavu
