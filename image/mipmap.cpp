/*
 * Keeps a chain of halved images, each computed from the one before. The owner sets level 0, then
 * calls ResizeLevels before RebuildLevels, because rebuilding does not resize anything.
 */
#include "image/mipmap.h"

#include "image/mipmap_tile.h"

namespace tavu {

template <class TImage, int Levels, class TPixel>
CMipmap<TImage, Levels, TPixel>::CMipmap() {
    levels[0] = nullptr;
    for (int i = 1; i <= Levels; ++i) levels[i] = new TImage();
}

template <class TImage, int Levels, class TPixel>
CMipmap<TImage, Levels, TPixel>::~CMipmap() {
    for (int i = 1; i <= Levels; ++i) delete levels[i];
}

template <class TImage, int Levels, class TPixel>
bool CMipmap<TImage, Levels, TPixel>::ResizeLevels() {
    if (!levels[0]) return true;
    const uint32_t w0 = uint32_t(levels[0]->width), h0 = uint32_t(levels[0]->height);
    for (int i = 1; i <= Levels; ++i) {
        levels[i]->Resize(MipLevelExtent(w0, i), MipLevelExtent(h0, i));
        levels[i]->Fill(0);
    }
    return true;
}

template <class TImage, int Levels, class TPixel>
bool CMipmap<TImage, Levels, TPixel>::RebuildLevels() {
    if (!levels[0]) return false;
    // Ascending order matters: a level must be finished before it is the source of the next.
    for (int i = 0; i < Levels; ++i) ReduceLevel(levels[i + 1], levels[i]);
    return true;
}

template <class TImage, int Levels, class TPixel>
void CMipmap<TImage, Levels, TPixel>::ReduceLevel(TImage* dst, const TImage* src) {
    if (!dst || !src) return;
    // Zero means are skipped below, so without this clear old pixels would survive there.
    dst->Fill(0);
    for (int32_t y = 0; y < src->height; y += 2)
        for (int32_t x = 0; x < src->width; x += 2)
            if (const auto m = src->GetAverage2x2(x, y)) dst->SetPixel(x / 2, y / 2, m);
}

// The header declares both extern; another image type or level count needs its own instantiation
// here to link.
template class CMipmap<CImage8, 7, TBpp8>;
template class CMipmap<CImage32, 8, TBpp32>;

}  // namespace tavu
