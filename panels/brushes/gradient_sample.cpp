/*
 * Renders a gradient on a layer of its own and blends that over a plain or checkered backdrop, so
 * a fading gradient lets the checks show through.
 */
#include "panels/brushes/gradient_sample.h"

#include "image/blt_info.h"
#include "image/filler.h"
#include "image/image32.h"

namespace tavu {

void DrawGradientSample(CImage32* image, const TGradientSample& gradient) {
    if (gradient.fill == 0)
        image->Fill(0xFFFFFFFF);
    else
        image->FillChecker(0xFFFFFFFF, 0xFFC0C0C0, 8);
    // At a width of 60 clamp ends at 55, the others at 45, which leaves more room beyond the end
    // point.
    const int32_t d = gradient.wrap == 0 ? 5 : 15;
    CFiller filler;
    filler.baseColor = 0;
    filler.AddGradient(5, 5, gradient.first, image->width - d, image->height - d, gradient.second, gradient.type,
                       gradient.wrap, gradient.fill);
    filler.SetTransform(0, 0, 1.0);
    CImage32 layer(image->width, image->height);
    layer.Fill(0);
    filler.FillImageRect(&layer, 0, 0, layer.width, layer.height);
    TBltInfo32 over;
    over.mode = 12;
    image->BltImage(over, 0, 0, layer);
}

}  // namespace tavu
