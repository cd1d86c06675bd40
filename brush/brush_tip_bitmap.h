// The tip picture of the bitmap brush in use: a coverage image (black ink full, white or transparent
// none), its reduced levels, each half the size of the one before, and the scratch image into which
// the renderer draws every dab of the tip. The brush window owns one and points its bitmap brushes
// at it.
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

class CMangaBrushBitmap {
public:
    static constexpr int32_t kLevels = 7;
    // Level 0.
    CImage8 coverage;
    // Levels 1 to 7.
    CImage8 levels[kLevels];
    // Resized, cleared and drawn into by every dab; valid only during one dab.
    CImage8 scratch;

    CMangaBrushBitmap();
    // Coverage 255 - luminance of each pixel over opaque white; the levels rebuilt by point sampling.
    void SetFromImage(const CImage32& picture);
    // Back to a blank 1 x 1 tip, so that no brush paints with a picture that did not load.
    void Clear();
    // Level 0 to 7; null for any other level or one without pixels.
    const CImage8* Level(int32_t i) const;
};

}  // namespace tavu
