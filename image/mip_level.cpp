/*
 * Tries ever smaller levels until the scale exceeds half the level's size.
 */
#include "image/mip_level.h"

namespace tavu {

int SelectMipLevel(double scale, double* levelScale, double* residual) {
    if (scale > 0.5) {
        *levelScale = 1.0;
        *residual = scale;
        return 0;
    }
    double levelSize = 0.5;  // 1 / 2^i
    for (int i = 1; i <= 6; ++i, levelSize *= 0.5) {
        // 0.2 fails at level 1 (0.25) but passes at level 2 (0.125): residual 0.8.
        if (scale > levelSize * 0.5) {
            *levelScale = levelSize;
            *residual = scale / levelSize;
            return i;
        }
    }
    return -1;
}

}  // namespace tavu
