// The mip level a 1-bit mipmap is read at for a scale. Its reduced levels are 8-bit, but the
// thresholds are those of the other depths: level 0 above one half, none at or below 1/128.
#pragma once

#include "image/mip_level.h"

namespace tavu {

inline int SelectMipLevel1(double scale, double* levelScale, double* residual) {
    return SelectMipLevel(scale, levelScale, residual);
}

}  // namespace tavu
