// Image of floating-point pixels: the decoded radiance of a high-dynamic-range picture, before an
// exposure maps it into 32-bit colours.
#pragma once

#include <cstdint>

#include "image/image_base.h"
#include "image/progress.h"

namespace tavu {

class CImage32;

// Red, green and blue in the reader's scale. The first float carries no meaning: it is left unset
// by the reader, ignored by the statistics and the mapping, and copied along with the pixel.
struct TPixelF4 {
    float spare = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
};

class CImageF4 : public CImageBase {
public:
    TPixelF4* pixels = nullptr;

    // 1 x 1.
    CImageF4();
    virtual ~CImageF4();
    CImageF4(const CImageF4&) = delete;
    CImageF4& operator=(const CImageF4&) = delete;

    // The same size keeps the pixels; otherwise sides below 1 become 1 and a new block of undefined
    // pixels replaces the old one. False (and a 0 x 0 image) when it cannot be obtained.
    bool Resize(int32_t w, int32_t h);

    TPixelF4* GetPixelPtr(int32_t x, int32_t y) { return IsInside(x, y) ? At(x, y) : nullptr; }
    const TPixelF4* GetPixelPtr(int32_t x, int32_t y) const { return IsInside(x, y) ? At(x, y) : nullptr; }
    // The pixel's address as an integer; 0 outside.
    uintptr_t PixelAddress(int32_t x, int32_t y) const {
        return IsInside(x, y) ? reinterpret_cast<uintptr_t>(At(x, y)) : 0;
    }
    // A copy of the pixel; all zero outside.
    TPixelF4 GetPixel(int32_t x, int32_t y) const { return IsInside(x, y) ? *At(x, y) : TPixelF4(); }

    // Nearest-neighbour copy of the source rectangle onto the target rectangle of this image, both
    // clipped; false when nothing is left.
    bool ScaleRect(int32_t x, int32_t y, int32_t w, int32_t h, const CImageF4& source, int32_t sx, int32_t sy,
                   int32_t sw, int32_t sh);
    bool ScaleFrom(const CImageF4& source) {
        return ScaleRect(0, 0, width, height, source, 0, 0, source.width, source.height);
    }

    // The brightest and the mean of (red + green + blue) / 3 over every pixel.
    void GetStatistics(double* max, double* mean) const;
    // Writes 255 * (1 - exp(-exposure * c / sqrt(max))) of every channel c into the target, which
    // has this image's size; opaque. A black picture (max 0) stays black.
    void ToImage32(CImage32& target, double exposure, TProgressCallback progress) const;

private:
    TPixelF4* At(int32_t x, int32_t y) const { return pixels + int64_t(y) * width + x; }
};

}  // namespace tavu
