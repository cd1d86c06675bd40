// The pictures of the new-image dialog: the background swatch, the page shape with its centimetre
// grid, and a template's thumbnail, each drawn into the dialog's own picture.
#pragma once

#include <cstdint>

#include "image/image32.h"

namespace tavu {

// The grey around the page.
constexpr uint32_t kPreviewBackdrop = 0xFF707070u;

// The colour, or a white and light grey checkerboard of 4-pixel squares when the background is
// transparent; a half-opaque black outline around it.
void DrawColorSwatch(CImage32* picture, bool coloured, uint32_t colour);

// The page of widthPixels x heightPixels fitted and centred on grey, filled with the colour or the
// checkerboard, with blue lines every centimetre at dpi (no lines when dpi is below 1).
void DrawSizePreview(CImage32* picture, double widthPixels, double heightPixels, int32_t dpi, bool coloured,
                     uint32_t colour);

// The thumbnail (none when null or empty) centred on grey.
void DrawTemplatePreview(CImage32* picture, const CImage32* thumbnail);

}  // namespace tavu
