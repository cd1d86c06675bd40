#include "image/round_dab.h"

#include <algorithm>
#include <cmath>

#include "image/safe_math.h"

namespace tavu {

void BuildSoftDabTable(double r, int32_t opacity, double hardness, std::vector<int32_t>* table) {
    // Index i stands for a distance of i / 4 pixel, so n is the radius in quarter pixels.
    const int32_t n = std::max(1, TruncToInt32(4.0 * r));
    const int32_t count = std::max(0, TruncToInt32((r + 5.0) * 4.0));
    if (!(hardness >= 1.0)) hardness = 1.0;  // also NaN
    if (hardness > 100.0) hardness = 100.0;
    // 2 sigma^2 with sigma = 10/33: at the radius the falloff is exp(-5.445), about 0.0043.
    const double twoSigmaSq = 200.0 / 1089.0;
    table->resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        double t = double(i) / n;
        if (hardness != 1.0) t = std::pow(t, hardness);
        const double g = std::exp(-(t * t) / twoSigmaSq);
        const double share = opacity * g / 255.0;
        (*table)[size_t(i)] = std::clamp(TruncToInt32(share * 255.0), 0, 255);
    }
}

}  // namespace tavu
