/*
 * Works out, for two stacked pixels or levels of one colour-changing mode, a single pixel or level
 * with the same effect at full opacity. Each input becomes a weight from 0 to 1, the per-channel
 * effects are combined, and the result is divided by the new alpha and rounded back to bytes. The
 * functions keep no state. The merge functions take the lower input at full opacity, so a layer at
 * less is baked first with BakeOpacity32 or BakeOpacity8.
 */
#include "document/layer_merge_blend.h"

#include <algorithm>
#include <cmath>

namespace tavu {

namespace {

uint32_t ToByte(double v) {
    const double r = std::floor(v * 255.0 + 0.5);
    return r <= 0 ? 0u : r >= 255 ? 255u : uint32_t(r);
}

double Channel(uint32_t p, int shift) {
    return double((p >> shift) & 0xFF) / 255.0;
}

}  // namespace

uint32_t MergeModePixel32(uint8_t mode, uint32_t lower, uint32_t upper, uint8_t upperOpacity) {
    if (mode != kLayerModeMul && mode != kLayerModeAdd && mode != kLayerModeInverse) return lower;
    const double wL = double(lower >> 24) / 255.0;
    const double wU = double(upper >> 24) * upperOpacity / (255.0 * 255.0);
    // Returning here keeps the lower pixel bit for bit, with no rounding through doubles.
    if (wU == 0) return lower;
    const double coverage = 1.0 - (1.0 - wL) * (1.0 - wU);
    const int shifts[3] = {16, 8, 0};
    double effect[3];
    double alpha = coverage;
    for (int c = 0; c < 3; ++c) {
        const double sL = Channel(lower, shifts[c]), sU = Channel(upper, shifts[c]);
        if (mode == kLayerModeMul) {
            // The factor the channel is multiplied by; its loss 1 - f is what alpha must carry.
            const double f = (1.0 - wL * (1.0 - sL)) * (1.0 - wU * (1.0 - sU));
            effect[c] = 1.0 - f;
        } else if (mode == kLayerModeAdd) {
            effect[c] = std::min(1.0, wL * sL + wU * sU);
            // A sum can need more than the coverage: two white pixels of weight 0.5 give effect
            // 1.0 over coverage 0.75, so alpha rises to 1 and effect / alpha stays within 1.
            alpha = std::max(alpha, effect[c]);
        } else {
            // Weights of the pull towards the opposite value; two pulls compose to t1 + t2 - 2 t1 t2.
            const double t1 = wL * (1.0 - sL), t2 = wU * (1.0 - sU);
            effect[c] = t1 + t2 - 2.0 * t1 * t2;
            alpha = std::max(alpha, effect[c]);
        }
    }
    if (alpha <= 0) return 0;
    uint32_t out = ToByte(alpha) << 24;
    for (int c = 0; c < 3; ++c) {
        const double e = effect[c] / alpha;
        // Multiply and inverse keep the channel's loss (1 - colour), add its gain.
        const double colour = mode == kLayerModeAdd ? e : 1.0 - e;
        out |= ToByte(colour) << shifts[c];
    }
    return out;
}

// A level's effect on the darkest channel is darkness * w. Multiply composes two as 1 - (1 - d
// wL)(1 - d wU); dividing by d leaves wL + wU - d wL wU, and inverse works alike. With a small
// darkness the sum can pass 1, which ToByte caps at 255.
uint8_t MergeModeLevel8(uint8_t mode, uint8_t lower, uint8_t upper, uint8_t upperOpacity, double darkness) {
    const double wL = lower / 255.0;
    const double wU = double(upper) * upperOpacity / (255.0 * 255.0);
    double w;
    switch (mode) {
        case kLayerModeMul:
            w = wL + wU - darkness * wL * wU;
            break;
        case kLayerModeAdd:
            w = std::min(1.0, wL + wU);
            break;
        case kLayerModeInverse:
            w = wL + wU - 2.0 * darkness * wL * wU;
            break;
        default:
            return lower;
    }
    return uint8_t(ToByte(w));
}

uint32_t BakeOpacity32(uint32_t pixel, uint8_t opacity) {
    const uint32_t a = ((pixel >> 24) * opacity + 127) / 255;
    // Alpha that rounds to nothing drops the colour too, so the pixel becomes exactly 0.
    return a == 0 ? 0 : (a << 24) | (pixel & 0x00FFFFFFu);
}

uint8_t BakeOpacity8(uint8_t level, uint8_t opacity) {
    return uint8_t((uint32_t(level) * opacity + 127) / 255);
}

}  // namespace tavu
