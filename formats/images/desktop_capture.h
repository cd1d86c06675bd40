// Pictures of the desktop: a rectangle of the screens copied into an image, reduced to a half or a
// quarter when the recording asks for it.
#pragma once

#include <cstdint>

namespace tavu {

class CImage32;

// The size a side takes at a size mode: 0 as it is, 1 halved, 2 quartered (truncating).
int32_t ReducedSize(int32_t size, int32_t sizeMode);

// Copies image->width x image->height desktop pixels at (x, y) into the image, opaque.
bool CopyDesktopInto(CImage32* image, int32_t x, int32_t y);

// Fills target, sized by ReducedSize, from source: a copy, the 2 x 2 means or the 4 x 4 means.
// False when the reduced size is empty or the image cannot be had.
bool ReduceBySizeMode(const CImage32& source, CImage32* target, int32_t sizeMode);

// The w x h desktop rectangle at (x, y) into image at the size mode's size.
bool CaptureDesktopRegion(CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sizeMode);

}  // namespace tavu
