// One fill of a fill list: a two-point gradient or a repeating texture drawn over the colours
// beneath it. A fill owns its texture images and their pyramid, released with it.
#pragma once

#include <cstdint>

#include "image/filler_gradient.h"
#include "image/filler_texture_info.h"

namespace tavu {

class CFillerInfo {
public:
    static constexpr uint8_t kNone = 0;  // just constructed
    static constexpr uint8_t kGradient = 1;
    static constexpr uint8_t kTexture = 2;

    uint8_t kind = kNone;
    // An invisible fill is skipped when the list is drawn.
    bool visible = true;
    TFillerGradient gradient;
    CFillerTextureInfo texture;

    CFillerInfo() = default;
    CFillerInfo(const CFillerInfo&) = delete;
    CFillerInfo& operator=(const CFillerInfo&) = delete;

    // Kind and visibility; a gradient with all its derived values; a texture with its opacity,
    // image (the pyramid rebuilt from it) and second image. The texture's chosen level is not
    // copied: the list's SetTransform must run before the copy is drawn.
    void Assign(const CFillerInfo& other);

    // The point operations of the object the fill belongs to; they move the gradient points of
    // gradient fills and leave textures alone.
    void Scale(double sx, double sy);
    void Rotate90CW(double h);
    void Rotate90CCW(double w);
    void Rotate180(double w, double h);
    void FlipHorizontal(double w);
    void FlipVertical(double h);
};

}  // namespace tavu
