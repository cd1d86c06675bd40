// The weights of the Gaussian blurs of tile grids: trunc(64 exp(-d² / 2σ²)) for each distance d
// from the centre tap, 64 at the centre, out to the half-width trunc(3σ).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tavu {

// The table out to `radius` (the caller's half-width, at least 0).
inline std::vector<int32_t> GaussianWeights64(double sigma, int32_t radius) {
    std::vector<int32_t> weights(size_t(std::max(radius, 0)) + 1);
    weights[0] = 64;
    for (int32_t d = 1; d <= radius; ++d)
        weights[size_t(d)] = int32_t(64 * std::exp(-double(d) * d / (2 * sigma * sigma)));
    return weights;
}

// The table out to trunc(3σ); a sigma that is not above 0 gives the centre alone.
inline std::vector<int32_t> GaussianWeights64(double sigma) {
    const double reach = std::isfinite(sigma) && sigma > 0 ? std::min(3 * sigma, 1e6) : 0.0;
    return GaussianWeights64(sigma, int32_t(reach));
}

}  // namespace tavu
