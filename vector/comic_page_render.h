// Drawing of a comic page object: the blue page guides of the drawing area, the finished page and
// the bleed with a centre cross on each page (screen aids, left out under `noGuides`), and the
// black crop marks of the printer, always drawn. The guide sits at the centre of the canvas
// whatever the object's rectangle or a pending move says.
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "vector/manga_vector_prop.h"
#include "vector/render_params.h"

namespace tavu {

// Blue of the page guides, drawn at opacity 96, and the crop marks' black, opaque.
inline constexpr uint32_t kPageGuideColor = 0xff0040ff;
inline constexpr uint8_t kPageGuideOpacity = 96;
inline constexpr uint32_t kCropMarkColor = 0xff000000;

// The page of the settings (lengths in centimetres through the resolution) for a canvas of the
// given size, mapped into the target by the parameters' offset and scale. Settings that give a
// length that is not a finite number draw nothing.
void DrawComicPage(CImage32* target, const TComicPageProp& page, int32_t canvasWidth, int32_t canvasHeight,
                   int32_t dpi, const TRenderParams& params);

}  // namespace tavu
