// Per-pixel writers: the plotting primitive of the scan converters, the line drawing and the
// brushes. Each changes the one pixel at (x, y) by its rule and does nothing outside the image;
// they are called once per plotted pixel, so each does one bounds test and one blend.
#pragma once

#include <cstdint>

#include "image/blend_pixel.h"
#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

// BlendValue8 of the value at the opacity.
inline void PlotPixelNormal8(CImage8* image, int32_t x, int32_t y, uint8_t value, uint8_t opacity) {
    if (uint8_t* p = image->GetPixelPtr(x, y)) BlendValue8(*p, value, opacity);
}

// BlendPixelNormal: the destination alpha is kept.
inline void PlotPixelNormal32(CImage32* image, int32_t x, int32_t y, uint32_t colour, uint8_t opacity) {
    if (uint32_t* p = image->GetPixelPtr(x, y)) BlendPixelNormal(*p, colour, opacity);
}

inline void PlotPixelLerp32(CImage32* image, int32_t x, int32_t y, uint32_t colour, uint8_t opacity) {
    if (uint32_t* p = image->GetPixelPtr(x, y)) LerpPixelRgb(*p, colour, opacity);
}

inline void PlotPixelAlpha32(CImage32* image, int32_t x, int32_t y, uint32_t colour, uint8_t opacity) {
    if (uint32_t* p = image->GetPixelPtr(x, y)) BlendPixelAlpha(*p, colour, opacity);
}

inline void PlotPixelAdd32(CImage32* image, int32_t x, int32_t y, uint32_t colour, uint8_t opacity) {
    if (uint32_t* p = image->GetPixelPtr(x, y)) BlendPixelAdd(*p, colour, opacity);
}

// Painting onto a layer that may be transparent: a transparent pixel takes the colour, its alpha
// scaled by the opacity; an opaque colour at full opacity is stored; an opaque pixel blends by the
// colour's alpha; a partly transparent one composites the colour over itself.
inline void PlotPixelOnTransparent32(CImage32* image, int32_t x, int32_t y, uint32_t colour,
                                     uint8_t opacity) {
    uint32_t* p = image->GetPixelPtr(x, y);
    if (!p) return;
    const uint32_t dstAlpha = *p >> 24;
    if (dstAlpha == 0) {
        *p =
            opacity == 255 ? colour : (colour & 0x00FFFFFFu) | (((colour >> 24) * (opacity + 1u)) >> 8) << 24;
    } else if ((colour >> 24) == 255 && opacity == 255) {
        *p = colour;
    } else if (dstAlpha == 255) {
        BlendPixelAlpha(*p, colour, opacity);
    } else {
        BlendPixelOver(*p, colour, opacity);
    }
}

// The layer's protect-alpha mode: BlendPixelNormal where the pixel is not fully transparent.
inline void PlotPixelProtectAlpha32(CImage32* image, int32_t x, int32_t y, uint32_t colour, uint8_t opacity) {
    uint32_t* p = image->GetPixelPtr(x, y);
    if (p && (*p >> 24) != 0) BlendPixelNormal(*p, colour, opacity);
}

}  // namespace tavu
