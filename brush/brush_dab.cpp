// CMangaBrush::DrawDab: one round dab into the brush's current target, for drawing that places
// single discs (brush scripts' circles and sprays).
#include "brush/manga_brush.h"
#include "image/round_dab_stamp.h"
#include "image/safe_math.h"

namespace tavu {

// The first target that is set decides the depth, tried in the order 32-bit, 8-bit, 1-bit, and
// with none set only the changed area grows. A radius on a grid limit takes the coarser value, so
// r = 2.0 gives 7, not 9.
void CMangaBrush::DrawDab(double x, double y, double r, uint32_t colour, uint8_t opacity, bool hardEdge,
                          double hardness) {
    // Small dabs are sampled finer at the rim.
    TParam3 grid(r < 2.0 ? 9 : (r < 3.0 ? 7 : (r < 5.0 ? 5 : 4)), 1, 1);
    if (layer32) {
        TDabParam param;
        param.color = colour;
        param.opacity = opacity;
        param.grid = grid;
        param.antiAlias = scriptAntiAlias;
        param.composite = !protectAlpha;
        param.soft = !hardEdge;
        param.hardness = hardness;
        StampRoundDab32(layer32, mask32, layerOffsetX, layerOffsetY, x, y, r, &param);
    } else if (layer8) {
        TDabParam8 param;
        param.value = ColorToDensity8(colour);
        param.opacity = opacity;
        param.grid = grid;
        param.antiAlias = scriptAntiAlias;
        param.soft = !hardEdge;
        param.hardness = hardness;
        StampRoundDab8(layer8, mask8, layerOffsetX, layerOffsetY, x, y, r, &param);
    } else if (layer1) {
        TDabParam8 param;
        // A bit has no partial coverage, so opacity, hardEdge and hardness have no effect on this
        // branch.
        param.value = uint8_t(ColorIsDark(colour));
        param.grid = grid;
        // The fast stamp is called without a mask, so a masked target has to take the other branch
        // at any radius.
        if (r > 10.0 && !mask1) {
            StampRoundDab1Fast(layer1, nullptr, layerOffsetX, layerOffsetY, x, y, r, &param);
        } else {
            StampRoundDab1(layer1, mask1, layerOffsetX, layerOffsetY, x, y, r, &param);
        }
    }
    // The extra 2 makes up for truncating both the corner and the side. With x = 10.7 and r = 3.2
    // the box starts at 7 and is 8 wide, ending at 15, past the dab's edge at 13.9.
    const int32_t side = TruncToInt32(2.0 * r + 2.0);
    dabRect.Union(NRECT(TruncToInt32(x - r), TruncToInt32(y - r), side, side));
}

}  // namespace tavu
