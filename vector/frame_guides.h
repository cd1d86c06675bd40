// The spacing guides the view draws under the panel frame being edited: red lines along the edges
// of a rectangular panel and a red area for the margin kept around it, or for any other panel a
// red cross through the highlighted vertex and the panel's outline pushed out by the margins.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/poly_fill_param.h"
#include "image/vector2.h"

namespace tavu {

inline constexpr uint32_t kFrameGuideColor = 0xffff0000;
inline constexpr uint8_t kFrameGuideLineOpacity = 128;
inline constexpr uint8_t kFrameGuideAreaOpacity = 48;

// ring: the frame's outer polygon in target pixels; marginX, marginY in target pixels;
// activeIndex: the highlighted vertex of a polygonal frame (none when outside the ring). The
// spacing polygon is filled through the frame's own fill options.
void DrawFrameGuides(CImage32* target, const std::vector<CVector2<double>>& ring, int32_t marginX,
                     int32_t marginY, int32_t activeIndex, TPolyFillParam& options);

}  // namespace tavu
