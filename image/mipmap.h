// Reduced levels of a plain image: brush tip bitmaps (seven 8-bit levels) and the textures of
// texture fills (eight 32-bit levels). Level 0 belongs to the owner, which points it at its image;
// the reduced levels are owned here, level i of size max(1, trunc(w0 / 2^i)) x
// max(1, trunc(h0 / 2^i)).
#pragma once

#include <cstdint>

#include "image/bpp.h"
#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

template <class TImage, int Levels, class TPixel>
class CMipmap {
public:
    TImage* levels[Levels + 1];

    // Level 0 null, every reduced level a default 1 x 1 image.
    CMipmap();
    ~CMipmap();
    CMipmap(const CMipmap&) = delete;
    CMipmap& operator=(const CMipmap&) = delete;

    void SetLevel0(TImage* image) { levels[0] = image; }

    // Sizes every reduced level from level 0 and clears it to 0; true, also without level 0.
    bool ResizeLevels();
    // Reduces each level into the next; false without level 0.
    bool RebuildLevels();
    // dst cleared to 0, then the non-zero 2 x 2 means of src at every even position stored at half
    // that position; an odd last column or row of src is dropped. Null images do nothing.
    static void ReduceLevel(TImage* dst, const TImage* src);
};

extern template class CMipmap<CImage8, 7, TBpp8>;
extern template class CMipmap<CImage32, 8, TBpp32>;

}  // namespace tavu
