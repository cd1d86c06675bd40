#include "vector/manga_align.h"

#include <cmath>

#include "image/safe_math.h"

namespace tavu {

void CMangaAlign::SnapPoint(const CMangaAlign* state, const CMangaSystem* settings,
                            const CObjectCanvas* document, double x, double y, double* outX, double* outY) {
    (void)document;
    if (!state || !settings) return;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // Floor rather than truncation, so points left of or above the canvas round the same way as
    // the others instead of moving towards the origin.
    *outX = double(TruncToInt32(std::floor(x + 0.5)));
    *outY = double(TruncToInt32(std::floor(y + 0.5)));
}

}  // namespace tavu
