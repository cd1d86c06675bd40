#include "view/view_scale.h"

#include "image/mip_level.h"

namespace tavu {

TViewScale ComputeViewScale(double zoom) {
    TViewScale s;
    int level = SelectMipLevel(zoom, &s.levelScale, &s.residual);
    if (level < 0) {
        // Below the last level: the last level, scaled down further.
        level = 6;
        s.levelScale = 1.0 / 64;
        s.residual = zoom * 64;
    }
    s.level = level;
    s.enlargement = s.levelScale;
    s.remaining = s.residual;
    if (zoom > 1) {
        double e = 2;
        while (e < zoom && e < 128) e *= 2;
        s.enlargement = e;
        s.remaining = zoom / e;
    }
    return s;
}

}  // namespace tavu
