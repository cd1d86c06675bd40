/*
 * Measures a pattern fill from one rectangle that sets the recorded area, filled area and octave
 * bytes alike.
 */
#include "filters/pattern_effect.h"

#include "document/manga_layer.h"
#include "filters/cloud_noise.h"

namespace tavu {

TLayerEffect PatternFillEffect(const CMangaLayer& layer, const CImageTile8* mask, bool sand) {
    TLayerEffect effect;
    effect.recorded = NRECT(0, 0, layer.GetWidth(), layer.GetHeight());
    if (mask) {
        const NRECT b = mask->GetTileBounds();
        // From mask to layer coordinates: bounds starting at x 256 with ofsx 100 start at 156.
        effect.recorded = NRECT(b.x - layer.prop.ofsx, b.y - layer.prop.ofsy, b.width, b.height);
    }
    effect.filled = effect.recorded;
    effect.work = NoiseOctavesBytes(effect.recorded.width, effect.recorded.height, sand);
    return effect;
}

}  // namespace tavu
