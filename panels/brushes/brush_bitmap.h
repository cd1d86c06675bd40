// The tip picture of the bitmap brush in use: a coverage image (black ink full, white or transparent
// none) and its reduced levels, each half the size of the one before.
#pragma once

#include <cstdint>
#include <string>

#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

class CMangaBrushBitmap {
public:
    static constexpr int32_t kLevels = 7;
    // Level 0.
    CImage8 coverage;
    CImage8 levels[kLevels];

    CMangaBrushBitmap();
    // Coverage 255 - luminance of each pixel over opaque white; the levels rebuilt by point sampling.
    void SetFromImage(const CImage32& picture);
    // Back to a blank 1 x 1 tip, so that no brush paints with a picture that did not load.
    void Clear();
};

// Reads a picture file ("png", "jpg" or "jpeg") into image; false when it cannot be read.
bool LoadPictureFile(const std::string& path, CImage32* image);

}  // namespace tavu
