// The weights of the Gaussian blurs of tile grids: 64 at the centre, falling off as exp(-d²/2σ²)
// out to three sigma, one entry per distance.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tavu {

inline std::vector<int32_t> GaussianWeights64(double sigma) {
    const int32_t radius = std::max(0, int32_t(3 * sigma));
    std::vector<int32_t> weights(size_t(radius) + 1);
    weights[0] = 64;
    for (int32_t d = 1; d <= radius; ++d)
        weights[size_t(d)] = int32_t(64 * std::exp(-double(d) * d / (2 * sigma * sigma)));
    return weights;
}

}  // namespace tavu
