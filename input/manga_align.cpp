/*
 * Rounds a point to whole numbers by adding 0.5 and truncating, so 2.5 becomes 3.
 */
#include "input/manga_align.h"

#include <cmath>

#include "image/safe_math.h"

namespace tavu {

void CMangaAlign::SnapPoint(const CMangaAlign* state, const CMangaSystem* settings,
                            const CMangaEngine* document, double x, double y, double* outX, double* outY) {
    (void)document;
    // Refused input leaves outX and outY untouched, so callers must preset them.
    if (!state || !settings) return;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    *outX = double(TruncToInt32(x + 0.5));
    *outY = double(TruncToInt32(y + 0.5));
}

}  // namespace tavu
