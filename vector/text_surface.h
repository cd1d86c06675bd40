// Where the text renderers measure their lines and draw their glyphs. The program draws with the
// platform's fonts (CGdiTextSurface); tests give fixed metrics, so that layouts do not depend on
// the fonts a machine has.
#pragma once

#include <cstdint>

namespace platform {
class TDeviceContext;
}

namespace tavu {

class CImage8;

class CTextSurface {
public:
    virtual ~CTextSurface() = default;
    // A context to measure lines with before the surface exists; null when none can be made.
    virtual platform::TDeviceContext* MeasureContext() = 0;
    // Makes a new w x h surface and answers its context, null when it cannot be made. Anti-aliased:
    // 32 bits, white, and glyphs go on it in black; otherwise 1 bit, black, glyphs in white.
    virtual platform::TDeviceContext* Begin(int32_t w, int32_t h, bool antialias) = 0;
    // What was drawn on the surface as coverage sized like it: 255 - luminance on the 32-bit
    // surface, 255 for set bits and 0 elsewhere on the 1-bit one. False when there is no surface.
    virtual bool ReadCoverage(CImage8& coverage) = 0;
};

}  // namespace tavu
