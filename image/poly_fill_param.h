// Options of the polygon fills, and the area they touched. Callers set `fractional` and
// `subRows` together from their anti-alias setting; the fills read the flags and the fill list
// and only ever grow `touched` (the caller empties it beforehand when it wants one fill's area).
#pragma once

#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

class CFiller;

struct TPolyFillParam {
    // Span ends are drawn with their covered fraction (anti-aliased ends) instead of being rounded
    // to whole pixels.
    bool fractional;
    // Every row is sampled on four sub-rows and the coverage averaged (anti-aliased rows).
    bool subRows;
    // Rows with an odd index are skipped.
    bool halfRows;
    // When set, each pixel's colour is the fill list's colour at that pixel instead of the colour
    // handed to the fill; the fills into 8-bit and 1-bit coverage do not read it.
    CFiller* filler;
    NRECT touched;
    // Asked once per row (paced, as every report is); when it answers false the fill stops there,
    // the rows before it drawn, and answers as a fill that stopped early. A script's fills stop so
    // at its limits and at Cancel.
    TProgressCallback progress;

    // A fill without anti-aliasing over every row in the given colour; `touched` empty.
    TPolyFillParam() : fractional(false), subRows(false), halfRows(false), filler(nullptr), progress(nullptr) {}
};

}  // namespace tavu
