// Subtraction of one rectangle from another into pieces; the blur brush uses it to blur only the
// part of a dab that the previous dab did not cover.
#pragma once

#include <cstdint>
#include <vector>

#include "image/rect.h"

namespace tavu {

// Appends to *pieces rectangles covering a minus b, without overlap, except that a is appended
// whole when b lies inside it (code 3) or covers it (code 7). Pieces may have a zero width or
// height; callers skip them. *code tells the case:
//   0 b empty (a appended), 1 a equals b (nothing appended, answer false), 2 no overlap (a),
//   3 b inside a (a), 4 two corners of b inside a (3 pieces), 5 one corner (2 pieces),
//   6 b crosses a as a band (1 or 2 pieces), 7 b covers a (a).
bool SubtractRect(const NRECT& a, const NRECT& b, std::vector<NRECT>* pieces, int32_t* code);

}  // namespace tavu
