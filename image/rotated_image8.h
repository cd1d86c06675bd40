// Drawing one 8-bit image into another turned and scaled about their centres: the tip of the bitmap
// brush into its scratch image at every dab, and the bilinear sample that the filters share.
#pragma once

#include <cstdint>

#include "image/image8.h"
#include "image/rect.h"

namespace tavu {

// Bilinear sample at the 16.16 position (U, V); pixels outside the image count as 0.
uint8_t SampleBilinear8(const CImage8& image, int64_t U, int64_t V);

// Draws source into the rectangle of destination turned by angle and scaled by scale, the source
// point (cx, cy) on the destination's centre; axis (x and y scales, or null) stretches the
// destination axes. Bilinear or nearest; nearest leaves destination pixels whose source point falls
// outside the source as they were. Nothing is drawn for a scale of 0 or a rectangle that misses the
// destination.
void DrawRotatedImage8(CImage8* destination, const CImage8& source, double angle, double scale, bool bilinear,
                       const double* axis, const NRECT& rect, int32_t cx, int32_t cy);
// The same over the whole destination without axis scales.
void DrawRotatedImage8Centred(CImage8* destination, const CImage8& source, double angle, double scale,
                              bool bilinear, int32_t cx, int32_t cy);

}  // namespace tavu
