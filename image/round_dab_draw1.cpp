// The filled disc of a 1-bit plain image (the dots of large halftone cells).
#include "image/image1.h"
#include "image/round_dab.h"
#include "image/round_dab_coverage.h"

namespace tavu {

bool CImage1::DrawRoundDab(double x, double y, double r, const TDabParam8& param) {
    CRoundDabCoverage cover;
    if (!pixels || !cover.Setup(x, y, r, param.grid, width, height)) return false;
    const uint8_t bit = param.value & 1;
    for (int32_t py = cover.top; py < cover.bottom; ++py) {
        cover.BeginRow(py);
        for (int32_t px = cover.edgeFirst; px <= cover.edgeLast; ++px) {
            const bool whole = px >= cover.wholeFirst && px <= cover.wholeLast;
            if (whole || (cover.small || cover.CornerCount(px) > 0 ? cover.Coverage(px) >= 128 : false))
                SetPixelFast(px, py, bit);
        }
    }
    return true;
}

}  // namespace tavu
