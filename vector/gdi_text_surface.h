// The text renderers' surface over the platform's fonts: lines are measured in a small memory
// context, anti-aliased glyphs are drawn black on a white 32-bit memory bitmap and plain ones
// white on a black 1-bit bitmap section. Without a running application there are no fonts, and
// no context is made.
#pragma once

#include <memory>

#include "image/image32.h"
#include "support/image_win.h"
#include "vector/text_surface.h"

namespace tavu {

class CGdiTextSurface : public CTextSurface {
public:
    CGdiTextSurface();
    ~CGdiTextSurface() override;

    platform::TDeviceContext* MeasureContext() override;
    platform::TDeviceContext* Begin(int32_t w, int32_t h, bool antialias) override;
    bool ReadCoverage(CImage8& coverage) override;

private:
    uint32_t measurePixel_ = 0xffffffffu;
    std::unique_ptr<platform::TDeviceContext> measureDC_;
    // The surface of the last Begin: one of the two.
    bool antialias_ = false;
    CImage32 surface32_;
    std::unique_ptr<platform::TDeviceContext> dc32_;
    CImageWin surface1_;
};

}  // namespace tavu
