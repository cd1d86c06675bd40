/*
 * Runs one line routine twice: over the rows from the source into a private grid, then over the
 * columns from that grid into the destination. The routine knows nothing of rows or columns; the
 * callbacks that read, write and look up the mask turn line and position into pixel coordinates.
 * The row pass must finish first, since each column needs the results of the rows above and below
 * it.
 */
#include "filters/gaussian_blur_tiles8.h"
#include "filters/gaussian_weights.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavu {

namespace {

// The mask value at a pixel: 0 outside the mask or in an absent tile.
int32_t MaskAt(const CImageTile8* mask, int32_t x, int32_t y) {
    return mask ? mask->GetPixel(x, y) : 255;
}

// Gives trunc((result * c + base * (255 - c)) / 255) without a division: base 0, result 200 and c
// 128 make t = 25601, and (100 + 25601) >> 8 = 100.
int32_t Mix(int32_t base, int32_t result, int32_t c) {
    const int32_t t = result * c + base * (255 - c) + 1;
    return ((t >> 8) + t) >> 8;
}

// One pass over `lines` lines of `length` values: line i's values are read by read(i, k) for
// k = 0 .. length - 1, and its results written by write(i, k, result, base). maskAt(i, k) is the
// mask value at position k of line i.
template <class TRead, class TMaskAt, class TWrite>
void Pass(int32_t lines, int32_t length, const std::vector<int32_t>& weights, const CImageTile8* mask, TRead read,
          TMaskAt maskAt, TWrite write, TProgressCallback progress, double base, double span) {
    const int32_t R = int32_t(weights.size()) - 1;
    std::vector<int32_t> in(size_t(std::max(length, 0)));
    for (int32_t i = 0; i < lines; ++i) {
        bool any = false;
        for (int32_t k = 0; k < length; ++k) any |= (in[size_t(k)] = read(i, k)) != 0;
        // A skipped line is neither written nor reported, so the output grid keeps what it held
        // there.
        if (!any) continue;
        for (int32_t k = 0; k < length; ++k) {
            int32_t sv = 0, st = 0;
            // Taps off either end are left out, not read as 0: at k = 0 with R = 3, d runs from 0
            // to 3.
            for (int32_t d = std::max(-R, -k); d <= R && k + d < length; ++d) {
                int32_t v = weights[size_t(std::abs(d))];
                if (mask) {
                    const int32_t m = maskAt(i, k + d);
                    if (m != 255) v = v * m / 255;
                }
                sv += v;
                st += v * in[size_t(k + d)];
            }
            // The mask can bring every weight, and so sv, to 0; st is then 0 as well and the
            // division is not reached.
            const int32_t result = st == 0 ? 0 : st / sv;
            if (!mask) {
                write(i, k, result);
                continue;
            }
            const int32_t c = maskAt(i, k);
            write(i, k, c == 255 ? result : Mix(in[size_t(k)], result, c));
        }
        ReportProgressPercent(progress, base + span * i / std::max(lines, 1));
    }
}

}  // namespace

bool GaussianBlurTiles8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                        double sigma) {
    if (!destination) return true;
    const std::vector<int32_t> weights = GaussianWeights64(sigma);

    CImageTile8 across;
    // With a mask this whole grid is later copied to the destination, so it must also hold the
    // source's pixels outside the rectangle.
    if (target.mask)
        across.Copy(source);
    else
        across.Resize(int32_t(source.width), int32_t(source.height));
    const NRECT& r = target.rect;
    const int32_t x0 = std::max(r.x, 0), x1 = int32_t(std::min<int64_t>(r.Right(), source.width));
    const int32_t y0 = std::max(r.y, 0), y1 = int32_t(std::min<int64_t>(r.Bottom(), source.height));
    if (x0 >= x1 || y0 >= y1) return true;
    const CImageTile8* mask = target.mask;
    const int32_t ox = target.offsetX, oy = target.offsetY;
    // Rows start where the rectangle does; progress runs over the rectangle as given.
    const double rowBase = 50.0 * (y0 - r.y) / std::max(r.height, 1);
    Pass(
        y1 - y0, x1 - x0, weights, mask, [&](int32_t i, int32_t k) { return int32_t(source.GetPixel(x0 + k, y0 + i)); },
        [&](int32_t i, int32_t k) { return MaskAt(mask, x0 + k + ox, y0 + i + oy); },
        [&](int32_t i, int32_t k, int32_t v) { across.SetPixel(x0 + k, y0 + i, uint8_t(v)); }, target.progress,
        rowBase, 50.0 * (y1 - y0) / std::max(r.height, 1));
    // Has to wait for the row pass, as the destination may be the source. Pixels the column pass
    // does not write keep the values copied here.
    if (mask) destination->Copy(across);
    // A rectangle 100 wide that starts at x = -20 begins its columns at 60 %.
    const double columnBase = 50.0 + 50.0 * (x0 - r.x) / std::max(r.width, 1);
    Pass(
        x1 - x0, y1 - y0, weights, mask, [&](int32_t i, int32_t k) { return int32_t(across.GetPixel(x0 + i, y0 + k)); },
        [&](int32_t i, int32_t k) { return MaskAt(mask, x0 + i + ox, y0 + k + oy); },
        [&](int32_t i, int32_t k, int32_t v) { destination->SetPixel(x0 + i, y0 + k, uint8_t(v)); }, target.progress,
        columnBase, 50.0 * (x1 - x0) / std::max(r.width, 1));
    return true;
}

}  // namespace tavu
