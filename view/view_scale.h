// The factors of a bitmap-priority composition for a zoom: the mip level the layers are read at
// (level, levelScale, residual = zoom / levelScale), and the enlargement e of the level picture
// with the factor r that remains: up to zoom 1 e is the level scale, above it the smallest power
// of two not below the zoom (at most 128), so the picture is composed at canvas resolution and
// then enlarged by whole powers of two.
#pragma once

#include <cstdint>

namespace tavu {

struct TViewScale {
    int32_t level = 0;
    double levelScale = 1.0;
    double residual = 1.0;
    double enlargement = 1.0;
    double remaining = 1.0;
};

TViewScale ComputeViewScale(double zoom);

}  // namespace tavu
