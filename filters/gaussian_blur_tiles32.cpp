/*
 * Blurs a rectangle of a four-channel tile image with a separable integer kernel, one pass along
 * rows and one along columns. Both passes share one templated routine that sees only line and
 * position indices; the lambdas passed in map these to image and mask coordinates. The row pass
 * reads the source and writes an intermediate grid, which the column pass reads to write the
 * destination, so the row pass must finish first. A mask, when present, acts twice in each pass,
 * scaling the taps and then blending the result with that pass's input.
 */
#include "filters/gaussian_blur_tiles32.h"
#include "filters/gaussian_weights.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavu {

namespace {

int32_t MaskAt(const CImageTile8* mask, int32_t x, int32_t y) {
    return mask ? mask->GetPixel(x, y) : 255;
}

// Blends each byte as (result * c + base * (255 - c)) / 255, using shifts for the division. With c
// = 0 and a base byte of 200, t is 51001, t >> 8 is 199, and 51200 >> 8 gives back 200.
uint32_t MixChannels(uint32_t base, const int32_t* result, int32_t c) {
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const int32_t b = int32_t((base >> (8 * ch)) & 0xFFu);
        const int32_t t = result[ch] * c + b * (255 - c) + 1;
        out |= uint32_t(std::clamp(((t >> 8) + t) >> 8, 0, 255)) << (8 * ch);
    }
    return out;
}

// One pass over `lines` lines of `length` pixels (see GaussianBlurTiles8).
template <class TRead, class TMaskAt, class TWrite>
void Pass(int32_t lines, int32_t length, const std::vector<int32_t>& weights, const CImageTile8* mask, TRead read,
          TMaskAt maskAt, TWrite write, TProgressCallback progress, double base, double span) {
    const int32_t R = int32_t(weights.size()) - 1;
    std::vector<uint32_t> in(size_t(std::max(length, 0)));
    for (int32_t i = 0; i < lines; ++i) {
        bool any = false;
        for (int32_t k = 0; k < length; ++k) any |= (in[size_t(k)] = read(i, k)) != 0;
        if (!any) continue;
        for (int32_t k = 0; k < length; ++k) {
            int32_t sv = 0;
            int32_t st[4] = {0, 0, 0, 0};
            // Taps beyond the line are dropped, not replicated: with R = 3, k = 1 and length 5, d
            // runs from -1 to 3. Dividing by sv, the sum of weights actually used, keeps edges
            // from darkening.
            for (int32_t d = std::max(-R, -k); d <= R && k + d < length; ++d) {
                int32_t v = weights[size_t(std::abs(d))];
                if (mask) {
                    const int32_t m = maskAt(i, k + d);
                    if (m != 255) v = v * m / 255;
                }
                sv += v;
                const uint32_t p = in[size_t(k + d)];
                for (int ch = 0; ch < 4; ++ch) st[ch] += v * int32_t((p >> (8 * ch)) & 0xFFu);
            }
            int32_t result[4];
            // The zero test also prevents division by zero when the mask cancels every tap, since
            // sv and st are then both 0.
            for (int ch = 0; ch < 4; ++ch) result[ch] = st[ch] == 0 ? 0 : st[ch] / sv;
            const int32_t c = mask ? maskAt(i, k) : 255;
            if (c == 255) {
                write(i, k, uint32_t(result[0]) | uint32_t(result[1]) << 8 | uint32_t(result[2]) << 16 |
                                uint32_t(result[3]) << 24);
            } else {
                write(i, k, MixChannels(in[size_t(k)], result, c));
            }
        }
        ReportProgressPercent(progress, base + span * i / std::max(lines, 1));
    }
}

}  // namespace

bool GaussianBlurTiles32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                         double sigma) {
    if (!destination) return true;
    const std::vector<int32_t> weights = GaussianWeights64(sigma);

    // Starts as a full copy because Pass writes nothing for an all-zero row, and the column pass
    // still reads that row.
    CImageTile32 across;
    across.Copy(source);
    const NRECT& r = target.rect;
    const int32_t x0 = std::max(r.x, 0), x1 = int32_t(std::min<int64_t>(r.Right(), source.width));
    const int32_t y0 = std::max(r.y, 0), y1 = int32_t(std::min<int64_t>(r.Bottom(), source.height));
    if (x0 >= x1 || y0 >= y1) return true;
    const CImageTile8* mask = target.mask;
    const int32_t ox = target.offsetX, oy = target.offsetY;
    // Rows clipped off the top count as done: for y = -10 and height 100, the row pass starts at 5
    // percent.
    const double rowBase = 50.0 * (y0 - r.y) / std::max(r.height, 1);
    Pass(
        y1 - y0, x1 - x0, weights, mask, [&](int32_t i, int32_t k) { return source.GetPixel(x0 + k, y0 + i); },
        [&](int32_t i, int32_t k) { return MaskAt(mask, x0 + k + ox, y0 + i + oy); },
        [&](int32_t i, int32_t k, uint32_t v) { across.SetPixel(x0 + k, y0 + i, v); }, target.progress, rowBase,
        50.0 * (y1 - y0) / std::max(r.height, 1));
    const double columnBase = 50.0 + 50.0 * (x0 - r.x) / std::max(r.width, 1);
    Pass(
        x1 - x0, y1 - y0, weights, mask, [&](int32_t i, int32_t k) { return across.GetPixel(x0 + i, y0 + k); },
        [&](int32_t i, int32_t k) { return MaskAt(mask, x0 + i + ox, y0 + k + oy); },
        [&](int32_t i, int32_t k, uint32_t v) { destination->SetPixel(x0 + i, y0 + k, v); }, target.progress,
        columnBase, 50.0 * (x1 - x0) / std::max(r.width, 1));
    return true;
}

}  // namespace tavu
