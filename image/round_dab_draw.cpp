// CImage32::DrawRoundDab: the plain-picture form of the round dab, for cursors, previews and
// list views. Pixels are visited one at a time; the tile stampers of the brush engine hold the
// fast paths.
#include <cstdlib>
#include <vector>

#include "image/blend_table.h"
#include "image/image32.h"
#include "image/noise_image.h"
#include "image/plot_pixel.h"
#include "image/round_dab.h"
#include "image/round_dab_coverage.h"

namespace tavu {

// Draws the dab straight into this picture, row by row through the coverage model. The result is
// false for a missing param or pixels, or when Setup refuses the dab; otherwise it is true, even
// if no pixel was changed.
bool CImage32::DrawRoundDab(double x, double y, double r, const TDabParam* param) {
    if (!param || !pixels) return false;
    CRoundDabCoverage cover;
    if (!cover.Setup(x, y, r, param->grid, width, height)) return false;
    std::vector<int32_t> falloff;
    if (param->soft) BuildSoftDabTable(r, param->opacity, param->hardness, &falloff);
    const int32_t* distance = GetBltTable().distanceTable;

    for (int32_t py = cover.top; py < cover.bottom; ++py) {
        cover.BeginRow(py);
        const int32_t dy = std::abs(py - cover.centreY);
        for (int32_t px = cover.edgeFirst; px <= cover.edgeLast; ++px) {
            const bool whole = px >= cover.wholeFirst && px <= cover.wholeLast;
            if (!cover.small && !whole && cover.CornerCount(px) == 0) continue;
            int32_t alpha = param->opacity;
            if (param->soft) {
                // Table distances are in 1/65536 pixel, so the shift by 14 gives quarter pixels:
                // 2.5 pixels is 163840, entry 10. The radius limit of 500 keeps both offsets below
                // the table's row length of 512.
                alpha = falloff[size_t(distance[dy * 512 + std::abs(px - cover.centreX)] >> 14)];
                if (alpha == 0) continue;
            }
            if (param->dither) {
                // Tested before the rim coverage is applied, so a rim pixel that passes starts
                // from 255 and is still scaled below.
                if (GetNoisePixel(px, py) > alpha) continue;
                alpha = 255;
            }
            if (!whole) {
                int32_t c = cover.Coverage(px);
                if (!param->antiAlias) {
                    if (c < 128) continue;
                    c = 255;
                }
                // Coverage scales the alpha, rounding down: c = 100 with alpha 200 gives 78.
                alpha = c * alpha / 255;
            }
            if (param->composite) {
                PlotPixelOnTransparent32(this, px, py, param->color, uint8_t(alpha));
            } else {
                PlotPixelProtectAlpha32(this, px, py, param->color, uint8_t(alpha));
            }
        }
    }
    return true;
}

}  // namespace tavu
